// What the three stores share: restarts, files that cannot be read, a data
// folder that cannot be made, and when changes are reported.
#include "StoreFixture.h"

#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/files/DataFile.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

#include "support/FakeHttpServer.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include "support/ScopedTmpfs.h"
#include <QFileInfo>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// One store type for the parameterised tests: a name for test ids, the data file's name, a factory
// on a folder, a saving change and an element count. Distinct values of n passed to `change` make
// distinct elements, so each call adds one.
struct Kind
{
    const char *name;
    QString file;
    std::function<std::unique_ptr<StoreBase>(const QString &folder)> make;
    // One change that saves (on a worker), the write waited for.
    std::function<void(StoreBase &, int n)> change;
    std::function<qsizetype(StoreBase &)> count;
};

SessionRecord record(int n)
{
    // Round n starts n hours after 09:00 on 4 March 2025 and lasts 25 minutes, so rounds never
    // share a start.
    const QDateTime start = QDateTime(QDate(2025, 3, 4), QTime(9, 0)).addSecs(n * 3600);
    return SessionRecord{QUuid::createUuid(),
                         Phase::focus,
                         QStringLiteral("round %1").arg(n),
                         start,
                         start.addSecs(1500),
                         true,
                         std::nullopt,
                         std::nullopt,
                         std::nullopt,
                         std::nullopt,
                         std::nullopt};
}

const Kind kinds[] = {
    {"sessions", SessionStore::fileName, [](const QString &f) { return std::make_unique<SessionStore>(f); },
     [](StoreBase &s, int n) {
         // `waitForWrites` blocks until the save has reached the file, so the test can read the
         // bytes at once.
         static_cast<SessionStore &>(s).append(record(n));
         s.waitForWrites();
     },
     [](StoreBase &s) { return static_cast<SessionStore &>(s).allRecords().size(); }},
    {"tasks", LocalTaskStore::fileName, [](const QString &f) { return std::make_unique<LocalTaskStore>(f); },
     [](StoreBase &s, int n) {
         static_cast<LocalTaskStore &>(s).add(QStringLiteral("task %1").arg(n));
         s.waitForWrites();
     },
     [](StoreBase &s) { return static_cast<LocalTaskStore &>(s).allTasks().size(); }},
    {"days", DayNoteStore::fileName, [](const QString &f) { return std::make_unique<DayNoteStore>(f); },
     [](StoreBase &s, int n) {
         // n picks the day, 1 March plus n, so each n adds a separate note; the highest n used,
         // 22, stays within March.
         static_cast<DayNoteStore &>(s).setIntention(QStringLiteral("line"),
                                                     QDateTime(QDate(2025, 3, 1 + n), QTime(8, 0)));
         s.waitForWrites();
     },
     [](StoreBase &s) { return static_cast<DayNoteStore &>(s).allNotes().size(); }},
};

// gtest prints a parameter by its name in failure messages.
void PrintTo(const Kind &kind, std::ostream *os)
{
    *os << kind.name;
}

class StoreFileTest : public StoreFixture, public ::testing::WithParamInterface<Kind>
{
};

// A missing file is no error and is not created by loading; the first change creates it at
// `filePath()`.
TEST_P(StoreFileTest, MissingFileStartsEmptyAndWritesNothingUntilTheFirstChange)
{
    const Kind &k = GetParam();
    auto store = k.make(dir());
    EXPECT_EQ(k.count(*store), 0);
    EXPECT_FALSE(exists(k.file));
    EXPECT_TRUE(store->lastError().isEmpty());
    k.change(*store, 1);
    EXPECT_TRUE(exists(k.file));
    EXPECT_EQ(store->filePath(), path(k.file));
}

// The first store is destroyed at the end of the block, before the second opens. Equal bytes
// afterwards show that loading never rewrites the file and that serialising unchanged content is
// deterministic.
TEST_P(StoreFileTest, RestartKeepsEveryElementAndTheBytes)
{
    const Kind &k = GetParam();
    QByteArray written;
    {
        auto store = k.make(dir());
        k.change(*store, 1);
        k.change(*store, 2);
        written = bytes(k.file);
    }
    auto again = k.make(dir());
    EXPECT_EQ(k.count(*again), 2);
    EXPECT_EQ(bytes(k.file), written) << "loading must not rewrite the file";
    again->save();
    EXPECT_EQ(bytes(k.file), written) << "saving unchanged content must give the same bytes";
}

