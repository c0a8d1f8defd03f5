/*
 * Runs SyncService against an in-memory copy store and real stores that write to temporary
 * folders. A sync lists and downloads every copy and decodes it, then merges with local data on a
 * worker. It writes the result back through the stores, uploads one merged bundle and records the
 * sync time. LocalChanges counts the stores' change notifications, so a zero count shows the
 * write-back did not pass for a local edit. A deferred store holds each load or save until
 * released, so a test can act midway through a sync.
 */
#include "support/FakeHttpServer.h"
#include "support/LocalChanges.h"
#include "support/MemorySyncStore.h"
#include "support/ScopedDirs.h"
#include "SyncFixtures.h"
#include "core/AppSettings.h"
#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "platform/files/Preferences.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncReport.h"
#include "sync/SyncService.h"

#include <QFile>
#include <gtest/gtest.h>

#include <limits>

using namespace SyncFixtures;

namespace {

// Installs a fake clock (local 9:00) for the life of the fixture.
struct ClockGuard
{
    // Pins the fake clock at 9:00 so each result message shows a fixed time.
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 0))};
    ClockGuard() { Clock::setCurrent(&clock); }
    ~ClockGuard() { Clock::setCurrent(nullptr); }
};

// Builds the bytes another device would upload, with savedAt fixed so only the given content
// varies. The encode result is dereferenced without a check, so callers must pass data that
// encodes.
QByteArray bundleBytes(const QString &device, const QList<SessionRecord> &records, const QList<LocalTask> &tasks = {},
                       const QList<DayNote> &days = {}, const std::optional<SharedSettings> &settings = std::nullopt)
{
    SyncBundle b;
    b.device = device;
    b.savedAt = at(0);
    b.records = records;
    b.tasks = tasks;
    b.days = days;
    b.settings = settings;
    return *b.encode();
}

} // namespace

// Members are built in declaration order, and the fixture depends on it: the folders come before
// the stores that use them, settings wraps prefs, and the service and changes take the stores
// declared above them.
class SyncServiceTest : public ::testing::Test
{
protected:
    ScopedDirs dirs;
    ClockGuard time;
    Preferences prefs{QStringLiteral("sync-service-test")};
    AppSettings settings{prefs};
    SessionStore sessions{dirs.dataDir()};
    LocalTaskStore tasks{dirs.dataDir()};
    DayNoteStore days{dirs.dataDir()};
    SyncService service{sessions, tasks, settings, &days};
    std::shared_ptr<MemorySyncStore> store = std::make_shared<MemorySyncStore>();
    LocalChanges changes{&sessions, &tasks, &days};
    // The name this device writes into its own bundles; copies carrying it are merged but not
    // named as peers.
    const QString me = SyncBundle::deviceName();

    void SetUp() override { Lang::setForTesting(true); }

    // Runs a sync against the (answering at once) store and waits for its
    // work off the main thread; gives its result.
    std::optional<bool> runSync()
    {
        // The callback sets result, and spinUntil keeps processing events until it is set, because
        // the merge finishes off the main thread.
        std::optional<bool> result;
        service.sync(store, [&](bool ok) { result = ok; });
        spinUntil([&] { return result.has_value(); });
        return result;
    }

    QByteArray file(const QString &name)
    {
        // The stores write on a worker.
        sessions.waitForWrites();
        tasks.waitForWrites();
        days.waitForWrites();
        return DataFile::read(dirs.dataDir() + QLatin1Char('/') + name).bytes;
    }

    // Decodes the bytes of the latest save, so at least one save must have happened.
    SyncBundle lastUpload() const { return SyncBundle::decode(store->saved.last()); }
};

