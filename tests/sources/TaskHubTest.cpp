/*
 * Drives TaskHub over a local task store and the folder store holding the server-style lists, in
 * each external-task mode. In adopt mode open reminders are copied once into local tasks and
 * changes to a copy are written back to its reminder; in mirror mode reminders are listed beside
 * local tasks without copying; in off mode only local tasks show. The Hub fixture sets the mode
 * before it builds the hub, records every adopted signal, and offers lookups by title and by
 * reminder origin. Further tests cover ordering at midnight, selection, local edits, practices and
 * the folder lookup for a reminder.
 */
#include "SourcesFixture.h"

#include "sources/LocalTaskSource.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "sources/TodoOrder.h"
#include "stores/LocalTaskStore.h"

#include <QSignalSpy>

namespace {

// SetUp writes the lists and opens the store before the hub exists; start() must run before any
// test touches the hub.
struct Hub : ReminderFolders
{
    std::unique_ptr<LocalTaskStore> store;
    std::unique_ptr<TaskHub> hub;
    // One entry per adopted emission, holding the count the signal carried.
    QList<int> adopted;

    void SetUp() override
    {
        ReminderFolders::SetUp();
        writeServerLists();
        open();
        store = std::make_unique<LocalTaskStore>();
    }
    void TearDown() override
    {
        // The hub goes before the store it points to, and both go before the base class resets the
        // folder store.
        hub.reset();
        store.reset();
        ReminderFolders::TearDown();
    }
    void start(const char *mode)
    {
        // The mode is written before construction, so the hub starts in it; later tests switch it
        // through the same key and rely on the next refresh to notice.
        Preferences::standard().setValue("externalTaskMode", QString::fromUtf8(mode));
        hub = std::make_unique<TaskHub>(store.get(), &Preferences::standard(), calendars.get());
        QObject::connect(hub.get(), &TaskHub::adopted, [this](int count) { adopted.append(count); });
    }

    QStringList titles() const
    {
        QStringList out;
        for (const TodoItem &item : hub->items())
            out.append(item.title);
        return out;
    }
    // Looks a row up by title, so it depends on titles being unique among the current rows.
    std::optional<TodoItem> row(const QString &title) const
    {
        for (const TodoItem &item : hub->items()) {
            if (item.title == title)
                return item;
        }
        return std::nullopt;
    }
    // Searches allTasks(), so a deleted copy is still found through its origin.
    std::optional<LocalTask> copyOf(const QString &reminderId) const
    {
        for (const LocalTask &task : store->allTasks()) {
            if (task.origin && task.origin->id == reminderId)
                return task;
        }
        return std::nullopt;
    }
    // Every operation shown calls its callback before returning; a missing answer fails the test
    // and counts as false.
    bool run(const std::function<void(TaskSource::Done)> &operation)
    {
        std::optional<bool> result;
        operation([&](bool ok) { result = ok; });
        EXPECT_TRUE(result.has_value()) << "answers before returning";
        return result.value_or(false);
    }
    // Dereferences the lookup without a check, so it is only for ids known to exist.
    QString reminderNotes(const QString &id) const { return calendars->reminder(id)->notes; }
};

// The open rows in the hub's order: the overdue item first and the undated one last; the completed
// and the untitled items are absent.
const QStringList kOpenReminders{"Buy milk", "Draft the report", "Call the plumber", "Learn the cello"};

} // namespace