// While `setApplyingRemote(true)` holds, changes and saves still write the file and emit
// `changed`, but not `changedLocally`. Once cleared, a plain save emits `changedLocally` again.
TEST_P(StoreFileTest, ChangedLocallyAfterEverySaveExceptWhileApplyingRemote)
{
    const Kind &k = GetParam();
    auto store = k.make(dir());
    QSignalSpy calls(store.get(), &StoreBase::changedLocally);
    QSignalSpy changed(store.get(), &StoreBase::changed);

    k.change(*store, 1);
    EXPECT_EQ(calls.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    store->setApplyingRemote(true);
    k.change(*store, 2);
    store->save();
    EXPECT_EQ(calls.count(), 1);
    EXPECT_EQ(changed.count(), 2) << "screens still follow remote content";
    store->setApplyingRemote(false);

    auto reread = k.make(dir());
    EXPECT_EQ(k.count(*reread), 2) << "applying remote data still writes the file";

    store->save();
    EXPECT_EQ(calls.count(), 2);
}

// Synced data is written back in the background: the same bytes as a save,
// no change report, failures reported; and a save made meanwhile always
// lands last.
TEST_P(StoreFileTest, BackgroundSavesWriteTheSameBytesAndGiveWayToLaterSaves)
{
    const Kind &k = GetParam();
    auto store = k.make(dir());
    QSignalSpy calls(store.get(), &StoreBase::changedLocally);
    k.change(*store, 1);
    k.change(*store, 2);
    const QByteArray saved = bytes(k.file);
    calls.clear();
    // Runs one background save and waits until its completion callback has set the flag.
    const auto saveInBackground = [&] {
        bool done = false;
        store->saveInBackground([&] { done = true; });
        EXPECT_TRUE(spinUntil([&] { return done; }));
    };

    // With the file removed, the background save rewrites it from memory, byte for byte.
    ASSERT_TRUE(QFile::remove(path(k.file)));
    saveInBackground();
    EXPECT_EQ(bytes(k.file), saved);
    EXPECT_EQ(calls.count(), 0);
    EXPECT_TRUE(store->lastError().isEmpty());

    // A folder under the file's name: the write fails and says so, and the
    // next one that works clears it.
    ASSERT_TRUE(QFile::remove(path(k.file)));
    // A directory at the file's path makes the next write fail.
    ASSERT_TRUE(QDir().mkpath(path(k.file)));
    saveInBackground();
    EXPECT_FALSE(store->lastError().isEmpty());
    ASSERT_TRUE(QDir(path(k.file)).removeRecursively());
    saveInBackground();
    EXPECT_TRUE(store->lastError().isEmpty());
    EXPECT_EQ(bytes(k.file), saved);

    // A change saved while the background write waits for a thread: the
    // older content must not land after it.
    QThreadPool &pool = *QThreadPool::globalInstance();
    // Every thread of the global pool is parked on the semaphore, so the next background save can
    // only queue.
    QSemaphore busy;
    for (int i = 0; i < pool.maxThreadCount(); ++i)
        pool.start([&busy] { busy.acquire(); });
    bool done = false;
    store->saveInBackground([&] { done = true; });
    // This change saves while the queued job waits. When the job finally runs it must not replace
    // the three elements with the earlier two, which the reread count checks.
    k.change(*store, 3);
    busy.release(pool.maxThreadCount());
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(k.count(*k.make(dir())), 3);

    // A store gone before its background write got a thread writes nothing
    // any more (its folder may be gone too).
    for (int i = 0; i < pool.maxThreadCount(); ++i)
        pool.start([&busy] { busy.acquire(); });
    // The save is queued, then the store is destroyed and its folder removed before the job gets a
    // thread. After the pool drains, the folder must not have been recreated.
    store->saveInBackground();
    store.reset();
    ASSERT_TRUE(QDir(dir()).removeRecursively());
    busy.release(pool.maxThreadCount());
    pool.waitForDone();
    EXPECT_FALSE(QDir(dir()).exists());
}

struct BadFile
{
    const char *name;
    QByteArray content;
};

TEST_P(StoreFileTest, UnreadableFileIsKeptAsideAndNothingIsLost)
{
    const Kind &k = GetParam();
    // Failures of the whole file: it does not parse, or its top level is not an array.
    const BadFile bad[] = {
        {"not JSON", "[{\"id\": "},
        {"an object, not an array", "{\"id\": 1}"},
        {"a number", "5"},
    };
    for (const BadFile &b : bad) {
        SCOPED_TRACE(b.name);
        freshFolder();
        write(k.file, b.content);
        // The name the set-aside file is expected to take, the same for every case here.
        const QString aside = k.file + QStringLiteral(".unreadable-20250304-090000");

        // Loading moves the unreadable file aside under that name, starts empty and names the kept
        // file in `lastError()`.
        auto store = k.make(dir());
        EXPECT_EQ(k.count(*store), 0);
        EXPECT_FALSE(exists(k.file));
        EXPECT_EQ(bytes(aside), b.content);
        EXPECT_TRUE(store->lastError().contains(aside)) << store->lastError().toStdString();

        // The first change writes a fresh file at the usual name and clears the error.
        k.change(*store, 1);
        EXPECT_TRUE(store->lastError().isEmpty());
        EXPECT_EQ(bytes(aside), b.content) << "the kept file is never overwritten";
        EXPECT_EQ(k.count(*k.make(dir())), 1) << "a fresh file stands beside the kept one";
    }
}

// What stands at a data file's name and is no file to read (a pipe, a file
// beyond any history's size) is kept aside by its name, untouched, and the
// start goes on at once, saying why.
TEST_P(StoreFileTest, WhatIsNoFileToReadIsKeptAsideAndTheStartGoesOn)
{
    const Kind &k = GetParam();
    struct Case
    {
        const char *name;
        std::function<void(const QByteArray &path)> make;
        QString why;
        bool pipe;
    };
    // The pipe is made with `mkfifo`. The large file is made sparse, one byte beyond
    // `DataFile::kLargestFile`, so it takes no disk space. The reason texts are checked in
    // English, hence `setForTesting(false)` below.
    const Case cases[] = {
        {"a pipe", [](const QByteArray &at) { ASSERT_EQ(::mkfifo(at.constData(), 0600), 0); },
         QStringLiteral("not a regular file"), true},
        {"a file beyond the limit",
         [](const QByteArray &at) {
             QFile f(QFile::decodeName(at));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(DataFile::kLargestFile + 1)); // sparse: no disk taken
         },
         QStringLiteral("larger than 256 MB"), false},
    };
    Lang::setForTesting(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        QDir().mkpath(dir());
        c.make(QFile::encodeName(path(k.file)));
        const QString aside = k.file + QStringLiteral(".unreadable-20250304-090000");

        auto store = k.make(dir());
        EXPECT_EQ(k.count(*store), 0);
        EXPECT_FALSE(exists(k.file));
        // A pipe moved aside is still no regular file, so `isFile` holds only for the large-file
        // case.
        EXPECT_EQ(QFileInfo(path(aside)).isFile(), !c.pipe);
        EXPECT_TRUE(store->lastError().contains(aside)) << store->lastError().toStdString();
        EXPECT_TRUE(store->lastError().contains(c.why)) << store->lastError().toStdString();

        // After the kept item, the first change writes a fresh, readable file beside it.
        k.change(*store, 1);
        EXPECT_EQ(k.count(*k.make(dir())), 1) << "a fresh file stands beside the kept one";
    }
    Lang::setForTesting(std::nullopt);
}