TEST_F(SyncServiceTest, FirstSyncAgainstAnEmptyStoreUploadsTheLocalData)
{
    sessions.append(record(1, 0));
    tasks.setAllTasks({task(2, 0, QStringLiteral("掃除"), 0)});
    tasks.save();
    // Drops the notifications from the setup edits, so any counted afterwards come from the sync.
    changes.clear();

    EXPECT_EQ(runSync(), true);
    EXPECT_EQ(service.stateKind(), SyncService::StateKind::done);
    EXPECT_EQ(service.doneAt(), time.clock.now());
    EXPECT_EQ(service.resultMessage(),
              QStringLiteral("合わせました（9:00）。\n向こうには、ほかの端末の控えがまだありません。"));
    EXPECT_EQ(changes.count(), 0) << "writing synced data back must not schedule another sync";
    ASSERT_EQ(store->copies.size(), 1);
    const SyncBundle up = lastUpload();
    EXPECT_EQ(up.version, 1);
    EXPECT_EQ(up.device, me);
    EXPECT_EQ(up.records, sessions.allRecords());
    EXPECT_EQ(up.tasks, tasks.allTasks());
    EXPECT_EQ(settings.lastSyncedAt(), time.clock.now());
}

TEST_F(SyncServiceTest, MergesEveryCopyAndNamesThePeersOnce)
{
    sessions.append(record(1, 0));
    store->add(bundleBytes(QStringLiteral("Beta"), {record(2, 5)}));
    store->add(bundleBytes(QStringLiteral("Alpha"), {record(3, 10)}, {task(7, 0, QStringLiteral("写経"), 0)},
                           {day(QStringLiteral("2025-03-04"), 0, QStringLiteral("静かに"))}));
    store->add(bundleBytes(me, {record(4, 15)}));
    // The second Beta copy edits record 2 at time 3, so it beats the first. Record 2 sorts second
    // by start (0, 5, 10, 15), hence index 1 below.
    store->add(bundleBytes(QStringLiteral("Beta"), {record(2, 5, QStringLiteral("直した"), 3)}));
    changes.clear();

    EXPECT_EQ(runSync(), true);
    // Each peer is named once and the names are sorted, although Beta uploaded twice and was added
    // before Alpha.
    EXPECT_EQ(service.lastPeers(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(service.resultMessage(), QStringLiteral("合わせました（9:00）。\nAlpha、Beta と突き合わせました。"));
    EXPECT_EQ(sessions.allRecords().size(), 4);
    EXPECT_EQ(sessions.allRecords()[1].title, QStringLiteral("直した"));
    EXPECT_EQ(tasks.allTasks().size(), 1);
    ASSERT_EQ(days.allNotes().size(), 1);
    EXPECT_EQ(days.allNotes()[0].intention, QStringLiteral("静かに"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(sessions.isApplyingRemote() || tasks.isApplyingRemote() || days.isApplyingRemote());
    // Every copy was read, so the merged bundle replaces them all.
    ASSERT_EQ(store->copies.size(), 1);
    EXPECT_EQ(lastUpload().records, sessions.allRecords());
}

// The savedAt value does not parse, so this copy does not decode. It is left out of both the merge
// and lastReplaceable, so it stays on the store with its bytes unchanged.
TEST_F(SyncServiceTest, ACopyThatDoesNotDecodeIsNeitherMergedNorReplaced)
{
    const QByteArray garbage = R"({"device":"Gamma","savedAt":"never","records":[],"tasks":[]})";
    const QString bad = store->add(garbage);
    const QString good = store->add(bundleBytes(QStringLiteral("Beta"), {record(2, 5)}));

    EXPECT_EQ(runSync(), true);
    EXPECT_EQ(service.lastPeers(), QStringList{QStringLiteral("Beta")});
    EXPECT_EQ(store->lastReplaceable, QStringList{good});
    ASSERT_EQ(store->copies.size(), 2);
    EXPECT_EQ(store->copies[0].id, bad);
    EXPECT_EQ(store->copies[0].bytes, garbage);
    EXPECT_EQ(sessions.allRecords().size(), 1);
}

// Whatever goes wrong before the merge, nothing local changes and nothing is
// uploaded.
TEST_F(SyncServiceTest, FailuresBeforeTheMergeChangeNothing)
{
    const QString newer = QStringLiteral("向こうの控えが新しい形式です。アプリを更新してください。");
    struct Case
    {
        const char *name;
        std::function<void(MemorySyncStore &)> prepare;
        QString text;
    };
    const QByteArray v1 = bundleBytes(QStringLiteral("Beta"), {record(2, 5)});
    // Each case gets a fresh store. The record appended and the snapshot taken at the top of each
    // iteration show that memory and file stay as they were.
    const Case cases[] = {
        {"listing failed", [](MemorySyncStore &s) { s.failListing = true; },
         QStringLiteral("取ってこられませんでした")},
        {"one download failed",
         [&](MemorySyncStore &s) {
             s.add(v1);
             // The first copy downloads; the failed download of the second still stops the whole
             // sync.
             s.failDownloadOf = s.add(v1);
         },
         QStringLiteral("取ってこられませんでした")},
        {"no copy readable",
         [](MemorySyncStore &s) {
             s.add("{}");
             s.add("garbage");
         },
         QStringLiteral("向こうの控えが読めませんでした。")},
        {"version 2 after a readable copy",
         [&](MemorySyncStore &s) {
             // A readable version 1 copy, then the same bundle marked version 2: one newer copy is
             // enough to stop.
             s.add(v1);
             QJsonObject o = KivJSON::parse(v1).object();
             o.insert(QStringLiteral("version"), 2);
             s.add(KivJSON::encode(o));
         },
         newer},
        {"version 3 whose content this version cannot read",
         [&](MemorySyncStore &s) {
             s.add(v1);
             // The version is judged before the content, so records in a shape this code cannot
             // read still give the newer-format message.
             s.add(R"({"version":3,"device":"Delta","records":{"by":"shard"}})");
         },
         newer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sessions.append(record(1, 0));
        const QByteArray before = file(SessionStore::fileName);
        const QList<SessionRecord> records = sessions.allRecords();
        store = std::make_shared<MemorySyncStore>();
        c.prepare(*store);
        const QList<SyncCopy> copies = store->copies;
        changes.clear();

        EXPECT_EQ(runSync(), false);
        EXPECT_EQ(service.stateKind(), SyncService::StateKind::failed);
        EXPECT_EQ(service.resultMessage(), c.text);
        EXPECT_EQ(store->saveCount, 0);
        EXPECT_EQ(sessions.allRecords(), records);
        EXPECT_EQ(file(SessionStore::fileName), before);
        EXPECT_TRUE(tasks.allTasks().isEmpty());
        EXPECT_EQ(store->copies.size(), copies.size());
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(settings.lastSyncedAt(), std::nullopt);
    }
}

TEST_F(SyncServiceTest, SettingsDecision)
{
    struct Case
    {
        const char *name;
        bool syncedBefore;
        bool unsent;
        int remoteOffsetSeconds; // remote change time relative to the local one
        int expectedFocus;
    };
    // The remote settings win unless this device has synced before and holds an unsent change
    // newer than the remote one. Every case ends with the chosen value uploaded, the unsent flag
    // cleared and the sync time set.
    const Case cases[] = {
        {"never synced takes the remote even when older", false, true, -60, 45},
        {"unsent local change beats an older remote", true, true, -60, 30},
        {"unsent local change loses to a newer remote", true, true, 60, 45},
        {"nothing unsent takes the remote even when older", true, false, -60, 45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings.setFocusMinutes(30); // stamps now and marks the settings unsent
        const QDateTime local = settings.settingsChangedAt();
        settings.setLastSyncedAt(c.syncedBefore ? std::optional<QDateTime>(at(-600)) : std::nullopt);
        // Writes the flag straight into preferences, over what setFocusMinutes set, which builds
        // the case with nothing unsent.
        prefs.setValue(QStringLiteral("settingsUnsent"), c.unsent);
        SharedSettings remote = settings.shared();
        remote.focusMinutes = 45;
        remote.updatedAt = local.addSecs(c.remoteOffsetSeconds);
        store = std::make_shared<MemorySyncStore>();
        store->add(bundleBytes(QStringLiteral("Beta"), {}, {}, {}, remote));

        EXPECT_EQ(runSync(), true);
        EXPECT_EQ(settings.focusMinutes(), c.expectedFocus);
        ASSERT_TRUE(lastUpload().settings.has_value());
        EXPECT_EQ(lastUpload().settings->focusMinutes, c.expectedFocus);
        EXPECT_EQ(prefs.boolean(QStringLiteral("settingsUnsent")), false);
        EXPECT_EQ(settings.lastSyncedAt(), time.clock.now());
        // Moves a minute on, so the next case's local change is stamped after this sync.
        time.clock.advance(60000);
    }
}

TEST_F(SyncServiceTest, AFailedUploadKeepsTheWriteBackButNotTheBookkeeping)
{
    settings.setFocusMinutes(30);
    store->add(bundleBytes(QStringLiteral("Beta"), {record(2, 5)}));
    store->failSave = true;
    store->saveError = QStringLiteral("置けませんでした（503）。");

    // The merge is written back before the upload, so local data stays merged when the save fails.
    // The unsent flag and the last sync time change only after a successful upload, so the next
    // sync still sends the settings.
    EXPECT_EQ(runSync(), false);
    EXPECT_EQ(service.resultMessage(), QStringLiteral("置けませんでした（503）。"));
    EXPECT_EQ(sessions.allRecords().size(), 1) << "the merged data stays written back";
    EXPECT_EQ(prefs.boolean(QStringLiteral("settingsUnsent")), true);
    EXPECT_EQ(settings.lastSyncedAt(), std::nullopt);

    // With no error text from the store, the service reports its own generic message.
    store->saveError.clear();
    EXPECT_EQ(runSync(), false);
    EXPECT_EQ(service.resultMessage(), QStringLiteral("書き戻せませんでした。"));
}

TEST_F(SyncServiceTest, OneSyncAtATimeAndChangesOnTheWayAreKept)
{
    store->deferred = true;
    store->add(bundleBytes(QStringLiteral("Beta"), {record(2, 5)}));
    std::optional<bool> first;
    EXPECT_TRUE(service.sync(store, [&](bool ok) { first = ok; }));
    EXPECT_EQ(service.stateKind(), SyncService::StateKind::working);
    EXPECT_EQ(service.resultMessage(), QStringLiteral("合わせています…"));

    std::optional<bool> second;
    // A request made while a sync runs is refused at once: it returns false, its callback gets
    // false, and no second load starts.
    EXPECT_FALSE(service.sync(store, [&](bool ok) { second = ok; }));
    EXPECT_EQ(second, false);
    EXPECT_EQ(service.stateKind(), SyncService::StateKind::working);
    EXPECT_EQ(store->loadCount, 1);

    // A round finished while the download was on its way is merged and sent.
    sessions.append(record(9, 30));
    ASSERT_TRUE(store->releaseLoad());
    ASSERT_TRUE(spinUntil([&] { return store->saveCount == 1; }));
    EXPECT_EQ(sessions.allRecords().size(), 2);
    // A settings change while the upload is on its way stays unsent.
    settings.setFocusMinutes(40);
    ASSERT_TRUE(store->releaseSave());
    EXPECT_EQ(first, true);
    EXPECT_EQ(lastUpload().records.size(), 2);
    EXPECT_EQ(prefs.boolean(QStringLiteral("settingsUnsent")), true);
}

// The copies are merged on a worker. What changes locally meanwhile is merged
// in by the same rules before anything is written back or uploaded.
TEST_F(SyncServiceTest, ALocalChangeWhileTheMergeRunsIsInTheResultAndTheUpload)
{
    sessions.append(record(1, 0));
    tasks.setAllTasks({task(2, 0, QStringLiteral("掃除"), 0)});
    tasks.save();
    const QDateTime today(QDate(2025, 3, 4), QTime(12, 0));
    // Beta edited record 1 and brings a record, a task and the day's intention.
    store->add(bundleBytes(QStringLiteral("Beta"), {record(1, 0, QStringLiteral("直した"), 5), record(3, 10)},
                           {task(4, 0, QStringLiteral("写経"), 0)},
                           {day(DayNote::key(today), 0, QStringLiteral("静かに"))}));
    store->deferred = true;
    std::optional<bool> result;
    ASSERT_TRUE(service.sync(store, [&](bool ok) { result = ok; }));
    ASSERT_TRUE(store->releaseLoad());

    // While the worker merges, a minute later: record 1 deleted here, a new
    // round, a task renamed and the day's reflection written.
    time.clock.advance(60000);
    // The deletion at 20 is later than Beta's edit at 5, so record 1 ends up deleted even though
    // Beta's copy carries the edit.
    sessions.deleteRecord(record(1, 0), at(20));
    sessions.append(record(9, 30));
    tasks.rename(uid(2), QStringLiteral("掃き掃除"));
    days.setReflection(QStringLiteral("坐った"), today);
    // Drops the notifications from these edits, so the zero count later concerns the write-back
    // alone.
    changes.clear();

    ASSERT_TRUE(spinUntil([&] { return store->saveCount == 1; }));
    ASSERT_TRUE(store->releaseSave());
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, true);
    EXPECT_EQ(changes.count(), 0);

    const QList<SessionRecord> records = sessions.allRecords();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].id, uid(1));
    EXPECT_EQ(records[0].deletedAt, at(20)) << "the deletion here wins over the edit there";
    EXPECT_EQ(records[1].id, uid(3));
    EXPECT_EQ(records[2].id, uid(9));
    ASSERT_EQ(tasks.allTasks().size(), 2);
    EXPECT_EQ(tasks.task(uid(2))->title, QStringLiteral("掃き掃除"));
    EXPECT_TRUE(tasks.task(uid(4)));
    EXPECT_EQ(days.note(today).intention, QStringLiteral("静かに"));
    EXPECT_EQ(days.note(today).reflection, QStringLiteral("坐った"));

    const SyncBundle up = lastUpload();
    EXPECT_EQ(up.records, records);
    EXPECT_EQ(up.tasks, tasks.allTasks());
    EXPECT_EQ(up.days, days.allNotes());
    // The files hold the result too.
    EXPECT_EQ(SessionStore(dirs.dataDir()).allRecords(), records);
    EXPECT_EQ(LocalTaskStore(dirs.dataDir()).allTasks(), tasks.allTasks());
    EXPECT_EQ(DayNoteStore(dirs.dataDir()).allNotes(), days.allNotes());
}

TEST_F(SyncServiceTest, ABundleThatCannotBeEncodedIsReportedAndNotUploaded)
{
    // The report log only ever grows: an earlier entry stays.
    QFile log(SyncReport::logPath());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("前の記録\n");
    log.close();

    LocalTask broken = task(1, 0, QStringLiteral("x"), 0);
    // JSON has no NaN value, so this order makes the bundle fail to encode before any upload.
    broken.order = std::numeric_limits<double>::quiet_NaN();
    tasks.setAllTasks({broken});
    tasks.save();

    EXPECT_EQ(runSync(), false);
    // The message starts with fixed text followed by a bracketed detail, and the same message must
    // be appended to the log after the earlier line.
    EXPECT_TRUE(service.resultMessage().startsWith(QStringLiteral("控えを包めませんでした（")));
    EXPECT_EQ(store->saveCount, 0);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("前の記録\n")));
    EXPECT_TRUE(text.contains(service.resultMessage()));
}
