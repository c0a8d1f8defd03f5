/*
 * Tests Archive's export and import over a set of three stores per folder. data builds the bytes
 * of a SyncBundle. anonymous, and data with titles hidden, swap titles for codes and drop free
 * text. restore and restoreFile merge a bundle into the stores and return counts of live items.
 * Every case runs on a fixed FakeClock, made current in SetUp and cleared in TearDown, with test
 * language on and two folders, mine and other, under a scoped root.
 */
#include "SyncFixtures.h"
#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "support/BadRecords.h"
#include "support/LocalChanges.h"
#include "support/ScopedDirs.h"
#include "sync/Archive.h"
#include "sync/SyncMerge.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace SyncFixtures;

namespace {

// The three stores over one folder.
struct Stores
{
    explicit Stores(const QString &folder)
        : sessions(folder)
        , tasks(folder)
        , days(folder)
    {
    }
    SessionStore sessions;
    LocalTaskStore tasks;
    DayNoteStore days;
};

} // namespace

class ArchiveTest : public ::testing::Test
{
protected:
    ScopedDirs dirs;
    // A fixed time lets savedAt and the file names compare exactly: 2025-03-09 07:45 gives the
    // "2025-03-09-0745" in fileName.
    FakeClock clock{QDateTime(QDate(2025, 3, 9), QTime(7, 45))};
    QString mine = dirs.root() + QStringLiteral("/mine");
    QString other = dirs.root() + QStringLiteral("/other");

    void SetUp() override
    {
        // The exports below are checked against clock.now(), so the fake is made current before
        // any case body runs.
        Clock::setCurrent(&clock);
        Lang::setForTesting(true);
        QDir().mkpath(mine);
        QDir().mkpath(other);
    }
    // Cleared so that no later test keeps a pointer to this fixture's clock, which dies with the
    // fixture.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Fills the stores with the cases the hidden export treats apart: a padded duplicate title,
    // two break phases, a task titled with a full-width blank, a task with notes and an origin,
    // and a day with free text, a blank plan and an event link.
    static void fill(Stores &s)
    {
        TaskRef ref{QStringLiteral("reminders"), QStringLiteral("r1"), std::nullopt};
        // late is stored first but starts after early, and that order by start decides which title
        // gets which code.
        SessionRecord late = record(1, 60, QStringLiteral("  写経 "), {}, {}, QStringLiteral("ev1"));
        SessionRecord early = record(2, 0, QStringLiteral("写経"));
        SessionRecord walk = record(3, 30, QStringLiteral("歩く"), {}, {}, {}, Phase::shortBreak);
        SessionRecord tea = record(4, 40, QStringLiteral("休む"), {}, {}, {}, Phase::longBreak);
        SessionRecord other = record(5, 50, QStringLiteral("読経"));
        s.sessions.setAllRecords({late, early, walk, tea, other});
        s.sessions.save();
        LocalTask t = task(10, 0, QStringLiteral("写経\n"), 0);
        t.notes = QStringLiteral("私的なメモ");
        t.origin = ref;
        LocalTask blank = task(11, 5, QStringLiteral("　"), 5);
        s.tasks.setAllTasks({t, blank});
        s.tasks.save();
        DayNote d = day(QStringLiteral("2025-03-04"), 0, QStringLiteral("静かに"),
                        {plan(1, QStringLiteral("作務")), plan(2, QStringLiteral(" "))});
        d.reflection = QStringLiteral("よく坐った");
        d.guide = QStringLiteral("整える");
        // Only the first plan gets an event link, which the hidden export must drop.
        d.plans[0].eventID = QStringLiteral("ev2");
        s.days.replaceAll({d});
        // The stores write on a worker: a case starts from the files on disk.
        s.sessions.waitForWrites();
        s.tasks.waitForWrites();
        s.days.waitForWrites();
    }
};