// An element that does not read costs only itself: the file stays where it
// is, the good elements are read, and the bad ones are written back as they
// stood at the next save, after the others.
TEST_P(StoreFileTest, AnElementThatDoesNotReadCostsOnlyItself)
{
    const Kind &k = GetParam();
    // Arrays whose elements fail to read, unlike the files above; here the file itself stays in
    // place.
    const BadFile bad[] = {
        {"an element of the wrong types", "[{\"title\": 5}]"},
        {"numbers for elements", "[1, 2]"},
        {"an empty object", "[{}]"},
    };
    for (const BadFile &b : bad) {
        SCOPED_TRACE(b.name);
        freshFolder();
        write(k.file, b.content);
        // The original elements, kept to compare with what the next save writes.
        const QJsonArray kept = KivJSON::parse(b.content).array();

        auto store = k.make(dir());
        EXPECT_EQ(k.count(*store), 0);
        EXPECT_TRUE(store->lastError().isEmpty()) << store->lastError().toStdString();
        EXPECT_EQ(bytes(k.file), b.content) << "nothing is written at the start";
        ASSERT_EQ(store->unreadRecords().size(), kept.size());
        // The note about unread entries begins with the file's name.
        EXPECT_TRUE(store->unreadNote().startsWith(k.file)) << store->unreadNote().toStdString();

        k.change(*store, 1);
        const QJsonArray written = KivJSON::parse(bytes(k.file)).array();
        ASSERT_EQ(written.size(), kept.size() + 1);
        // The new element is written first, at index 0, and the kept ones follow in their original
        // order.
        for (qsizetype i = 0; i < kept.size(); ++i)
            EXPECT_EQ(written.at(i + 1), kept.at(i));
        auto again = k.make(dir());
        EXPECT_EQ(k.count(*again), 1);
        // Reopening after the rewrite gives the same unread entries again, so they survive any
        // number of saves.
        EXPECT_EQ(again->unreadRecords(), store->unreadRecords());
    }
}

