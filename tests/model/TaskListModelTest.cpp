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
        ADD_FAILURE() << title.toStdString();
        return {};
    }
    QString order() const
    {
        QString out;
        for (const TodoItem &i : rig.hub->items())
            out += i.title;
        return out;
    }
    // A row's model as the list hands it its task.
    std::unique_ptr<TaskRowModel> row(const QString &title) const
    {
        std::unique_ptr<TaskRowModel> row(list->makeRow(nullptr));
        row->set(item(title), false);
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
    EXPECT_GE(changed.count(), 4) << "every change of the hub";

    rig.hub->complete(item(QStringLiteral("Done")).ref);
    rig.hub->setAside(item(QStringLiteral("Dropped")).ref);
    const QList<TodoGroup> groups = list->groups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].rank, 1);
    EXPECT_EQ(groups[0].items.first().title, "Due");
    EXPECT_EQ(groups[1].rank, 3);
    EXPECT_EQ(groups[1].items.first().title, "Undated");
    ASSERT_EQ(list->closed().onDay.size(), 1);
    EXPECT_EQ(list->closed().onDay.first().title, "Done");
    EXPECT_TRUE(list->closed().others.isEmpty());
    ASSERT_EQ(list->setDown().size(), 1);

    list->revive(list->setDown().first());
    EXPECT_TRUE(list->setDown().isEmpty());
    EXPECT_EQ(list->groups().last().items.size(), 2) << "back among the open ones";

    // The rename, the selected task, the day notes and the day turning.
    for (const auto &[what, change] : std::initializer_list<std::pair<const char *, std::function<void()>>>{
             {"rename", [&] { list->setRenaming(item(QStringLiteral("Undated")).ref); }},
             {"selected", [&] { rig.hub->setSelected(item(QStringLiteral("Due"))); }},
             {"day notes",
              [&] { rig.plans().placeOnDay(*rig.plans().localTask(item(QStringLiteral("Due")).ref), at(6, 9)); }},
             {"midnight", [&] { rig.clock.advance(16 * 3600 * 1000); }},
         }) {
        changed.clear();
        change();
        EXPECT_GE(changed.count(), 1) << what;
    }
    EXPECT_EQ(list->groups().first().rank, 0) << "yesterday's due task is past due today";
}

TEST_F(TaskListModelTest, OnlyUndatedLocalTasksMoveAndEachMoveIsToldItsPlace)
{
    for (const char *title : {"A", "B", "C"})
        rig.addTask(QString::fromLatin1(title));
    rig.hub->setDue(rig.addTask(QStringLiteral("D")).ref, at(6, 9));
    ASSERT_EQ(order(), "DABC") << "the dated task first";

    EXPECT_FALSE(list->reorder(item("A").ref, item("D").ref)) << "onto a dated task";
    EXPECT_FALSE(list->reorder(item("A").ref, item("A").ref)) << "onto itself";
    EXPECT_TRUE(list->reorder(item("A").ref, item("C").ref));
    EXPECT_EQ(order(), "DBCA");

    const auto a = row(QStringLiteral("A"));
    EXPECT_TRUE(a->canMove());
    EXPECT_FALSE(row(QStringLiteral("D"))->canMove());
    EXPECT_FALSE(a->canStep(1)) << "the last of its group";
    EXPECT_EQ(a->step(-1), "Moved to 2 of 3");
    EXPECT_EQ(order(), "DBAC");
    EXPECT_TRUE(a->moveOnto(item("B").ref));
    EXPECT_EQ(order(), "DABC");
}

TEST_F(TaskListModelTest, ARowWritesThroughTheHubAndRenamesOneAtATime)
{
    rig.addTask(QStringLiteral("Letters"));
    rig.addTask(QStringLiteral("Garden"));
    auto letters = row(QStringLiteral("Letters"));
    auto garden = row(QStringLiteral("Garden"));
    EXPECT_TRUE(letters->isLocal());
    EXPECT_EQ(letters->subtitle(), "");

    letters->setDueIn(1);
    EXPECT_EQ(item("Letters").due, at(6, 9));
    letters->set(item("Letters"), false);
    EXPECT_EQ(letters->subtitle(), "Due Mar 6");
    EXPECT_TRUE(letters->dueChips()[1].lit) << "tomorrow";
    letters->setNote(QStringLiteral("Stamps"));
    letters->set(item("Letters"), false);
    EXPECT_TRUE(letters->hasNote());

    letters->beginRename();
    garden->beginRename();
    EXPECT_FALSE(letters->isRenaming()) << "one rename at a time";
    letters->endRename(QStringLiteral("Nothing"));
    EXPECT_EQ(order(), "LettersGarden") << "no rename under way for it";
    garden->endRename(QStringLiteral("Yard"));
    EXPECT_FALSE(list->renaming());
    EXPECT_EQ(order(), "LettersYard");

    std::optional<QString> said;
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

    placement->toggleNear(false);
    placement->toggle(QDate(2025, 3, 14));
    placement->toggle(QDate(2025, 3, 4));
    EXPECT_EQ(placement->placedDates(), (QList<QDate>{QDate(2025, 3, 5), QDate(2025, 3, 14)}))
        << "never a day before today";
    EXPECT_GE(changed.count(), 2);
    EXPECT_TRUE(placement->chipLine().todayLit);
    EXPECT_EQ(letters->subtitle(), "Placed: Today");

    placement->toggle(QDate(2025, 3, 21));
    EXPECT_TRUE(placement->tapOther()) << "two other days: the calendar";
    placement->toggle(QDate(2025, 3, 21));
    EXPECT_FALSE(placement->tapOther()) << "one other day comes off";
    placement->toggleNear(false);
    EXPECT_TRUE(placement->placedDays().isEmpty());

    TodoItem reminder;
    reminder.ref = {QStringLiteral("reminders"), QStringLiteral("r-1"), std::nullopt};
    const std::unique_ptr<TaskRowModel> outside(list->makeRow(nullptr));
    outside->set(reminder, false);
    EXPECT_EQ(outside->placement(), nullptr) << "an outside task is placed nowhere";
}

} // namespace