// Four open reminders become local copies in one pass; deleting a copy leaves a tombstone that
// still carries its origin, and that keeps the reminder from being adopted again.
TEST_F(Hub, AdoptsEachReminderOnceEvenAfterItsCopyIsDeleted)
{
    start("adopt");
    const LocalTask own = *store->add("Own task");
    hub->reload();
    hub->refresh();
    // Four is the number of open, titled reminders; the local task made before the refresh does
    // not count.
    EXPECT_EQ(adopted, QList<int>{4});
    EXPECT_EQ(titles(),
              (QStringList{"Buy milk", "Draft the report", "Call the plumber", "Learn the cello", "Own task"}));
    for (const TodoItem &item : hub->items())
        EXPECT_EQ(item.ref.source, "local") << "adopted reminders are listed only as local tasks";

    const LocalTask milk = *copyOf("nc-milk");
    EXPECT_EQ(milk.origin, (TaskRef{"reminders", "nc-milk", path("errands")}));
    // A date-only due becomes local midnight of that day.
    EXPECT_EQ(milk.due, at(3, 3, 0));
    EXPECT_EQ(milk.notes, "Two litres, the blue one");
    // The clock never moves in this test, so the copy's creation time equals the fixed start time.
    EXPECT_EQ(milk.createdAt, clock.now());

    hub->refresh();
    EXPECT_EQ(adopted, QList<int>{4}) << "nothing new, no call";
    // Four copies plus the own task.
    EXPECT_EQ(store->tasks().size(), 5);

    hub->deleteTask(hub->items()[0].ref);
    hub->refresh();
    EXPECT_EQ(titles(), (QStringList{"Draft the report", "Call the plumber", "Learn the cello", "Own task"}));
    // allTasks() counts the deleted copy as well: three live copies, the tombstone and the own
    // task make five.
    EXPECT_EQ(store->allTasks().size(), 5) << "the tombstone keeps the origin";
    EXPECT_EQ(adopted, QList<int>{4});
    Q_UNUSED(own);
}

TEST_F(Hub, MirrorShowsRemindersBesideLocalTasksUntilTheyAreCompleted)
{
    start("mirror");
    store->add("Own task", at(3, 4, 12));
    hub->reload();
    QSignalSpy loading(hub.get(), &TaskHub::isLoadingChanged);
    hub->refresh();
    // Both changes arrive within the one call, which shows that refresh runs to the end
    // synchronously.
    EXPECT_EQ(loading.count(), 2) << "on, then off";
    EXPECT_FALSE(hub->isLoading());
    EXPECT_EQ(titles(),
              (QStringList{"Buy milk", "Draft the report", "Own task", "Call the plumber", "Learn the cello"}));
    EXPECT_TRUE(adopted.isEmpty());
    EXPECT_EQ(store->tasks().size(), 1) << "mirroring copies nothing";

    const TodoItem report = *row("Draft the report");
    EXPECT_EQ(report.ref.source, "reminders");
    EXPECT_EQ(report.listName, "仕事");

    // Progress goes to the reminder; its row shows it only after a fetch.
    EXPECT_TRUE(run([&](auto done) { hub->logProgress({clock.now(), 2, 50}, report.ref, done); }));
    EXPECT_EQ(row("Draft the report")->notes, report.notes);
    EXPECT_TRUE(reminderNotes("AB12-CD34").endsWith("⏱ 2025-03-04 集中2回 50分（Quillmere）"));

    const TodoItem milk = *row("Buy milk");
    hub->setSelected(milk);
    EXPECT_TRUE(run([&](auto done) { hub->complete(milk.ref, done); }));
    // Completing removes the row and clears a selection equal to it, without waiting for a
    // refresh.
    EXPECT_FALSE(row("Buy milk")) << "gone at once, before the next fetch";
    EXPECT_EQ(hub->selected(), std::nullopt);
    EXPECT_TRUE(read("errands", "nc-milk").contains("STATUS:COMPLETED"));
    hub->refresh();
    // After a fetch the report row shows the progress line written above.
    EXPECT_EQ(titles(), (QStringList{"Draft the report", "Own task", "Call the plumber", "Learn the cello"}));
    EXPECT_TRUE(row("Draft the report")->notes->endsWith("50分（Quillmere）"));

    // Off: one refresh empties the mirrored rows; the next changes nothing.
    Preferences::standard().setValue("externalTaskMode", "off");
    QSignalSpy items(hub.get(), &TaskHub::itemsChanged);
    hub->refresh();
    EXPECT_EQ(titles(), QStringList{"Own task"});
    hub->refresh();
    EXPECT_EQ(items.count(), 1);
}

