/*
 * Exercises the task list's models on a headless rig. It covers the list's content (open groups by
 * rank, the closed and set-down archives, and the sweep and reminder flags) and its change signal,
 * then the row models the list makes, which write through the hub. Rows are built by hand as the
 * view would build them, with a task and its current open group, and the tests set them again
 * after a change before reading what they show. Reordering, stepping, renaming one task at a time,
 * completing and day placement are each checked against the hub's order or the row's shown state.
 */
#include "ModelRig.h"

#include "model/TaskListModel.h"
#include "model/TaskPlacement.h"
#include "model/TaskRowModel.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

// The task list's models over a headless model whose clock stands at
// Wednesday 2025-03-05 09:00, in English.
struct TaskListModelTest : InEnglish
{
    Rig rig;
    AppModel *model = nullptr;
    TaskListModel *list = nullptr;

    void SetUp() override
    {
        InEnglish::SetUp();
        model = &rig.build();
        list = &model->taskList();
    }
    TodoItem item(const QString &title) const
    {
        for (const TodoItem &i : rig.hub->items())
            if (i.title == title)
                return i;
        // A missing title fails the test but still returns an empty item, so the caller goes on
        // and reports its own expectations too.
        ADD_FAILURE() << title.toStdString();
        return {};
    }
    QString order() const
    {
        // Titles are joined in the hub's order, so single-letter titles read as one string such as
        // "DABC".
        QString out;
        for (const TodoItem &i : rig.hub->items())
            out += i.title;
        return out;
    }
    // The open group that holds the task, as the list shows it now.
    TodoGroup groupOf(const TaskRef &ref) const
    {
        for (const TodoGroup &group : list->content().groups)
            for (const TodoItem &i : group.items)
                if (i.ref == ref)
                    return group;
        // A task in no open group, such as a closed one, gets an empty group.
        return {};
    }
    // A row's model as the list's view hands it its task and group.
    std::unique_ptr<TaskRowModel> row(const QString &title) const
    {
        // The row is made with no parent and owned here, so it is freed when the test drops it.
        std::unique_ptr<TaskRowModel> row(list->makeRow(nullptr));
        const TodoItem task = item(title);
        row->set(task, groupOf(task.ref));
        return row;
    }
};

TEST_F(TaskListModelTest, TheListReadsItsGroupsAndArchivesAndTellsOfEveryChange)
{
    QSignalSpy changed(list, &TaskListModel::changed);
    rig.addTask(QStringLiteral("Undated"));
    rig.hub->setDue(rig.addTask(QStringLiteral("Due")).ref, at(5, 9));
    rig.addTask(QStringLiteral("Done"));
    rig.addTask(QStringLiteral("Dropped"));
    // Each add and the due date emit at least once, so four is a lower bound.
    EXPECT_GE(changed.count(), 4) << "every change of the hub";

    rig.hub->complete(item(QStringLiteral("Done")).ref);
    rig.hub->setAside(item(QStringLiteral("Dropped")).ref);
    const TaskListModel::Content content = list->content();
    // Done and Dropped have left the open groups: Due, due today at the clock's own hour, ranks 1
    // and Undated ranks 3.
    ASSERT_EQ(content.groups.size(), 2);
    EXPECT_EQ(content.groups[0].rank, 1);
    EXPECT_EQ(content.groups[0].items.first().title, "Due");
    EXPECT_EQ(content.groups[1].rank, 3);
    EXPECT_EQ(content.groups[1].items.first().title, "Undated");
    ASSERT_EQ(content.closed.onDay.size(), 1);
    EXPECT_EQ(content.closed.onDay.first().title, "Done");
    EXPECT_TRUE(content.closed.others.isEmpty());
    ASSERT_EQ(content.setDown.size(), 1);
    EXPECT_FALSE(content.offersSweep) << "the 5th is no sweep day";
    EXPECT_FALSE(content.asksForReminders) << "reminders are connected";

    // Reviving the set-down task puts it back among the undated open tasks, next to Undated.
    list->revive(content.setDown.first());
    EXPECT_TRUE(list->content().setDown.isEmpty());
    EXPECT_EQ(list->content().groups.last().items.size(), 2) << "back among the open ones";

    // The rename, the selected task, the day notes and the day turning.
    for (const auto &[what, change] : std::initializer_list<std::pair<const char *, std::function<void()>>>{
             {"rename", [&] { list->setRenaming(item(QStringLiteral("Undated")).ref); }},
             {"selected", [&] { rig.hub->setSelected(item(QStringLiteral("Due"))); }},
             {"day notes",
              [&] { rig.plans().placeOnDay(*rig.plans().localTask(item(QStringLiteral("Due")).ref), at(6, 9)); }},
             {"reminders' access",
              [&] {
                  // Denying calendar access reaches the list only once the hub refreshes.
                  rig.calendars.setAuthorization(CalendarAccess::Denied);
                  rig.hub->refresh();
              }},
             {"midnight", [&] { rig.clock.advance(16 * 3600 * 1000); }},
         }) {
        changed.clear();
        change();
        EXPECT_GE(changed.count(), 1) << what;
    }
    EXPECT_EQ(list->content().groups.first().rank, 0) << "yesterday's due task is past due today";
    EXPECT_TRUE(list->content().asksForReminders) << "reminders no longer connected";
}

