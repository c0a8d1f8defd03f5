#include "ModelRig.h"

#include "model/PracticeShelfModel.h"
#include "model/TaskPlacement.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

// The practice shelf's model over a headless model whose clock stands at
// Wednesday 2025-03-05 09:00, in English.
struct PracticeShelfModelTest : InEnglish
{
    Rig rig;
    AppModel *model = nullptr;
    PracticeShelfModel *shelf = nullptr;

    void SetUp() override
    {
        InEnglish::SetUp();
        model = &rig.build();
        shelf = &model->practices();
    }
    TodoItem practice(const QString &title) const
    {
        for (const TodoItem &i : shelf->items())
            if (i.title == title)
                return i;
        ADD_FAILURE() << title.toStdString();
        return {};
    }
    QString titles(const QList<TodoItem> &items) const
    {
        QStringList out;
        for (const TodoItem &i : items)
            out << i.title;
        return out.join(QLatin1Char(','));
    }
};

TEST_F(PracticeShelfModelTest, TheShelfWritesThroughAndTellsOfEveryChange)
{
    QSignalSpy changed(shelf, &PracticeShelfModel::changed);
    EXPECT_FALSE(shelf->add(QStringLiteral("  "), false)) << "a blank title";
    ASSERT_TRUE(shelf->add(QStringLiteral("Sit"), false));
    ASSERT_TRUE(shelf->add(QStringLiteral("Letters"), true));
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(titles(shelf->groups().everyDay), "Sit");
    EXPECT_EQ(titles(shelf->groups().occasional), "Letters");

    const TodoItem sit = practice(QStringLiteral("Sit"));
    EXPECT_TRUE(shelf->showsTodayMark(sit));
    EXPECT_FALSE(shelf->showsTodayMark(practice(QStringLiteral("Letters"))));
    EXPECT_FALSE(shelf->isDoneToday(sit));
    EXPECT_FALSE(shelf->tally(sit).contains(QStringLiteral("Mar"))) << "never worked on";

    // A round of it in the history, today's mark, the day turning and each
    // operation: each is told, and each shows.
    struct Change
    {
        const char *what;
        std::function<void()> change;
        std::function<bool()> shows;
    };
    const Change changes[] = {
        {"history",
         [&] {
             SessionRecord round;
             round.id = QUuid::createUuid();
             round.start = at(3, 7);
             round.end = at(3, 7, 25);
             round.taskRef = sit.ref;
             rig.store.append(round);
         },
         [&] { return shelf->tally(sit).contains(QStringLiteral("Mar 3")); }},
        {"done today", [&] { shelf->toggleDone(sit.ref); },
         [&] { return shelf->isDoneToday(sit) && shelf->tally(sit).contains(QStringLiteral("Mar 5")); }},
        {"midnight", [&] { rig.clock.advance(16 * 3600 * 1000); }, [&] { return !shelf->isDoneToday(sit); }},
        {"rename", [&] { shelf->rename(sit.ref, QStringLiteral("Sit still")); },
         [&] { return titles(shelf->groups().everyDay) == "Sit still"; }},
        {"notes", [&] { shelf->setNotes(sit.ref, QStringLiteral("Ten breaths")); },
         [&] {
             return practice(QStringLiteral("Sit still"))
                 .notes.value_or(QString())
                 .contains(QStringLiteral("Ten breaths"));
         }},
        {"move", [&] { shelf->setOccasional(sit.ref, true); },
         [&] { return titles(shelf->groups().occasional) == "Sit still,Letters"; }},
        {"back to tasks", [&] { shelf->backToTasks(practice(QStringLiteral("Letters")).ref); },
         [&] { return titles(rig.hub->items()) == "Letters"; }},
        {"delete", [&] { shelf->remove(sit.ref); }, [&] { return shelf->items().isEmpty(); }},
    };
    for (const Change &c : changes) {
        changed.clear();
        c.change();
        EXPECT_GE(changed.count(), 1) << c.what;
        EXPECT_TRUE(c.shows()) << c.what;
    }

    shelf->take(rig.hub->items().first());
    ASSERT_TRUE(rig.hub->selected());
    EXPECT_EQ(rig.hub->selected()->title, "Letters");
}

TEST_F(PracticeShelfModelTest, EachLocalPracticeKeepsOnePlacement)
{
    ASSERT_TRUE(shelf->add(QStringLiteral("Sit"), false));
    const TodoItem sit = practice(QStringLiteral("Sit"));
    TaskPlacement *placement = shelf->placement(sit);
    ASSERT_TRUE(placement);
    EXPECT_EQ(shelf->placement(sit), placement) << "the chips and the calendar share it";

    QSignalSpy changed(placement, &TaskPlacement::changed);
    placement->toggle(QDate(2025, 3, 7));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(shelf->placement(sit)->placedDates(), QList<QDate>{QDate(2025, 3, 7)});

    shelf->rename(sit.ref, QStringLiteral("Sit still"));
    EXPECT_EQ(shelf->placement(practice(QStringLiteral("Sit still")))->task().title, "Sit still")
        << "the placement follows the task";

    TodoItem outside;
    outside.ref = TaskRef{QStringLiteral("reminders"), QStringLiteral("x"), std::nullopt};
    outside.title = QStringLiteral("Outside");
    EXPECT_EQ(shelf->placement(outside), nullptr);
}

} // namespace