TEST_F(ArchiveTest, ExportAndImportRoundTrip)
{
    Stores a(mine), b(other);
    fill(a);
    const QByteArray bytes = *Archive::data(a.sessions, a.tasks, a.days);
    const SyncBundle file = SyncBundle::decode(bytes);
    EXPECT_EQ(file.version, 1);
    EXPECT_FALSE(file.settings.has_value());
    EXPECT_EQ(file.savedAt, clock.now());
    EXPECT_EQ(file.records, a.sessions.allRecords());

    // b holds one record of its own before the import, so restore merges rather than replaces: the
    // file's 5 plus this 1 give 6 records.
    b.sessions.append(record(99, 500));
    QString error;
    const auto restored = Archive::restore(bytes, b.sessions, b.tasks, b.days, &error);
    ASSERT_TRUE(restored.has_value()) << error.toStdString();
    // The three counts are records, tasks and days, as the summary text shows: 6, 2 and 1 here.
    EXPECT_EQ(*restored, (Archive::Restored{6, 2, 1}));
    EXPECT_EQ(Archive::summary(*restored), QStringLiteral("記録 6 件・作務と行持 2 件・一日 1 件になりました。"));
    EXPECT_EQ(b.days.allNotes(), a.days.allNotes());
    // Tasks are compared with what mergeTasks makes of a's tasks against an empty list, not with
    // a's tasks as stored.
    EXPECT_EQ(b.tasks.allTasks(), SyncMerge::mergeTasks(a.tasks.allTasks(), {}));
}

TEST_F(ArchiveTest, HiddenTitlesGetSharedCodesAndLoseFreeText)
{
    Stores a(mine);
    fill(a);
    const SyncBundle hidden = Archive::anonymous(a.sessions, a.tasks, a.days);
    EXPECT_EQ(hidden.device, Archive::hiddenDevice);
    EXPECT_FALSE(hidden.settings.has_value());

    // Records by start: 写経 (earliest, stored second) is 題目1 and shares its
    // code with the padded copy and the task of the same trimmed title.
    QStringList titles;
    for (const SessionRecord &r : hidden.records) {
        titles.append(r.title);
        EXPECT_FALSE(r.calendarEventID.has_value());
    }
    // hidden.records comes out in start order: early, walk, tea, other, late. Both 写経 rounds share
    // 題目1, and the short and long breaks get 経行 and 茶礼 in place of their titles.
    EXPECT_EQ(titles, (QStringList{"題目1", "経行", "茶礼", "題目2", "題目1"}));
    ASSERT_EQ(hidden.tasks.size(), 2);
    EXPECT_EQ(hidden.tasks[0].title, QStringLiteral("題目1"));
    EXPECT_EQ(hidden.tasks[1].title, QStringLiteral("題目なし"));
    EXPECT_FALSE(hidden.tasks[0].notes || hidden.tasks[0].origin);
    const DayNote &d = hidden.days[0];
    EXPECT_TRUE(d.intention.isEmpty() && d.reflection.isEmpty() && !d.guide);
    // 作務 is a title not seen before and gets the next code, 題目3. The blank plan becomes 題目なし, like
    // the blank task.
    EXPECT_EQ(d.plans[0].title, QStringLiteral("題目3"));
    EXPECT_EQ(d.plans[1].title, QStringLiteral("題目なし"));
    EXPECT_FALSE(d.plans[0].eventID.has_value());
    // Plan ids survive hiding; only the text goes.
    EXPECT_EQ(d.plans[0].id, a.days.allNotes()[0].plans[0].id);

    EXPECT_EQ(Archive::fileName(clock.now(), true), QStringLiteral("Ondrevel-題目なし-2025-03-09-0745.json"));
    EXPECT_EQ(Archive::fileName(clock.now(), false), QStringLiteral("Ondrevel-2025-03-09-0745.json"));
}