TEST_F(TaskListModelTest, OnlyUndatedLocalTasksMoveAndEachMoveIsToldItsPlace)
{
    for (const char *title : {"A", "B", "C"})
        rig.addTask(QString::fromLatin1(title));
    // The dated task D is placed ahead of the undated A, B and C, whatever the order they were
    // added in.
    rig.hub->setDue(rig.addTask(QStringLiteral("D")).ref, at(6, 9));
    ASSERT_EQ(order(), "DABC") << "the dated task first";

    EXPECT_FALSE(row(QStringLiteral("D"))->shown().canMove) << "a dated task";
    // moveOnto drops the task it names onto this row, so here A would be dropped onto the dated D.
    EXPECT_FALSE(row(QStringLiteral("D"))->moveOnto(item("A").ref)) << "onto a dated task";
    EXPECT_FALSE(row(QStringLiteral("A"))->moveOnto(item("A").ref)) << "onto itself";
    // A is dropped onto C. In the group A B C, A takes C's index 2, which gives B C A.
    EXPECT_TRUE(row(QStringLiteral("C"))->moveOnto(item("A").ref));
    EXPECT_EQ(order(), "DBCA");

    const auto a = row(QStringLiteral("A"));
    EXPECT_TRUE(a->shown().canMove);
    EXPECT_TRUE(a->shown().canStepUp);
    EXPECT_FALSE(a->shown().canStepDown) << "the last of its group";
    // A is last in its group, so a step down does nothing and announces nothing.
    EXPECT_EQ(a->step(1), std::nullopt);
    // A step up returns the announcement of the new position, here 2 of the group's 3 tasks.
    EXPECT_EQ(a->step(-1), "Moved to 2 of 3");
    EXPECT_EQ(order(), "DBAC");
    EXPECT_FALSE(row(QStringLiteral("B"))->shown().canStepUp) << "the first of its group";
    EXPECT_TRUE(row(QStringLiteral("B"))->shown().canStepDown);
    // The step changed the order, so the row is given its task and group afresh, as the view would
    // do.
    a->set(item("A"), groupOf(item("A").ref));
    EXPECT_TRUE(a->moveOnto(item("B").ref));
    EXPECT_EQ(order(), "DABC");

    // A task closed from its row stands in its place for a while, no
    // longer among the open tasks of its group: it moves no more.
    const auto b = row(QStringLiteral("B"));
    rig.hub->complete(b->item().ref);
    b->set(b->item(), list->content().groups.last());
    EXPECT_FALSE(b->shown().canMove);
    EXPECT_FALSE(b->moveOnto(item("C").ref));
    EXPECT_EQ(order(), "DAC");
}