TEST_P(StoreFileTest, AFileThatCannotBeOpenedIsKeptAsideToo)
{
    const Kind &k = GetParam();
    // A folder under the file's name cannot be read as a file, even by root.
    ASSERT_TRUE(QDir().mkpath(path(k.file)));
    auto store = k.make(dir());
    EXPECT_EQ(k.count(*store), 0);
    EXPECT_FALSE(store->lastError().isEmpty());
    // The directory itself is moved aside under the unreadable name.
    EXPECT_TRUE(QFileInfo(path(k.file + QStringLiteral(".unreadable-20250304-090000"))).isDir());
    k.change(*store, 1);
    EXPECT_TRUE(QFileInfo(path(k.file)).isFile());
}

TEST_P(StoreFileTest, DataFolderThatCannotBeMadeKeepsWorkingInMemory)
{
    const Kind &k = GetParam();
    // A plain file named "blocker" makes creating the nested data folder fail.
    write(QStringLiteral("blocker"), "a file where a folder should be");
    const QString folder = path(QStringLiteral("blocker/Quillmere"));

    auto store = k.make(folder);
    EXPECT_FALSE(store->lastError().isEmpty());
    QSignalSpy calls(store.get(), &StoreBase::changedLocally);
    // Changes still apply in memory and report `changedLocally`, though no write succeeds and the
    // error stays set.
    k.change(*store, 1);
    k.change(*store, 2);
    EXPECT_EQ(k.count(*store), 2);
    EXPECT_EQ(calls.count(), 2);
    EXPECT_FALSE(store->lastError().isEmpty());
}

TEST_P(StoreFileTest, AFullDiskKeepsTheOldFileWholeAndTheChangeInMemory)
{
    const Kind &k = GetParam();
    // A 256 KiB tmpfs mounted on the data folder; the test is skipped when it cannot be mounted.
    ScopedTmpfs disk(dir(), 256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    auto store = k.make(dir());
    for (int n = 1; n <= 20; ++n)
        k.change(*store, n);
    const QByteArray before = bytes(k.file);
    disk.fill();

    QSignalSpy failed(store.get(), &StoreBase::saveFailed);
    // The failed save emits `saveFailed` once and names the file in the error. Memory holds 21
    // elements while the disk keeps the old 20 intact.
    k.change(*store, 21);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(store->lastError().contains(k.file)) << store->lastError().toStdString();
    EXPECT_EQ(k.count(*store), 21);
    EXPECT_EQ(bytes(k.file), before);
    EXPECT_EQ(k.count(*k.make(dir())), 20);

    // Removing the filler frees the disk, and the next save writes all 22 and clears the error.
    QFile::remove(path(QStringLiteral("filler")));
    k.change(*store, 22);
    EXPECT_TRUE(store->lastError().isEmpty());
    EXPECT_EQ(k.count(*k.make(dir())), 22);
}

TEST_P(StoreFileTest, TemporaryFilesOfAKilledSaveGoAtTheNextStart)
{
    const Kind &k = GetParam();
    {
        auto store = k.make(dir());
        k.change(*store, 1);
    }
    const QByteArray saved = bytes(k.file);
    // Leftover temporary files named after the data file plus a suffix, one truncated and one
    // complete. Loading must delete both and keep only the data file with its one element.
    write(k.file + QStringLiteral(".Xq3Rt9"), saved.left(saved.size() / 2));
    write(k.file + QStringLiteral(".a1B2c3"), saved);

    auto store = k.make(dir());
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList{k.file});
    EXPECT_EQ(k.count(*store), 1);
}

// Runs every parameterised test once per store kind, naming each instance by the kind's name.
INSTANTIATE_TEST_SUITE_P(Stores, StoreFileTest, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.name); });

} // namespace