// A day's plan that did not read goes into a full export as it stood and
// comes back with an import; an export with titles hidden leaves it out, and
// no byte of its title goes with it.
TEST_F(ArchiveTest, APlanThatDidNotReadTravelsInFullExportsOnly)
{
    // This day is written straight to the day store's file, bypassing the store, and the
    // assertions below confirm that this plan loads as unread.
    const QJsonObject odd{{"title", "Secret letter"}, {"startMinutes", 600}, {"minutes", 30}};
    DayNote day = DayNote::empty(QStringLiteral("2025-03-08"));
    QJsonObject json = day.toJson();
    json.insert("plans", QJsonArray{odd});
    QDir().mkpath(mine);
    ASSERT_TRUE(DataFile::writeAtomically(QDir(mine).filePath(DayNoteStore::fileName),
                                          QJsonDocument(QJsonArray{json}).toJson()));
    Stores a(mine);
    ASSERT_EQ(a.days.allNotes().size(), 1);
    ASSERT_EQ(a.days.allNotes()[0].unreadPlans.size(), 1);

    const QByteArray hidden = *Archive::data(a.sessions, a.tasks, a.days, true);
    // The raw bytes are searched, so the check fails if any copy of the title is left anywhere in
    // the hidden export.
    EXPECT_FALSE(hidden.contains("Secret")) << hidden.constData();
    EXPECT_TRUE(SyncBundle::decode(hidden).days[0].unreadPlans.isEmpty());

    Stores b(other);
    // The spy is made before restore, so the one unreadChanged the import raises is the only one
    // counted.
    QSignalSpy told(&b.days, &StoreBase::unreadChanged);
    ASSERT_TRUE(Archive::restore(*Archive::data(a.sessions, a.tasks, a.days), b.sessions, b.tasks, b.days));
    ASSERT_EQ(b.days.allNotes().size(), 1);
    EXPECT_EQ(b.days.allNotes()[0].unreadPlans, a.days.allNotes()[0].unreadPlans);
    EXPECT_EQ(told.count(), 1);
    // A fresh store over other reads the same notes, which shows that the unread plan reached disk
    // too.
    EXPECT_EQ(Stores(other).days.allNotes(), b.days.allNotes());
}

// Its placeholder titles would overwrite the real ones, so it is refused.
TEST_F(ArchiveTest, ImportOfAHiddenTitleExportIsRefusedAndChangesNothing)
{
    Stores a(mine);
    fill(a);
    const QByteArray hidden = *Archive::data(a.sessions, a.tasks, a.days, true);
    // Compared on disk as well as in memory, so the check fails if a refused import still writes
    // the file.
    const QByteArray before = DataFile::read(a.sessions.filePath()).bytes;
    const QList<LocalTask> tasksBefore = a.tasks.allTasks();
    // Made before both refused restores, so count() covers only them.
    LocalChanges changes{&a.sessions, &a.tasks, &a.days};

    QString error;
    EXPECT_FALSE(Archive::restore(hidden, a.sessions, a.tasks, a.days, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("伏せ字で書き出したファイルは読み込めません。タイトルが失われます。"));
    EXPECT_EQ(DataFile::read(a.sessions.filePath()).bytes, before);
    EXPECT_EQ(a.tasks.allTasks(), tasksBefore);
    EXPECT_EQ(changes.count(), 0);

    // A bundle that does not decode is refused with the general text and, again, changes nothing.
    EXPECT_FALSE(Archive::restore("{\"device\":1}", a.sessions, a.tasks, a.days, &error).has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("読み戻せませんでした: ")));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ArchiveTest, ImportMergesTombstonesOfAFileWithSettings)
{
    Stores a(mine);
    a.sessions.append(record(1, 0));
    a.sessions.append(record(2, 30));
    SyncBundle file;
    file.device = QStringLiteral("Beta");
    file.savedAt = at(0);
    // This copy of record 1, with 10 as its fifth argument, is the tombstone that removes record 1
    // from a.
    file.records = {record(1, 0, QStringLiteral("坐"), {}, 10)};
    file.settings = SharedSettings{};
    file.settings->updatedAt = at(0);
    // The spy is made before restore, so the import's own report is counted once.
    QSignalSpy changes(&a.sessions, &StoreBase::changedLocally);

    const auto restored = Archive::restore(*file.encode(), a.sessions, a.tasks, a.days);
    ASSERT_TRUE(restored.has_value());
    ASSERT_EQ(a.sessions.records().size(), 1) << "the file's tombstone removes the record";
    EXPECT_EQ(a.sessions.records().first().id, uid(2));
    // Record 2 is the only live one left, so the count is 1 although two records were given.
    EXPECT_EQ(restored->records, 1) << "the removed record is not counted";
    EXPECT_EQ(changes.count(), 1) << "an import is reported like a local edit";
}