TEST_F(TaskListModelTest, ARowWritesThroughTheHubAndRenamesOneAtATime)
{
    rig.addTask(QStringLiteral("Letters"));
    rig.addTask(QStringLiteral("Garden"));
    auto letters = row(QStringLiteral("Letters"));
    auto garden = row(QStringLiteral("Garden"));
    EXPECT_TRUE(letters->shown().local);
    EXPECT_FALSE(letters->shown().overdue);
    EXPECT_EQ(letters->shown().subtitle, "");

    // One day from the clock's 09:00 gives a due time of 09:00 the next day.
    letters->setDueIn(1);
    EXPECT_EQ(item("Letters").due, at(6, 9));
    // The row shows what it was last set with, so it is set again after each write.
    letters->set(item("Letters"), groupOf(item("Letters").ref));
    EXPECT_EQ(letters->shown().subtitle, "Due Mar 6");
    EXPECT_TRUE(letters->shown().dueChips[1].lit) << "tomorrow";
    EXPECT_FALSE(letters->shown().canMove) << "a dated task";
    letters->setNote(QStringLiteral("Stamps"));
    letters->set(item("Letters"), groupOf(item("Letters").ref));
    EXPECT_TRUE(letters->shown().hasNote);
    // A due date one day back puts the task in the past-due group, and the row reads overdue from
    // that group.
    letters->setDueIn(-1);
    letters->set(item("Letters"), groupOf(item("Letters").ref));
    EXPECT_TRUE(letters->shown().overdue) << "in the past-due group";

    letters->beginRename();
    EXPECT_TRUE(letters->shown().renaming);
    garden->beginRename();
    EXPECT_FALSE(letters->shown().renaming) << "one rename at a time";
    EXPECT_TRUE(garden->shown().renaming);
    // Letters lost its rename to Garden, so ending it changes nothing.
    letters->endRename(QStringLiteral("Nothing"));
    EXPECT_EQ(order(), "LettersGarden") << "no rename under way for it";
    garden->endRename(QStringLiteral("Yard"));
    EXPECT_FALSE(list->renaming());
    EXPECT_EQ(order(), "LettersYard");

    std::optional<QString> said;
    // The callback receives the spoken text of the completion.
    letters->complete([&](const std::optional<QString> &text) { said = text; });
    EXPECT_EQ(said, "Marked “Letters” as done.");
    EXPECT_EQ(order(), "Yard");
}

TEST_F(TaskListModelTest, APlacementTogglesItsDaysAsItsChipsShowThem)
{
    rig.addTask(QStringLiteral("Letters"));
    auto letters = row(QStringLiteral("Letters"));
    TaskPlacement *placement = letters->placement();
    ASSERT_NE(placement, nullptr);
    QSignalSpy changed(placement, &TaskPlacement::changed);

    // The first toggleNear(false) places today, as placedDates and todayLit show. The second one,
    // further down, takes it off.
    placement->toggleNear(false);
    placement->toggle(QDate(2025, 3, 14));
    placement->toggle(QDate(2025, 3, 4));
    EXPECT_EQ(placement->placedDates(), (QList<QDate>{QDate(2025, 3, 5), QDate(2025, 3, 14)}))
        << "never a day before today";
    EXPECT_GE(changed.count(), 2);
    EXPECT_TRUE(placement->chipLine().todayLit);
    EXPECT_EQ(letters->shown().subtitle, "Placed: Today");

    placement->toggle(QDate(2025, 3, 21));
    // With two other days placed (the 14th and 21st), tapping "other" answers true, which opens
    // the calendar.
    EXPECT_TRUE(placement->tapOther()) << "two other days: the calendar";
    placement->toggle(QDate(2025, 3, 21));
    // With one other day left, tapping "other" removes that day and answers false.
    EXPECT_FALSE(placement->tapOther()) << "one other day comes off";
    placement->toggleNear(false);
    EXPECT_TRUE(placement->placedDays().isEmpty());

    TodoItem reminder;
    // The reference comes from the reminders source, not a local one, so the row gets no
    // placement, is not local and cannot move.
    reminder.ref = {QStringLiteral("reminders"), QStringLiteral("r-1"), std::nullopt};
    const std::unique_ptr<TaskRowModel> outside(list->makeRow(nullptr));
    outside->set(reminder, TodoGroup{});
    EXPECT_EQ(outside->placement(), nullptr) << "an outside task is placed nowhere";
    EXPECT_FALSE(outside->shown().local);
    EXPECT_FALSE(outside->shown().canMove);
}

} // namespace
