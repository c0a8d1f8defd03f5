#include "StoreFixture.h"

#include "stores/LocalTaskStore.h"

#include <QSignalSpy>

namespace {

class LocalTaskStoreTest : public StoreFixture
{
protected:
    // The store is declared before the spy because members initialise in order, and the spy
    // connects to the built store.
    LocalTaskStore store{QString()};
    QSignalSpy saves{&store, &StoreBase::changedLocally};

    QUuid add(const QString &title) { return store.add(title)->id; }
    // stored searches allTasks, so it also finds tombstones that task(id) no longer returns.
    LocalTask stored(const QUuid &id) const
    {
        for (const LocalTask &t : store.allTasks())
            if (t.id == id)
                return t;
        ADD_FAILURE() << "no such task";
        return {};
    }
    static QStringList titles(const QList<LocalTask> &tasks)
    {
        QStringList out;
        for (const LocalTask &t : tasks)
            out << t.title;
        return out;
    }
    // Builds a row whose TaskRef differs only by id; that ref becomes the adopted task's origin.
    static TodoItem row(const QString &id, const QString &title)
    {
        TodoItem r;
        r.ref = TaskRef{"reminders", id, QStringLiteral("list")};
        r.title = title;
        return r;
    }
};

TEST_F(LocalTaskStoreTest, AddAndRenameTrimTitlesAndRefuseBlankOnes)
{
    struct Case
    {
        const char *name;
        QString title;
        std::optional<QString> stored;
    };
    // A title that is blank after trimming is refused: add returns nothing, emits nothing and
    // writes no file. Trimming covers U+3000, U+2028, U+2029 and U+0085.
    const Case cases[] = {
        {"spaces and a line feed", QStringLiteral("  buy tea \n"), QStringLiteral("buy tea")},
        {"ideographic spaces", QStringLiteral("\u3000お茶を買う\u3000"), QStringLiteral("お茶を買う")},
        {"line and paragraph separators", QStringLiteral("\u2028tea\u2029\u0085"), QStringLiteral("tea")},
        {"spaces and line feeds only", QStringLiteral("  \n \n"), std::nullopt},
        {"ideographic space only", QStringLiteral("\u3000"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        LocalTaskStore tasks{QString()};
        QSignalSpy calls(&tasks, &StoreBase::changedLocally);
        const auto made = tasks.add(c.title);
        EXPECT_EQ(made ? std::optional(made->title) : std::nullopt, c.stored);
        EXPECT_EQ(calls.count(), c.stored ? 1 : 0);
        EXPECT_EQ(exists(LocalTaskStore::fileName), c.stored.has_value());

        const QUuid id = tasks.add(QStringLiteral("old"))->id;
        const QDateTime before = tasks.task(id)->updatedAt;
        clock.advance(1000);
        // A blank rename keeps the title "old" and leaves updatedAt alone.
        tasks.rename(id, c.title);
        EXPECT_EQ(tasks.task(id)->title, c.stored.value_or(QStringLiteral("old")));
        EXPECT_EQ(tasks.task(id)->updatedAt, c.stored ? clock.now() : before) << "a blank rename changes nothing";
    }
}

TEST_F(LocalTaskStoreTest, TaskMovesBetweenOpenDoneAndSetAside)
{
    const QUuid id = add("write");
    const QDateTime today = at(2025, 3, 4, 15);
    // Completion on 4 March is listed by completed(today). completedBefore(today) stays empty
    // because the same day does not count, while 09:00 on the 5th includes it.
    store.complete(id, at(2025, 3, 4, 8));
    EXPECT_TRUE(store.open().isEmpty());
    EXPECT_EQ(titles(store.completed(today)), QStringList{"write"});
    EXPECT_TRUE(store.completedBefore(today).isEmpty());
    EXPECT_EQ(titles(store.completedBefore(at(2025, 3, 5, 9))), QStringList{"write"});

    // setAside clears completedAt and complete clears abandonedAt, so the two states exclude each
    // other.
    store.setAside(id, at(2025, 3, 4, 10));
    EXPECT_FALSE(stored(id).completedAt) << "never both done and set aside";
    EXPECT_TRUE(store.completed(today).isEmpty());
    EXPECT_EQ(titles(store.setAside()), QStringList{"write"});

    store.complete(id, at(2025, 3, 4, 11));
    EXPECT_FALSE(stored(id).abandonedAt);

    store.revive(id);
    EXPECT_EQ(titles(store.open()), QStringList{"write"});
    // Five saves: the add, complete, setAside, complete and revive.
    EXPECT_EQ(saves.count(), 5) << "the add and every change saved once";
}

TEST_F(LocalTaskStoreTest, DeleteLeavesATombstoneThatMutationsStillReach)
{
    const QUuid id = add("gone");
    store.complete(id, at(2025, 3, 4, 8));
    // The delete time given stamps both deletedAt and updatedAt, even though it is earlier than
    // the completion. The task then drops out of every view and out of task(id).
    store.deleteTask(id, at(2025, 3, 1));
    const LocalTask t = stored(id);
    EXPECT_EQ(t.deletedAt, at(2025, 3, 1));
    EXPECT_EQ(t.updatedAt, at(2025, 3, 1));
    EXPECT_TRUE(store.tasks().isEmpty());
    EXPECT_TRUE(store.completed(at(2025, 3, 4)).isEmpty());
    EXPECT_TRUE(store.completedBefore(at(2025, 3, 10)).isEmpty());
    EXPECT_FALSE(store.task(id));

    // rename still reaches a tombstone and changes it.
    store.rename(id, "renamed");
    EXPECT_EQ(stored(id).title, QStringLiteral("renamed"));
    EXPECT_EQ(LocalTaskStore(QString()).allTasks().size(), 1) << "the tombstone stays in the file";
}

TEST_F(LocalTaskStoreTest, WhichOperationsStampUpdatedAt)
{
    const QUuid other = add("other");
    struct Case
    {
        const char *name;
        std::function<void(const QUuid &)> op;
        bool stamps;
    };
    // Renaming to the same title still stamps, while markReviewed and reorder leave updatedAt
    // alone. complete writes completedAt from its argument.
    const Case cases[] = {
        {"rename to the same title", [&](const QUuid &id) { store.rename(id, "t"); }, true},
        {"complete in the past", [&](const QUuid &id) { store.complete(id, at(2025, 1, 1)); }, true},
        {"set due", [&](const QUuid &id) { store.setDue(id, at(2025, 3, 9)); }, true},
        {"set notes", [&](const QUuid &id) { store.setNotes(id, "n"); }, true},
        {"append progress",
         [&](const QUuid &id) {
             store.appendProgress(TaskProgress{at(2025, 3, 4), 1, 25}, id);
         },
         true},
        {"mark done", [&](const QUuid &id) { store.markDone(id, at(2025, 3, 4)); }, true},
        {"mark reviewed", [&](const QUuid &id) { store.markReviewed(id, at(2025, 3, 4)); }, false},
        {"reorder",
         [&](const QUuid &id) {
             store.reorder({other, id});
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = add("t");
        const QDateTime made = clock.now();
        clock.advance(60000);
        c.op(id);
        EXPECT_EQ(stored(id).updatedAt, c.stamps ? clock.now() : made);
    }
    // allTasks()[2] is the task from the second case: index 0 is "other" and index 1 belongs to
    // the first case.
    EXPECT_EQ(stored(store.allTasks()[2].id).completedAt, at(2025, 1, 1)) << "the date given, not the clock";
}

TEST_F(LocalTaskStoreTest, UnknownIdsDoNothing)
{
    add("a");
    const int before = saves.count();
    const QUuid stranger = QUuid::createUuid();
    store.rename(stranger, "x");
    store.complete(stranger, at(2025, 3, 4));
    store.deleteTask(stranger, at(2025, 3, 4));
    store.markDone(stranger, at(2025, 3, 4));
    store.markReviewed(stranger, at(2025, 3, 4));
    // None of these calls on an unknown id saves.
    EXPECT_EQ(saves.count(), before);
}

TEST_F(LocalTaskStoreTest, NotesKeepProgressLinesUnderTheUsersText)
{
    const QUuid id = add("a");
    // setNotes trims the user's text and keeps the progress line under it after a newline. A
    // second appendProgress on the same day replaces that day's line with the new counts, 3 and
    // 75, rather than adding another.
    store.appendProgress(TaskProgress{at(2025, 3, 4, 10), 2, 50}, id);
    store.setNotes(id, "  first thoughts \n");
    EXPECT_EQ(stored(id).notes, QStringLiteral("first thoughts\n⏱ 2025-03-04 集中2回 50分（Quillmere）"));
    store.appendProgress(TaskProgress{at(2025, 3, 4, 18), 3, 75}, id);
    EXPECT_EQ(stored(id).notes, QStringLiteral("first thoughts\n⏱ 2025-03-04 集中3回 75分（Quillmere）"));
}

TEST_F(LocalTaskStoreTest, MarkDoneTogglesDaysInOrder)
{
    const QUuid id = add("zazen");
    // markDone toggles the local date. Dates added in any order are stored sorted, and a second
    // call on a day removes it again.
    store.markDone(id, at(2025, 3, 5, 23, 59));
    store.markDone(id, at(2025, 3, 4, 0, 1));
    EXPECT_EQ(stored(id).doneDays, (QStringList{"2025-03-04", "2025-03-05"}));
    store.markDone(id, at(2025, 3, 5, 7));
    EXPECT_EQ(stored(id).doneDays, QStringList{"2025-03-04"});
    store.markDone(id, at(2025, 3, 5, 7));
    EXPECT_EQ(stored(id).doneDays, (QStringList{"2025-03-04", "2025-03-05"}));
}

TEST_F(LocalTaskStoreTest, LastDoneDay)
{
    LocalTask t = LocalTask::create("p");
    EXPECT_FALSE(LocalTaskStore::lastDoneDay(t));
    // An empty list gives nothing. Entries that are not valid keys are skipped, and the latest
    // valid date wins, not the last entry listed.
    t.doneDays = {"2025-03-04", "not a day", "2025-02-30", "2025-01-09"};
    EXPECT_EQ(LocalTaskStore::lastDoneDay(t), at(2025, 3, 4));
}

TEST_F(LocalTaskStoreTest, DailyAndOccasionalFlags)
{
    const QUuid dated = store.add("dated", at(2025, 3, 9))->id;
    store.setDue(dated, at(2025, 3, 9));
    // setDaily(true) clears due and moves the task from open to daily. setOccasional also sets
    // isDaily but keeps due, and clearing either flag restores nothing.
    store.setDaily(dated, true);
    EXPECT_FALSE(stored(dated).due);
    EXPECT_TRUE(store.open().isEmpty());
    EXPECT_EQ(titles(store.daily()), QStringList{"dated"});

    const QUuid occasional = store.add("occasional", at(2025, 3, 9))->id;
    store.setOccasional(occasional, true);
    EXPECT_TRUE(stored(occasional).isDaily);
    EXPECT_EQ(stored(occasional).due, at(2025, 3, 9)) << "setting occasional keeps the due date";

    store.setOccasional(occasional, false);
    EXPECT_TRUE(stored(occasional).isDaily) << "clearing a flag undoes nothing else";
    store.setDaily(dated, false);
    EXPECT_FALSE(stored(dated).due);
}

TEST_F(LocalTaskStoreTest, ViewsSortStablyByTheirDates)
{
    clock.setNow(at(2025, 3, 3));
    const QUuid newer = add("newer practice");
    clock.setNow(at(2025, 3, 1));
    const QUuid older = add("older practice");
    store.setDaily(newer, true);
    store.setDaily(older, true);
    // daily sorts by creation time, older first, even though the older task was added second.
    EXPECT_EQ(titles(store.daily()), (QStringList{"older practice", "newer practice"}));

    const QUuid a = add("a"), b = add("b"), c = add("c"), d = add("d");
    store.complete(a, at(2025, 3, 4, 8));
    store.complete(b, at(2025, 3, 4, 12));
    store.complete(c, at(2025, 3, 9, 12));
    // completed lists the latest completion first. completedBefore also counts completions on
    // later days.
    EXPECT_EQ(titles(store.completed(at(2025, 3, 4))), (QStringList{"b", "a"}));
    EXPECT_EQ(titles(store.completedBefore(at(2025, 3, 4))), QStringList{"c"}) << "later days count too";

    store.setAside(a, at(2025, 3, 5));
    store.setAside(d, at(2025, 3, 5));
    store.setAside(b, at(2025, 3, 6));
    // setAside lists the latest first. a and d were set aside at the same time and keep their
    // stored order, so the sort is stable.
    EXPECT_EQ(titles(store.setAside()), (QStringList{"b", "a", "d"}));
}

TEST_F(LocalTaskStoreTest, ReorderTouchesOnlyMovedTasksAndAlwaysSaves)
{
    const QUuid a = add("a"), b = add("b"), c = add("c");
    store.reorder({a, b});
    clock.advance(60000);
    const int before = saves.count();
    // Each listed task whose order differs from its index gets that index and a new orderedAt.
    // Unknown ids are skipped, and c, not listed, keeps no order.
    store.reorder({b, a, QUuid::createUuid()});
    EXPECT_EQ(stored(b).order, 0.0);
    EXPECT_EQ(stored(b).orderedAt, clock.now());
    EXPECT_EQ(stored(a).order, 1.0);
    EXPECT_EQ(stored(a).orderedAt, clock.now());
    EXPECT_FALSE(stored(c).order);
    EXPECT_EQ(saves.count(), before + 1);

    clock.advance(60000);
    // c takes position 0 while b keeps its own 0. a is already at 1, so it keeps its earlier
    // orderedAt.
    store.reorder({c, a});
    EXPECT_EQ(stored(a).orderedAt, clock.now().addSecs(-60)) << "already at position 1: untouched";
    EXPECT_EQ(stored(b).order, 0.0) << "tasks not listed keep their order";

    store.reorder({});
    // reorder emits on every call, even with an empty list, giving three saves from three calls.
    EXPECT_EQ(saves.count(), before + 3);
}

TEST_F(LocalTaskStoreTest, AdoptCopiesEachOriginOnce)
{
    TodoItem gone = row("R1", "deleted here");
    const QList<LocalTask> first = store.adopt({gone}, at(2025, 3, 1));
    ASSERT_EQ(first.size(), 1);
    store.deleteTask(first[0].id, at(2025, 3, 2));

    TodoItem fresh = row("R2", "  keep spaces ");
    fresh.due = at(2025, 3, 9);
    fresh.notes = QStringLiteral("notes");
    fresh.estimateMinutes = 50;
    fresh.isSomeday = true;
    fresh.order = 3;
    fresh.createdAt = at(2020, 1, 1);
    const int before = saves.count();
    // adopt copies each origin ref once: R1 already has a copy, even a deleted one, and the
    // repeated R2 row is taken only once. The whole batch costs one save.
    const QList<LocalTask> made = store.adopt({gone, fresh, fresh}, at(2025, 3, 4, 12));
    EXPECT_EQ(saves.count(), before + 1);
    ASSERT_EQ(made.size(), 1) << "a deleted origin and a repeated row are not copied";
    const LocalTask &t = made[0];
    EXPECT_EQ(t.title, QStringLiteral("  keep spaces "));
    EXPECT_EQ(t.due, at(2025, 3, 9));
    EXPECT_EQ(t.notes, QStringLiteral("notes"));
    EXPECT_EQ(t.estimateMinutes, 50);
    EXPECT_EQ(t.origin, fresh.ref);
    // isSomeday and order are not carried over. createdAt and updatedAt take the adopt time, not
    // the row's createdAt, and the copy is appended at the end.
    EXPECT_FALSE(t.isSomeday);
    EXPECT_FALSE(t.order);
    EXPECT_EQ(t.createdAt, at(2025, 3, 4, 12));
    EXPECT_EQ(t.updatedAt, at(2025, 3, 4, 12));
    EXPECT_EQ(store.allTasks().last(), t);

    EXPECT_TRUE(store.adopt({}, at(2025, 3, 4)).isEmpty());
    // Adopting an empty list, or only origins already copied, returns nothing and does not save.
    EXPECT_TRUE(store.adopt({fresh}, at(2025, 3, 4)).isEmpty());
    EXPECT_EQ(saves.count(), before + 1);
}

} // namespace