// Deleted items stay in the stores as tombstones, but the notice after an
// import tells what the user has.
TEST_F(ArchiveTest, ImportCountsOnlyLiveItems)
{
    Stores a(mine);
    a.sessions.setAllRecords({record(1, 0), record(2, 30, QStringLiteral("坐"), {}, 40)});
    a.sessions.save();
    a.tasks.setAllTasks({task(10, 0, QStringLiteral("写経"), 0), task(11, 0, QStringLiteral("掃除"), 0, 5)});
    a.tasks.save();
    a.days.replaceAll({day(QStringLiteral("2025-03-04"), 0, QStringLiteral("静かに"))});

    SyncBundle file;
    file.device = QStringLiteral("Beta");
    file.savedAt = at(0);
    file.records = {record(3, 60), record(4, 90, QStringLiteral("坐"), {}, 100)};
    file.tasks = {task(12, 0, QStringLiteral("読経"), 0, 7)};
    DayNote gone = day(QStringLiteral("2025-03-05"), 0);
    gone.deletedAt = at(8);
    file.days = {gone, day(QStringLiteral("2025-03-06"), 0, QStringLiteral("歩く"))};

    const auto restored = Archive::restore(*file.encode(), a.sessions, a.tasks, a.days);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(a.sessions.allRecords().size(), 4);
    EXPECT_EQ(a.tasks.allTasks().size(), 3);
    EXPECT_EQ(a.days.allNotes().size(), 3);
    // Items given a fifth argument, and the day with deletedAt, count as deleted. Live records are
    // 1 and 3, giving 2; the live task is 10 alone, giving 1; live days are 03-04 and 03-06,
    // giving 2. The stores still hold 4, 3 and 3.
    EXPECT_EQ(*restored, (Archive::Restored{2, 1, 2}));
    EXPECT_EQ(Archive::summary(*restored), QStringLiteral("記録 2 件・作務と行持 1 件・一日 2 件になりました。"));
}