// Each edit is made through the local copy's reference and reaches the reminder file as well as
// the local row.
TEST_F(Hub, EditsOfAnAdoptedTaskAreWrittenBackToItsReminder)
{
    start("adopt");
    hub->refresh();
    const TaskRef report = LocalTaskSource::row(*copyOf("AB12-CD34")).ref;
    const QString before = reminderNotes("AB12-CD34");

    EXPECT_TRUE(run([&](auto done) { hub->logProgress({clock.now(), 3, 75}, report, done); }));
    const QString line = "⏱ 2025-03-04 集中3回 75分（Quillmere）";
    // A progress line is appended on a new line after the notes already there.
    EXPECT_EQ(reminderNotes("AB12-CD34"), before + "\n" + line);
    EXPECT_EQ(row("Draft the report")->notes, before + "\n" + line) << "the local row is reloaded";

    hub->setNotes(report, "Send it to Aiko");
    // setNotes replaces the text before the progress lines and keeps both of them, the old one and
    // the new one, after it.
    EXPECT_EQ(reminderNotes("AB12-CD34"), "Send it to Aiko\n⏱ 2025-03-03 集中2回 50分（Quillmere）\n" + line);
    EXPECT_EQ(row("Draft the report")->notes, reminderNotes("AB12-CD34"));

    EXPECT_TRUE(run([&](auto done) { hub->complete(report, done); }));
    EXPECT_FALSE(row("Draft the report"));
    EXPECT_TRUE(copyOf("AB12-CD34")->completedAt);
    const QString text = read("work", "AB12-CD34");
    // The completion stamp is 08:00 UTC because the fixed clock reads 9:00 local in the pinned
    // zone's winter offset of one hour; the sort-order property and the alarm are checked to
    // survive.
    for (const char *kept : {"STATUS:COMPLETED", "COMPLETED:20250304T080000Z", "PERCENT-COMPLETE:100",
                             "X-APPLE-SORT-ORDER:734567890", "BEGIN:VALARM"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept << "\n" << text.toStdString();
}

// With write-back turned off, or with write-only access, the edits stay on the local copy and both
// reminder files keep their bytes.
TEST_F(Hub, NoWriteBackWhenTurnedOffOrWithoutAccess)
{
    start("adopt");
    hub->refresh();
    const TaskRef milk = LocalTaskSource::row(*copyOf("nc-milk")).ref;
    const TaskRef call = LocalTaskSource::row(*copyOf("tb-call@example.org")).ref;
    const QString milkFile = read("errands", "nc-milk");
    const QString callFile = read("work", "tb-call@example.org");

    Preferences::standard().setValue("writeBackToExternal", false);
    EXPECT_TRUE(run([&](auto done) { hub->logProgress({clock.now(), 1, 25}, milk, done); }));
    hub->setNotes(milk, "skimmed");
    EXPECT_TRUE(run([&](auto done) { hub->complete(milk, done); }));

    Preferences::standard().setValue("writeBackToExternal", true);
    // With write-back turned on again, the lack of read access is what keeps the second file
    // unchanged.
    hub->reminders().setAuthorization(CalendarAccess::WriteOnly);
    EXPECT_TRUE(run([&](auto done) { hub->logProgress({clock.now(), 1, 25}, call, done); }));
    EXPECT_TRUE(run([&](auto done) { hub->complete(call, done); }));

    EXPECT_EQ(read("errands", "nc-milk"), milkFile);
    EXPECT_EQ(read("work", "tb-call@example.org"), callFile);
    // The local copy has the new notes followed by the progress line, even though none of it
    // reached the file.
    EXPECT_EQ(copyOf("nc-milk")->notes, "skimmed\n⏱ 2025-03-04 集中1回 25分（Quillmere）");

    // A reference no source owns.
    EXPECT_FALSE(run([&](auto done) { hub->complete(TaskRef{"elsewhere", "x", std::nullopt}, done); }));
    EXPECT_FALSE(run([&](auto done) { hub->logProgress({clock.now(), 1, 25}, TaskRef{"elsewhere", "x", {}}, done); }));
}

// A file written by another program reaches the list only after the store's change delay has run
// on the fake clock.
TEST_F(Hub, AChangeInTheCalendarFoldersRefreshesTheList)
{
    start("mirror");
    hub->refresh();
    Reminder fresh;
    fresh.listId = path("inbox");
    fresh.title = "Water the plants";
    ASSERT_TRUE(calendars->saveReminder(fresh)) << "written as another program would";
    EXPECT_FALSE(row("Water the plants"));
    // Advancing past kChangeDelayMs fires the pending change notice, which refreshes the hub with
    // no explicit call.
    clock.advance(IcalFolderStore::kChangeDelayMs + 100);
    EXPECT_TRUE(row("Water the plants"));
}

// The account folder appears after the start (made by a sync tool, not
// through the settings): the next refresh sees the access and the reminders.
TEST_F(ReminderFolders, ARefreshReadsTheRemindersAccessAgain)
{
    Preferences::standard().setValue("externalTaskMode", QStringLiteral("mirror"));
    open();
    LocalTaskStore store;
    TaskHub hub(&store, &Preferences::standard(), calendars.get());
    hub.refresh();
    EXPECT_EQ(hub.reminders().authorization(), CalendarAccess::NotDetermined);
    QSignalSpy changed(&hub.reminders(), &RemindersTaskSource::authorizationChanged);

    writeServerLists();
    hub.refresh();
    EXPECT_EQ(hub.reminders().authorization(), CalendarAccess::FullAccess);
    EXPECT_EQ(changed.count(), 1);
    QStringList titles;
    for (const TodoItem &item : hub.items())
        titles << item.title;
    EXPECT_EQ(titles, kOpenReminders);
}

// Ranks worked through: at 23:59 the overdue task ranks 0, the one due at 23:00 ranks 1, the one
// due at the next midnight ranks 2 and the undated one ranks 3. A minute later the day has turned,
// so 23:00 counts as overdue (0), midnight counts as today (1), and the undated task stays at 3.
TEST_F(Hub, OrderRanksMoveAtMidnight)
{
    start("off");
    clock.setNow(at(3, 4, 23, 59));
    hub->add("Undated");
    hub->add("Tomorrow", at(3, 5, 0));
    hub->add("Tonight", at(3, 4, 23));
    hub->add("Yesterday", at(3, 3, 20));
    auto ranks = [&] {
        QList<int> out;
        for (const TodoItem &item : hub->items())
            out.append(TodoOrder::rank(item, clock.now()));
        return out;
    };
    EXPECT_EQ(titles(), (QStringList{"Yesterday", "Tonight", "Tomorrow", "Undated"}));
    EXPECT_EQ(ranks(), (QList<int>{0, 1, 2, 3}));

    // The order of the list does not change, although two of the ranks do.
    clock.advance(60 * 1000);
    hub->reload();
    EXPECT_EQ(titles(), (QStringList{"Yesterday", "Tonight", "Tomorrow", "Undated"}));
    EXPECT_EQ(ranks(), (QList<int>{0, 0, 1, 3}));
}

// A blank title is refused without a signal, and a title that is kept is trimmed on both sides.
TEST_F(Hub, SelectionAndLocalEdits)
{
    start("off");
    QSignalSpy items(hub.get(), &TaskHub::itemsChanged);
    EXPECT_FALSE(hub->add("  \n "));
    EXPECT_EQ(items.count(), 0);

    const TodoItem tea = *hub->add(" Buy tea ");
    EXPECT_EQ(tea.title, "Buy tea");
    EXPECT_EQ(hub->items(), QList<TodoItem>{tea});
    const TodoItem walk = *hub->add("Walk");
    // Marked daily directly in the store, so the hub sees it only after reload().
    store->setDaily(QUuid::fromString(walk.ref.id), true);
    hub->reload();
    ASSERT_EQ(hub->dailyItems().size(), 1);

    QSignalSpy selected(hub.get(), &TaskHub::selectedChanged);
    hub->setSelected(tea);
    hub->setSelected(tea);
    EXPECT_EQ(selected.count(), 1) << "an equal value notifies no one";

    hub->logProgress({clock.now(), 1, 25}, tea.ref);
    // The progress line changes the notes, yet the selection compares equal to the value taken
    // before it.
    EXPECT_EQ(hub->selected(), tea) << "a reload keeps the selection's own values";
    hub->rename(tea.ref, "Buy green tea");
    EXPECT_EQ(hub->selected()->title, "Buy green tea");
    EXPECT_EQ(hub->selected()->notes, hub->items()[0].notes);

    hub->toggleDone(hub->dailyItems()[0].ref);
    // The done day is the fake clock's date, written as year-month-day.
    EXPECT_EQ(store->task(QUuid::fromString(walk.ref.id))->doneDays, QStringList{"2025-03-04"});
    hub->setSelected(hub->dailyItems()[0]);
    hub->reload();
    // The selection is cleared because daily practices are not among items().
    EXPECT_EQ(hub->selected(), std::nullopt) << "items hold no practices";

    QSignalSpy saves(store.get(), &StoreBase::changedLocally);
    // References from another source, and local ids that do not parse as UUIDs, are ignored by
    // each edit, and nothing is saved.
    hub->reorder({TaskRef{"reminders", "nc-milk", std::nullopt}, TaskRef{"local", "not-a-uuid", std::nullopt}});
    hub->rename(TaskRef{"reminders", "nc-milk", std::nullopt}, "x");
    hub->setAside(TaskRef{"local", "not-a-uuid", std::nullopt});
    EXPECT_EQ(saves.count(), 0);
    hub->reorder({hub->items()[0].ref});
    EXPECT_EQ(saves.count(), 1);
    // A one-item reorder gives that item order 0.0 and saves once.
    EXPECT_EQ(hub->items()[0].order, 0.0);

    hub->setSelected(hub->items()[0]);
    // Setting the selected task aside hides it and clears the selection.
    hub->setAside(hub->items()[0].ref);
    EXPECT_TRUE(hub->items().isEmpty());
    EXPECT_EQ(hub->selected(), std::nullopt);
}

// Exercises due changes, moves to practices, setting aside and reviving local tasks, each showing
// in the list at once.
TEST_F(Hub, DueDaysPracticesAndRevivalOfLocalTasks)
{
    start("off");
    const QDateTime friday = at(3, 7, 0);
    const TodoItem tea = *hub->add("Buy tea", friday);
    const TodoItem walk = *hub->add("Walk", friday);
    const TodoItem sit = *hub->add("Sit", friday);
    const auto task = [&](const TodoItem &item) { return *store->task(QUuid::fromString(item.ref.id)); };

    // Clearing the due shows in the row without a reload.
    hub->setDue(tea.ref, std::nullopt);
    EXPECT_EQ(task(tea).due, std::nullopt);
    EXPECT_EQ(row("Buy tea")->due, std::nullopt) << "the list follows at once";
    hub->setDue(tea.ref, at(3, 5, 0));
    EXPECT_EQ(row("Buy tea")->due, at(3, 5, 0));

    // A daily practice loses its due day; an occasional one keeps it.
    hub->moveToPractice(walk.ref, false);
    // Passing true makes the practice occasional as well as daily, and an occasional practice
    // keeps its due.
    hub->moveToPractice(sit.ref, true);
    EXPECT_TRUE(task(walk).isDaily);
    EXPECT_FALSE(task(walk).isOccasional);
    EXPECT_EQ(task(walk).due, std::nullopt);
    EXPECT_TRUE(task(sit).isDaily);
    EXPECT_TRUE(task(sit).isOccasional);
    EXPECT_EQ(task(sit).due, friday);
    EXPECT_EQ(titles(), QStringList{"Buy tea"});
    EXPECT_EQ(hub->dailyItems().size(), 2);

    hub->setAside(tea.ref);
    EXPECT_TRUE(titles().isEmpty());
    // Reviving brings the set-aside task back into the list.
    hub->revive(tea.ref);
    EXPECT_EQ(titles(), QStringList{"Buy tea"});

    // References the local list cannot own change nothing and save nothing.
    QSignalSpy saves(store.get(), &StoreBase::changedLocally);
    for (const TaskRef &other :
         {TaskRef{"reminders", "nc-milk", std::nullopt}, TaskRef{"local", "not-a-uuid", std::nullopt}}) {
        hub->setDue(other, friday);
        hub->moveToPractice(other, true);
        hub->revive(other);
    }
    EXPECT_EQ(saves.count(), 0);
}

// reminderFolder takes the folder from the reference's listID when one is set; otherwise it looks
// the reminder up in the store.
TEST_F(Hub, TheFolderOfAReminderComesFromItsReferenceElseFromTheStore)
{
    start("mirror");
    hub->refresh();
    const TodoItem milk = *row("Buy milk");
    ASSERT_TRUE(milk.ref.listID);
    EXPECT_TRUE(milk.ref.listID->endsWith("/errands")) << milk.ref.listID->toStdString();
    EXPECT_EQ(hub->reminderFolder(milk.ref), milk.ref.listID);

    const struct
    {
        TaskRef ref;
        std::optional<QString> folder;
    } cases[] = {
        {TaskRef{"reminders", "nc-milk", std::nullopt}, milk.ref.listID},
        {TaskRef{"reminders", "nc-milk", QString()}, milk.ref.listID},
        {TaskRef{"reminders", "no-such-reminder", std::nullopt}, std::nullopt},
        {TaskRef{"local", "nc-milk", std::nullopt}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hub->reminderFolder(c.ref), c.folder) << c.ref.source.toStdString() << " " << c.ref.id.toStdString();
}
