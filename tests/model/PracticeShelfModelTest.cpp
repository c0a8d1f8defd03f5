/*
 * Tests PracticeShelfModel, the model's practices split into every-day and occasional cards, over
 * a built English Rig. Changes go through add and act, and each is checked twice: the changed
 * signal fires, and the next shelf() snapshot shows the change. card() reads a fresh snapshot on
 * every call, so a lookup always reflects the state after the last change. A second test checks
 * that each local practice has one TaskPlacement, shared and kept across a rename.
 */
#include "ModelRig.h"

#include "model/PracticeShelf.h"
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
    // The card of the practice as the shelf shows it now.
    PracticeShelfModel::Card card(const QString &title) const
    {
        // Every-day cards are searched before occasional ones, and the first card with the title
        // wins. When none matches, the test fails and an empty card comes back.
        const PracticeShelfModel::Shelf now = shelf->shelf();
        for (const QList<PracticeShelfModel::Card> &group : {now.everyDay, now.occasional})
            for (const PracticeShelfModel::Card &c : group)
                if (c.item.title == title)
                    return c;
        ADD_FAILURE() << title.toStdString();
        return {};
    }
    TodoItem practice(const QString &title) const { return card(title).item; }
    // Titles are joined with commas, so a comparison checks the order as well.
    static QString titles(const QList<PracticeShelfModel::Card> &cards)
    {
        QStringList out;
        for (const PracticeShelfModel::Card &c : cards)
            out << c.item.title;
        return out.join(QLatin1Char(','));
    }
    static QString titles(const QList<TodoItem> &items)
    {
        QStringList out;
        for (const TodoItem &i : items)
            out << i.title;
        return out.join(QLatin1Char(','));
    }
};

TEST_F(PracticeShelfModelTest, TheShelfWritesThroughAndTellsOfEveryChange)
{
    using Act = PracticeShelfModel::Act;
    QSignalSpy changed(shelf, &PracticeShelfModel::changed);
    // add refuses a blank title. Its second argument puts the practice among the occasional ones,
    // as Letters shows.
    EXPECT_FALSE(shelf->add(QStringLiteral("  "), false)) << "a blank title";
    ASSERT_TRUE(shelf->add(QStringLiteral("Sit"), false));
    ASSERT_TRUE(shelf->add(QStringLiteral("Letters"), true));
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(titles(shelf->shelf().everyDay), "Sit");
    EXPECT_EQ(titles(shelf->shelf().occasional), "Letters");

    const TodoItem sit = practice(QStringLiteral("Sit"));
    // Only every-day cards show the today mark.
    EXPECT_TRUE(card(QStringLiteral("Sit")).showsTodayMark);
    EXPECT_FALSE(card(QStringLiteral("Letters")).showsTodayMark);
    EXPECT_FALSE(card(QStringLiteral("Sit")).doneToday);
    EXPECT_FALSE(card(QStringLiteral("Sit")).tally.contains(QStringLiteral("Mar"))) << "never worked on";
    EXPECT_EQ(card(QStringLiteral("Sit")).moveLabel, PracticeShelf::moveLabel(card(QStringLiteral("Sit")).task));

    // A round of it in the history, today's mark, the day turning and each
    // operation: each is told, and each shows.
    struct Change
    {
        const char *what;
        std::function<void()> change;
        std::function<bool()> shows;
    };
    // The changes run in order on one shelf, so each sees the ones before it. Notes look up the
    // new title, the move puts the renamed practice ahead of Letters, and deleting leaves the
    // shelf empty once Letters has gone back to the tasks.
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
         [&] { return card(QStringLiteral("Sit")).tally.contains(QStringLiteral("Mar 3")); }},
        {"done today", [&] { shelf->act(sit, Act::toggleDone); },
         [&] {
             const PracticeShelfModel::Card c = card(QStringLiteral("Sit"));
             return c.doneToday && c.tally.contains(QStringLiteral("Mar 5"));
         }},
        {"midnight", [&] { rig.clock.advance(16 * 3600 * 1000); },
         [&] { return !card(QStringLiteral("Sit")).doneToday; }},
        {"rename", [&] { shelf->act(sit, Act::rename, QStringLiteral("Sit still")); },
         [&] { return titles(shelf->shelf().everyDay) == "Sit still"; }},
        {"notes", [&] { shelf->act(sit, Act::setNotes, QStringLiteral("Ten breaths")); },
         [&] {
             return practice(QStringLiteral("Sit still"))
                 .notes.value_or(QString())
                 .contains(QStringLiteral("Ten breaths"));
         }},
        {"move", [&] { shelf->act(sit, Act::move); },
         [&] { return titles(shelf->shelf().occasional) == "Sit still,Letters"; }},
        {"back to tasks", [&] { shelf->act(practice(QStringLiteral("Letters")), Act::backToTasks); },
         [&] { return titles(rig.hub->items()) == "Letters"; }},
        {"delete", [&] { shelf->act(sit, Act::remove); }, [&] { return shelf->shelf().isEmpty(); }},
    };
    for (const Change &c : changes) {
        // The spy is cleared before each change, so its count is for that change alone.
        changed.clear();
        c.change();
        EXPECT_GE(changed.count(), 1) << c.what;
        EXPECT_TRUE(c.shows()) << c.what;
    }

    // After going back to the tasks, Letters is the first item in the hub, and begin selects it
    // there.
    shelf->act(rig.hub->items().first(), Act::begin);
    ASSERT_TRUE(rig.hub->selected());
    EXPECT_EQ(rig.hub->selected()->title, "Letters");
}

TEST_F(PracticeShelfModelTest, EachLocalPracticeKeepsOnePlacement)
{
    ASSERT_TRUE(shelf->add(QStringLiteral("Sit"), false));
    const TodoItem sit = practice(QStringLiteral("Sit"));
    TaskPlacement *placement = shelf->placement(sit);
    ASSERT_TRUE(placement);
    // A second call returns the same object, not a new placement.
    EXPECT_EQ(shelf->placement(sit), placement) << "the chips and the calendar share it";

    QSignalSpy changed(placement, &TaskPlacement::changed);
    // Toggling a date emits changed and adds that date to the placed dates.
    placement->toggle(QDate(2025, 3, 7));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(shelf->placement(sit)->placedDates(), QList<QDate>{QDate(2025, 3, 7)});

    shelf->act(sit, PracticeShelfModel::Act::rename, QStringLiteral("Sit still"));
    // The placement found through the renamed practice carries the new title.
    EXPECT_EQ(shelf->placement(practice(QStringLiteral("Sit still")))->task().title, "Sit still")
        << "the placement follows the task";

    TodoItem outside;
    outside.ref = TaskRef{QStringLiteral("reminders"), QStringLiteral("x"), std::nullopt};
    outside.title = QStringLiteral("Outside");
    // A practice that is not local has no placement.
    EXPECT_EQ(shelf->placement(outside), nullptr);
}

} // namespace