// A newer format may carry what this version cannot read: merged in, it
// would be dropped here and the loss synced to every device.
TEST_F(ArchiveTest, ANewerArchiveIsRefusedAndTheFilesStayAsTheyWere)
{
    Stores a(mine), b(other);
    fill(a);
    fill(b);
    // b differs from a by this record, so any accepted import would change a's files.
    b.sessions.append(record(20, 200, QStringLiteral("新しい")));
    auto files = [&] {
        return QList<QByteArray>{DataFile::read(a.sessions.filePath()).bytes, DataFile::read(a.tasks.filePath()).bytes,
                                 DataFile::read(a.days.filePath()).bytes};
    };
    const QList<QByteArray> before = files();
    LocalChanges changes{&a.sessions, &a.tasks, &a.days};

    const QJsonObject exported = QJsonDocument::fromJson(*Archive::data(b.sessions, b.tasks, b.days)).object();
    ASSERT_EQ(exported.value(QStringLiteral("version")), 1);
    // The last one could not even be decoded: the version is looked at first.
    for (const auto &[version, days] : {std::pair{QJsonValue(2), exported.value(QStringLiteral("days"))},
                                        std::pair{QJsonValue(2.5), exported.value(QStringLiteral("days"))},
                                        std::pair{QJsonValue(17), QJsonValue(QStringLiteral("kept elsewhere"))}}) {
        SCOPED_TRACE(version.toDouble());
        // Keeps the rest of a valid export, so that only the version and days fields differ from
        // one that imports.
        QJsonObject newer = exported;
        newer.insert(QStringLiteral("version"), version);
        newer.insert(QStringLiteral("days"), days);
        QString error;
        EXPECT_FALSE(Archive::restore(QJsonDocument(newer).toJson(), a.sessions, a.tasks, a.days, &error));
        // The same text appears for 2, 2.5 and 17, so a fractional version above 1 counts as newer
        // too.
        EXPECT_EQ(error, QStringLiteral("向こうの控えが新しい形式です。アプリを更新してください。"));
    }
    // Compared byte for byte, so the check fails even if a refused import rewrites a file with the
    // same records.
    EXPECT_EQ(files(), before);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ArchiveTest, ImportFromAFileRefusesOneOverTheLimitBeforeReadingIt)
{
    Stores a(mine), b(other);
    fill(b);
    const QString path = dirs.root() + QStringLiteral("/export.json");
    ASSERT_TRUE(DataFile::writeAtomically(path, *Archive::data(b.sessions, b.tasks, b.days)));
    QString error;
    const auto restored = Archive::restoreFile(path, a.sessions, a.tasks, a.days, &error);
    ASSERT_TRUE(restored.has_value()) << error.toStdString();
    // The five records come from fill.
    EXPECT_EQ(restored->records, 5);

    // A sparse file: large on paper, nothing to read.
    const QString huge = dirs.root() + QStringLiteral("/huge.json");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is enough. resize makes the file sparse, so the test writes nothing
    // to disk.
    ASSERT_TRUE(file.resize(Archive::maxImportBytes + 1));
    file.close();
    const QList<SessionRecord> recordsBefore = a.sessions.allRecords();
    EXPECT_FALSE(Archive::restoreFile(huge, a.sessions, a.tasks, a.days, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("64 MB より大きいファイルは読み戻せません。"));

    // A missing file fails on reading, with the general text.
    EXPECT_FALSE(
        Archive::restoreFile(dirs.root() + QStringLiteral("/missing.json"), a.sessions, a.tasks, a.days, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("読み戻せませんでした: "))) << error.toStdString();
    EXPECT_EQ(a.sessions.allRecords(), recordsBefore);
}

// An exported file from another machine holding one bad round of each kind
// among 40,000 good ones: the import takes every good round, keeps each bad
// one in sessions.json as it stood with its reason, tells of them, and the
// next save and the next export keep them all; only an export with titles
// hidden leaves them out.
TEST_F(ArchiveTest, EachBadRoundOfAnImportedFileCostsOnlyItself)
{
    // English text is used, because the unread note is compared in English below.
    Lang::setForTesting(false);
    const QList<SessionRecord> good = BadRecords::goodRounds(40000);
    const QList<BadRecords::Kind> bad = BadRecords::rounds();
    const QString path = dirs.root() + QStringLiteral("/export.json");
    ASSERT_TRUE(DataFile::writeAtomically(path, BadRecords::bundleText(QStringLiteral("Other"), good, bad)));

    // Held by pointer so the stores can be replaced by fresh ones over the same folder, which read
    // back what reached disk.
    auto b = std::make_unique<Stores>(other);
    QSignalSpy told(&b->sessions, &StoreBase::unreadChanged);
    QString error;
    const auto restored = Archive::restoreFile(path, b->sessions, b->tasks, b->days, &error);
    ASSERT_TRUE(restored.has_value()) << error.toStdString();
    EXPECT_EQ(restored->records, good.size());
    EXPECT_EQ(b->sessions.allRecords(), good);
    ASSERT_NO_FATAL_FAILURE(BadRecords::expectKept(b->sessions.unreadRecords(), bad));
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(
        b->sessions.unreadNote().startsWith(QStringLiteral("sessions.json holds entries that couldn’t be read: 7")));

    // After this append, a fresh set of stores shows that the bad entries survived the store
    // writing sessions.json again.
    b->sessions.append(record(1, 0));
    b = std::make_unique<Stores>(other);
    EXPECT_EQ(b->sessions.allRecords().size(), good.size() + 1);
    EXPECT_EQ(BadRecords::jsonOf(b->sessions.unreadRecords()), BadRecords::jsonOf(bad));

    const SyncBundle exported = SyncBundle::decode(*Archive::data(b->sessions, b->tasks, b->days));
    EXPECT_EQ(exported.records.size(), good.size() + 1);
    EXPECT_EQ(BadRecords::jsonOf(exported.unreadRecords), BadRecords::jsonOf(bad));
    const SyncBundle hidden = SyncBundle::decode(*Archive::data(b->sessions, b->tasks, b->days, true));
    EXPECT_EQ(hidden.records.size(), good.size() + 1);
    // The hidden export keeps every good record but no unread one.
    EXPECT_EQ(hidden.unreadCount(), 0);

    // Imported twice, each is still kept once.
    ASSERT_TRUE(Archive::restoreFile(path, b->sessions, b->tasks, b->days, &error).has_value());
    EXPECT_EQ(b->sessions.unreadRecords().size(), bad.size());
}
