/*
 * Drives DayPageModel through a headless ModelRig with a fake clock and fake calendars, in
 * Japanese. The fixture sets the plan calendar before building the model, opens today and drains
 * queued events before each test. The tests check that ticking and rereading happen only while the
 * page is in sight, that events follow the shown day while the plan calendar's copies of plans
 * stay out, that the morning and evening cards read the note when opened and write into the shown
 * day, and that plans and deeds can be placed, moved, edited and removed.
 */
#include "ModelRig.h"

#include "model/DayPageModel.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

// The day page's model over a headless model: the fake clock at
// 2025-03-05 14:20, the fake calendars with "rounds" as the plan calendar.
struct DayPageModelTest : InJapanese
{
    Rig rig{at(5, 14, 20)};
    DayPageModel *page = nullptr;

    void SetUp() override
    {
        InJapanese::SetUp();
        rig.settings.setPlanCalendarIdentifier(QStringLiteral("rounds"));
        page = &rig.build().dayPage();
        // settle() after showToday lets the queued work from opening the page finish before each
        // test starts.
        page->showToday();
        settle();
    }
    void settle()
    {
        // Three rounds of processEvents also run events posted by handlers of earlier events,
        // which a single round could leave waiting.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void addEvent(const QString &title, const QDateTime &start, int minutes) { rig.addEvent(title, start, minutes); }
    QStringList eventTitles() const
    {
        QStringList titles;
        // Titles keep the order of line().events, and tests compare them as ordered lists.
        for (const DayEvent &e : page->line().events)
            titles << e.title;
        return titles;
    }
};

TEST_F(DayPageModelTest, TicksAndRereadsOnlyInSight)
{
    const QDateTime opened = rig.clock.now();
    // Ten minutes pass while the page is out of sight: now() stays at the opening instant and the
    // new event is not read.
    rig.clock.advance(10 * 60 * 1000);
    settle();
    EXPECT_EQ(page->now(), opened) << "out of sight nothing ticks";
    addEvent(QStringLiteral("Unseen"), at(5, 16), 30);
    settle();
    EXPECT_TRUE(page->line().events.isEmpty()) << "nor reads the calendars";

    // Coming into sight reads the calendars at once, so lastRead equals the clock.
    page->setInSight(true);
    settle();
    EXPECT_EQ(page->lastRead(), rig.clock.now()) << "coming in sight reads anew";
    EXPECT_EQ(eventTitles(), QStringList{"Unseen"});
    const QDateTime read = page->lastRead();
    // 299 s after the read, four whole minutes have passed, so now() has ticked to read + 240 s
    // and no reread has happened yet.
    rig.clock.advance(299 * 1000);
    settle();
    EXPECT_EQ(page->now(), read.addSecs(240)) << "every minute";
    EXPECT_EQ(page->lastRead(), read);
    // 61 s more makes 360 s, and lastRead is read + 300 s: the reread is stamped with its
    // scheduled five-minute time, not the clock's present.
    rig.clock.advance(61 * 1000);
    settle();
    EXPECT_EQ(page->lastRead(), read.addSecs(300)) << "five minutes after the last read";
    addEvent(QStringLiteral("Dentist"), at(5, 9), 30);
    settle();
    // Dentist at 09:00 is listed before Unseen at 16:00 although it was added later.
    EXPECT_EQ(eventTitles(), (QStringList{"Dentist", "Unseen"}));

    // Back out of sight, now() freezes again at the last tick.
    page->setInSight(false);
    const QDateTime hidden = page->now();
    rig.clock.advance(10 * 60 * 1000);
    settle();
    EXPECT_EQ(page->now(), hidden);
}

TEST_F(DayPageModelTest, EventsBelongToTheShownDayAndOwnCopiesStayOut)
{
    page->setInSight(true);
    addEvent(QStringLiteral("Dentist"), at(5, 9), 30);
    addEvent(QStringLiteral("Tomorrow"), at(6, 9), 30);
    LocalTask letters = LocalTask::create(QStringLiteral("Letters"));
    page->place(letters, false, 16 * 60, 45, false);
    emit rig.calendars.changed(); // the folder watch tells of the write once it is done
    settle();
    ASSERT_EQ(page->line().plans.size(), 1);
    EXPECT_EQ(page->line().plans.first().startMinutes, 16 * 60);
    // Stored events are Dentist, Tomorrow and the plan's copy in the plan calendar.
    EXPECT_EQ(rig.calendars.storedEvents().size(), 3) << "the plan is mirrored in the plan calendar";
    EXPECT_EQ(eventTitles(), QStringList{"Dentist"}) << "its copy is not an event of the day";

    page->move(1);
    EXPECT_EQ(page->day(), QDate(2025, 3, 6));
    EXPECT_FALSE(page->isToday());
    EXPECT_FALSE(page->isPastDay());
    // nowForSheets is only given on today; here it is nullopt, and on return to today it is 860
    // (14:20).
    EXPECT_EQ(page->nowForSheets(), std::nullopt);
    settle();
    EXPECT_EQ(eventTitles(), QStringList{"Tomorrow"});
    EXPECT_TRUE(page->line().plans.isEmpty());
    // Two days back from the 6th is the 4th, a past day.
    page->move(-2);
    EXPECT_TRUE(page->isPastDay());
    page->showToday();
    EXPECT_EQ(page->nowForSheets(), 14 * 60 + 20);
}

TEST_F(DayPageModelTest, CardsTakeTheNoteWhenOpenedAndKeepWhatIsTyped)
{
    rig.days.setIntention(QStringLiteral("歩く"), at(5, 8));
    // The intention written at 08:00 on the 5th is not seen until the page rereads.
    EXPECT_TRUE(page->intention().isEmpty()) << "read when the page is opened";
    page->reread();
    EXPECT_EQ(page->intention(), QStringLiteral("歩く"));

    // The page keeps the trailing space as typed while the stored note holds it trimmed.
    page->setReflection(QStringLiteral("よく眠る "));
    EXPECT_EQ(page->reflection(), QStringLiteral("よく眠る ")) << "as typed";
    EXPECT_EQ(rig.days.note(at(5, 12)).reflection, QStringLiteral("よく眠る"));
    page->move(-1);
    EXPECT_TRUE(page->intention().isEmpty());
    EXPECT_TRUE(page->reflection().isEmpty());
    // After moving to the 4th, writing goes into that day's note and leaves the 5th's intention as
    // it was.
    page->setIntention(QStringLiteral("昨日の朝"));
    EXPECT_EQ(rig.days.note(at(4, 12)).intention, QStringLiteral("昨日の朝")) << "into the shown day";
    EXPECT_EQ(rig.days.note(at(5, 12)).intention, QStringLiteral("歩く"));
}

TEST_F(DayPageModelTest, PlansAndDeedsOfTheShownDay)
{
    QSignalSpy changed(page, &DayPageModel::changed);
    const LocalTask planned = *rig.local.add(QStringLiteral("手紙"));
    const std::optional<LocalTask> typed = page->addTask(QStringLiteral("掃除"));
    ASSERT_TRUE(typed);
    // One task added directly to the local store and one through the page make two open tasks.
    EXPECT_EQ(rig.hub->local().open().size(), 2);
    page->placeOnDay(planned);
    ASSERT_EQ(page->line().plans.size(), 1);
    // placeOnDay gives an untimed plan, which the picker then lists first.
    EXPECT_FALSE(page->line().plans.first().timed);
    EXPECT_EQ(page->picker().tasks.shown.value(0).title, QStringLiteral("手紙")) << "planned on the day first";

    // A place with no task still makes a timed plan, 09:00 for 30 minutes, under the title checked
    // below.
    page->place(std::nullopt, false, 9 * 60, 30, false);
    DayPlan samu;
    // The plan from placeOnDay is untimed, so the timed one is the plan just placed.
    for (const DayPlan &p : page->line().plans)
        if (p.timed)
            samu = p;
    EXPECT_EQ(samu.title, QStringLiteral("作務"));
    page->movePlan(samu.id, 10 * 60);
    for (const DayPlan &p : page->line().plans)
        if (p.id == samu.id) {
            EXPECT_EQ(p.startMinutes, 10 * 60);
            EXPECT_EQ(p.minutes, 30) << "a dropped plan keeps its length";
        }
    // Removing the timed plan leaves only the untimed one.
    page->removePlan(samu.id);
    EXPECT_EQ(page->line().plans.size(), 1);

    page->place(LocalTask::create(QStringLiteral("散歩")), false, 7 * 60, 20, true);
    ASSERT_EQ(page->line().deeds.size(), 1);
    const DayDeed deed = page->line().deeds.first();
    EXPECT_EQ(deed.title, QStringLiteral("散歩"));
    // The edit changes the title, the start to 450 minutes (07:30) and the length to 25 minutes,
    // and returns true.
    EXPECT_TRUE(page->editDeed(deed.id, QStringLiteral("歩く"), 7 * 60 + 30, 25));
    EXPECT_EQ(page->line().deeds.first().title, QStringLiteral("歩く"));
    EXPECT_EQ(page->line().deeds.first().startMinutes, 7 * 60 + 30);
    page->removeDeed(deed.id);
    EXPECT_TRUE(page->line().deeds.isEmpty());
    EXPECT_GT(changed.count(), 0);
}

} // namespace
