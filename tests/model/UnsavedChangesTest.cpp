// Changes the data folder refused are never dropped: they wait in memory,
// are written at the next chance (any change, or time alone), are kept
// aside when the program ends with them still waiting, and come back at the
// next start without overwriting newer data or losing either side.
#include "ModelRig.h"
#include "platform/files/OwnFolder.h"

#include <QMutex>
#include "model/HistoryModel.h"
#include "model/RunModel.h"
#include "model/UnsavedChanges.h"
#include "platform/files/DataFile.h"
#include "support/BadRecords.h"
#include "support/FakeHttpServer.h"
#include "support/FileEvents.h"
#include "support/FilesOnDisk.h"
#include "support/LanguageFixtures.h"
#include "support/ScopedBindMount.h"
#include "support/ScopedOverlay.h"
#include "support/ScopedTmpfs.h"
#include "support/TwoPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

#include <cstdio>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ModelRigs;

struct UnsavedChangesTest : InEnglish
{
    std::unique_ptr<Rig> rig;

    void SetUp() override
    {
        InEnglish::SetUp();
        rig = std::make_unique<Rig>();
        rig->build();
        // The first start's take-back reads the folder of copies on a
        // worker, which outlives the model: were it still reading when a
        // case writes its copies there, it would act on them first (set a
        // copy aside, say), and the start the case makes would not see them.
        EXPECT_TRUE(spinUntil([this] { return !rig->collaborators->unsaved().isTakingBack(); }));
    }
    void TearDown() override
    {
        rig.reset();
        InEnglish::TearDown();
    }

    QString data() const { return rig->dirs.dataDir(); }
    QString copyOf(const QString &name) const { return rig->dirs.stateDir() + QStringLiteral("/unsaved/") + name; }

    // A read-only file system over the data folder: every save fails.
    std::unique_ptr<ScopedTmpfs> refuseWrites() const
    {
        return std::make_unique<ScopedTmpfs>(data(), 64 * 1024, /*readOnly=*/true);
    }

    void finishARound()
    {
        rig->model->run().begin(Mode::quick);
        rig->finishPhase();
        rig->engine().stop();
    }

    // A finished round of 25 minutes on a day of the rig's month.
    static SessionRecord round(int day, int hour, const QString &title, std::optional<QDateTime> edited = std::nullopt)
    {
        SessionRecord r;
        r.id = QUuid::createUuid();
        r.title = title;
        r.start = at(day, hour);
        r.end = r.start.addSecs(1500);
        r.completed = true;
        r.editedAt = edited;
        return r;
    }

    QString banner() const
    {
        const auto b = rig->model->noticeBanner();
        return b ? b->text : QString();
    }

    // The model built anew over the same folders, as at the next start,
    // with the history it reads (kept until the model has gone).
    std::unique_ptr<SessionStore> history;
    SessionStore &restart()
    {
        rig->model.reset();
        auto sessions = std::make_unique<SessionStore>(data());
        rig->sessionsOverride = sessions.get();
        rig->build();
        history = std::move(sessions);
        return *history;
    }
    // What the start told of the copies it took back, once it is done with
    // them (they are read and merged on workers) and has told the lines
    // the case expects.
    QStringList toldAtStart(qsizetype lines) const
    {
        // The take-back may not have begun yet, and on a busy machine it may
        // begin late: a start with something to tell is waited for until it
        // has told that much, one with nothing for a second.
        QElapsedTimer since;
        since.start();
        EXPECT_TRUE(spinUntil([&] {
            return !rig->collaborators->unsaved().isTakingBack()
                   && (lines > 0 ? rig->model->keptAside().size() >= lines : since.elapsed() > 1000);
        }));
        // The last file's line may still be on its way to the model when the
        // take-back says it is done: wait until what is told stops changing.
        QStringList told = rig->model->keptAside();
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(50);
            const QStringList now = rig->model->keptAside();
            if (now == told)
                break;
            told = now;
        }
        return told;
    }
};

TEST_F(UnsavedChangesTest, ARoundTheDiskRefusedIsWrittenAtTheNextChanceAndItsNoticeStaysUntilThen)
{
    struct Case
    {
        const char *name;
        std::function<void(Rig &)> nextChance;
    };
    const Case cases[] = {
        {"a task added",
         [](Rig &r) {
             r.addTask(QStringLiteral("Letters"));
             r.clock.advance(0);
         }},
        {"time alone", [](Rig &r) { r.clock.advance(UnsavedChanges::kRetryMs); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto readOnly = refuseWrites();
        if (!readOnly->mounted())
            GTEST_SKIP() << readOnly->why().toStdString();
        finishARound();
        ASSERT_TRUE(rig->store.hasUnsaved());
        EXPECT_EQ(rig->collaborators->unsaved().waitingFiles(), QStringList{SessionStore::fileName});

        // Long past a passing notice, the banner still says why.
        rig->clock.advance(3 * AppModel::kNoticeMs);
        EXPECT_TRUE(banner().startsWith(QStringLiteral("Couldn’t save sessions.json"))) << banner().toStdString();

        readOnly.reset();
        c.nextChance(*rig);
        SerialWrites::waitForAll();
        EXPECT_FALSE(rig->collaborators->unsaved().waiting());
        EXPECT_EQ(SessionStore(data()).allRecords(), rig->store.allRecords());
        EXPECT_FALSE(rig->store.allRecords().isEmpty());
        EXPECT_FALSE(banner().contains(QStringLiteral("Couldn’t save"))) << banner().toStdString();

        rig->clock.advance(60 * 1000);
    }
}

TEST_F(UnsavedChangesTest, ARoundStillRefusedAtTheEndIsKeptAsideAndTakenBackAtTheNextStart)
{
    auto readOnly = refuseWrites();
    if (!readOnly->mounted())
        GTEST_SKIP() << readOnly->why().toStdString();
    finishARound();
    const QList<SessionRecord> round = rig->store.allRecords();
    ASSERT_FALSE(round.isEmpty());

    rig->model->endForQuit();
    ASSERT_TRUE(rig->collaborators->unsaved().waiting()) << "tried once more, still refused";
    const UnsavedChanges::KeptAside aside = rig->collaborators->unsaved().keepAside();
    EXPECT_EQ(aside.kept, QStringList{copyOf(SessionStore::fileName)});
    EXPECT_TRUE(aside.failed.isEmpty());

    // Started again while the folder still refuses: the round is back in
    // memory, waits, and its copy stays.
    SessionStore *sessions = &restart();
    EXPECT_TRUE(spinUntil([&] { return sessions->allRecords() == round; })) << "merged on a worker";
    EXPECT_TRUE(spinUntil([&] { return rig->collaborators->unsaved().waiting(); }))
        << "written on a worker, and refused";
    EXPECT_TRUE(QFile::exists(copyOf(SessionStore::fileName)));

    // Room again: written into the data folder, and only then the copy goes.
    readOnly.reset();
    rig->clock.advance(UnsavedChanges::kRetryMs);
    EXPECT_EQ(SessionStore(data()).allRecords(), round);
    EXPECT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }))
        << "the history read back holds it: the copy goes";

    // And at a start with room from the first moment.
    sessions = &restart();
    EXPECT_EQ(sessions->allRecords(), round);
    EXPECT_FALSE(rig->collaborators->unsaved().waiting());
    rig->model.reset();
}

// What the data folder holds and what was kept aside are merged by the sync
// rules: the later edit of a record or task wins whichever side holds it, and
// what only one side holds stays.
TEST_F(UnsavedChangesTest, TakingBackKeepsBothSidesAndTheNewerEdit)
{
    rig->model.reset();
    auto record = [](const QString &title, int hour, std::optional<QDateTime> edited) {
        return round(3, hour, title, edited);
    };
    SessionRecord onDiskNewer = record(QStringLiteral("Edited on disk"), 8, at(4, 9));
    SessionRecord keptNewer = record(QStringLiteral("Edited before the end"), 10, at(4, 12));
    const SessionRecord onlyOnDisk = record(QStringLiteral("Only on disk"), 12, std::nullopt);
    const SessionRecord onlyKept = record(QStringLiteral("Only kept"), 14, std::nullopt);
    SessionRecord keptOlder = onDiskNewer;
    keptOlder.title = QStringLiteral("Older");
    keptOlder.editedAt = at(4, 8);
    SessionRecord onDiskOlder = keptNewer;
    onDiskOlder.title = QStringLiteral("Older");
    onDiskOlder.editedAt = at(4, 11);

    LocalTask taskOnDisk = LocalTask::create(QStringLiteral("Renamed later"));
    taskOnDisk.updatedAt = at(4, 10);
    LocalTask taskKept = taskOnDisk;
    taskKept.title = QStringLiteral("Renamed earlier");
    taskKept.updatedAt = at(4, 9);
    const LocalTask newTask = LocalTask::create(QStringLiteral("Added before the end"));

    {
        SessionStore disk(data());
        disk.setAllRecords({onDiskNewer, onDiskOlder, onlyOnDisk});
        disk.save();
        LocalTaskStore tasks(data());
        tasks.setAllTasks({taskOnDisk});
        tasks.save();
    }
    auto writeCopy = [this](const QString &name, const QJsonArray &items) {
        ASSERT_TRUE(DataFile::writeAtomically(copyOf(name), QJsonDocument(items).toJson()));
    };
    writeCopy(SessionStore::fileName, QJsonArray{keptOlder.toJson(), keptNewer.toJson(), onlyKept.toJson()});
    writeCopy(LocalTaskStore::fileName, QJsonArray{taskKept.toJson(), newTask.toJson()});

    SessionStore sessions(data());
    LocalTaskStore tasks(data());
    UnsavedChanges unsaved(sessions, tasks, nullptr, {});
    EXPECT_EQ(unsaved.takeBack().taken, (QStringList{SessionStore::fileName, LocalTaskStore::fileName}));
    // Written on a worker; each copy goes once its store is on disk.
    ASSERT_TRUE(spinUntil([&] {
        return !QFile::exists(copyOf(SessionStore::fileName)) && !QFile::exists(copyOf(LocalTaskStore::fileName));
    }));

    QMap<QString, QString> titles;
    const QList<SessionRecord> written = SessionStore(data()).allRecords();
    for (const SessionRecord &r : written)
        titles.insert(r.id.toString(), r.title);
    EXPECT_EQ(titles.value(onDiskNewer.id.toString()), QStringLiteral("Edited on disk"));
    EXPECT_EQ(titles.value(keptNewer.id.toString()), QStringLiteral("Edited before the end"));
    EXPECT_EQ(titles.value(onlyOnDisk.id.toString()), QStringLiteral("Only on disk"));
    EXPECT_EQ(titles.value(onlyKept.id.toString()), QStringLiteral("Only kept"));
    EXPECT_EQ(titles.size(), 4);
    const QList<LocalTask> merged = LocalTaskStore(data()).allTasks();
    ASSERT_EQ(merged.size(), 2);
    EXPECT_TRUE(merged.contains(taskOnDisk));
    EXPECT_TRUE(merged.contains(newTask));
    EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName)));
    EXPECT_FALSE(QFile::exists(copyOf(LocalTaskStore::fileName)));
}

// A copy that does not read is never removed: it is set aside beside itself
// and the store starts from the data folder alone.
TEST_F(UnsavedChangesTest, ACopyThatDoesNotReadIsSetAsideNotRemoved)
{
    rig->model.reset();
    ASSERT_TRUE(DataFile::writeAtomically(copyOf(SessionStore::fileName), "[{\"id\": 3"));
    SessionStore sessions(data());
    LocalTaskStore tasks(data());
    UnsavedChanges unsaved(sessions, tasks, nullptr, {});
    EXPECT_TRUE(unsaved.takeBack().taken.isEmpty());
    EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName)));
    const QStringList left = QDir(rig->dirs.stateDir() + QStringLiteral("/unsaved")).entryList(QDir::Files);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("sessions.json.unreadable-"))) << left[0].toStdString();
    EXPECT_TRUE(sessions.allRecords().isEmpty());
}

} // namespace

namespace {

using FilesOnDisk::contents;
using FilesOnDisk::link;
using FilesOnDisk::write;

// The folder of copies and the copies in it as a user's machine may hold
// them: links, pipes, devices, files too large, files swapped meanwhile.
struct TakingBackTest : UnsavedChangesTest
{
    QString unsaved() const { return rig->dirs.stateDir() + QStringLiteral("/unsaved"); }
    QString elsewhere() const { return rig->dirs.root() + QStringLiteral("/elsewhere"); }

    static SessionRecord round(int hour, const QString &title) { return UnsavedChangesTest::round(4, hour, title); }
    static QByteArray arrayOf(const QList<SessionRecord> &records)
    {
        QJsonArray array;
        for (const SessionRecord &r : records)
            array.append(r.toJson());
        return QJsonDocument(array).toJson();
    }
    // Every file of a folder with what it holds.
    static QMap<QString, QByteArray> filesIn(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            files.insert(name, contents(QDir(folder).filePath(name)));
        return files;
    }
    static bool holds(const QString &path)
    {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    }
    void writeHistory(const QList<SessionRecord> &records)
    {
        SessionStore disk(data());
        disk.setAllRecords(records);
        disk.save();
    }
    // Before a start: a history of one round on disk, and a copy kept aside
    // that holds it and one round more.
    void historyAndCopy(const SessionRecord &onDisk, const SessionRecord &kept)
    {
        rig->model.reset();
        writeHistory({onDisk});
        write(copyOf(SessionStore::fileName), arrayOf({onDisk, kept}));
    }
};

} // namespace

// A folder of copies that is a link (here to the data folder, which a
// dotfiles manager or a tidy user may make), the data folder itself, or a
// folder in it or around it is never used: the data folder's files keep
// every byte, nothing in the folder moves, and the user is told why.
TEST_F(TakingBackTest, AFolderThatIsALinkOrMeetsTheDataFolderIsLeftAlone)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    struct Case
    {
        const char *name;
        std::function<QString(TakingBackTest &)> make; // gives the folder
        const char *why;
    };
    const Case cases[] = {
        {"the folder a link to the data folder",
         [](TakingBackTest &t) {
             link(t.data(), t.unsaved());
             return t.unsaved();
         },
         "a link"},
        {"the folder a link to copies elsewhere",
         [&kept, &onDisk](TakingBackTest &t) {
             write(t.elsewhere() + QStringLiteral("/sessions.json"), arrayOf({onDisk, kept}));
             link(t.elsewhere(), t.unsaved());
             return t.unsaved();
         },
         "a link"},
        {"the data folder itself", [](TakingBackTest &t) { return t.data(); }, "it overlaps the data folder"},
        {"a folder in the data folder",
         [&kept, &onDisk](TakingBackTest &t) {
             write(t.data() + QStringLiteral("/unsaved/sessions.json"), arrayOf({onDisk, kept}));
             return t.data() + QStringLiteral("/unsaved");
         },
         "it overlaps the data folder"},
        {"a folder that holds the data folder", [](TakingBackTest &t) { return QFileInfo(t.data()).absolutePath(); },
         "it overlaps the data folder"},
    };
    rig->model.reset();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeHistory({onDisk});
        LocalTaskStore(data()).add(QStringLiteral("Letters"));
        const QString folder = c.make(*this);
        const QMap<QString, QByteArray> dataBefore = filesIn(data());
        const QMap<QString, QByteArray> folderBefore = filesIn(folder);
        ASSERT_TRUE(dataBefore.contains(SessionStore::fileName));
        ASSERT_TRUE(dataBefore.contains(LocalTaskStore::fileName));

        QStringList told;
        QList<SessionRecord> records;
        if (folder == unsaved()) {
            // Where the program looks, at a start.
            SessionStore &sessions = restart();
            told = toldAtStart(1);
            records = sessions.allRecords();
            rig->model.reset();
        } else {
            SessionStore sessions(data());
            LocalTaskStore tasks(data());
            DayNoteStore days(data());
            UnsavedChanges unsaved(sessions, tasks, &days, {}, folder);
            const UnsavedChanges::TakenBack taken = unsaved.takeBack();
            EXPECT_TRUE(taken.taken.isEmpty());
            told = taken.lines;
            records = sessions.allRecords();
        }
        EXPECT_EQ(records, QList<SessionRecord>{onDisk});
        EXPECT_EQ(filesIn(data()), dataBefore);
        EXPECT_EQ(filesIn(folder), folderBefore);
        EXPECT_EQ(told, QStringList{QStringLiteral("The folder for what couldn’t be saved, ") + folder
                                    + QStringLiteral(", can’t be used (") + QString::fromLatin1(c.why)
                                    + QStringLiteral("). Nothing in it was touched.")});

        QFile::remove(unsaved());
        QDir(data()).removeRecursively();
        QDir(elsewhere()).removeRecursively();
    }
}

// A copy that is not a regular file of the folder's own, or larger than
// any copy this program keeps, or not JSON, is never read into the history:
// it is set aside beside itself (never removed), the start goes on with the
// data folder alone, and the user is told why and where it went. Nothing it
// points at is opened.
TEST_F(TakingBackTest, ACopyThatIsNoFileOfItsOwnIsSetAsideWithWhyAndTheStartGoesOn)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept elsewhere"));
    const QByteArray copyText = arrayOf({onDisk, kept});
    const QString outside = elsewhere() + QStringLiteral("/sessions.json");
    write(outside, copyText);
    struct Case
    {
        const char *name;
        std::function<void(const QString &copy)> make;
        QString why;
    };
    const Case cases[] = {
        {"a named pipe", [](const QString &copy) { ASSERT_EQ(::mkfifo(QFile::encodeName(copy).constData(), 0600), 0); },
         QStringLiteral("not a regular file")},
        {"a link to a device that never ends", [](const QString &copy) { link(QStringLiteral("/dev/zero"), copy); },
         QStringLiteral("a link to somewhere else")},
        {"a link to a copy out of the folder", [&outside](const QString &copy) { link(outside, copy); },
         QStringLiteral("a link to somewhere else")},
        {"a second name of a copy out of the folder",
         [&outside](const QString &copy) {
             ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(copy).constData()), 0);
         },
         QStringLiteral("a file with a name somewhere else too")},
        {"a copy over the bound",
         [](const QString &copy) {
             QFile file(copy);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(UnsavedChanges::kLargestCopy + 1)); // sparse: no disk spent
         },
         QStringLiteral("larger than 64 MB")},
        {"a copy that is not JSON", [](const QString &copy) { write(copy, "[{\"id\": 3"); },
         QStringLiteral("not valid JSON (at byte")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig->model.reset();
        writeHistory({onDisk});
        const QByteArray history = contents(data() + QStringLiteral("/sessions.json"));
        ASSERT_TRUE(QDir().mkpath(unsaved()));
        const QString copy = copyOf(SessionStore::fileName);
        c.make(copy);
        FileEvents opened(outside, IN_OPEN | IN_ACCESS);
        ASSERT_TRUE(opened.isWatching());

        SessionStore &sessions = restart();
        const QStringList told = toldAtStart(1);
        EXPECT_EQ(sessions.allRecords(), QList<SessionRecord>{onDisk}) << "the data folder alone";
        EXPECT_EQ(contents(data() + QStringLiteral("/sessions.json")), history);
        EXPECT_EQ(opened.take(), 0) << "the file out of the folder was opened";
        EXPECT_EQ(contents(outside), copyText);

        EXPECT_FALSE(holds(copy)) << "still under its name";
        const QStringList aside =
            QDir(unsaved()).entryList({QStringLiteral("sessions.json.unreadable-*")}, QDir::Files | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        ASSERT_EQ(told.size(), 1);
        const QString prefix =
            QStringLiteral("Couldn’t take back sessions.json from ") + unsaved() + QStringLiteral(" (") + c.why;
        EXPECT_TRUE(told[0].startsWith(prefix)) << told[0].toStdString();
        EXPECT_TRUE(told[0].endsWith(QStringLiteral("). It was set aside as ") + aside[0] + QLatin1Char('.')))
            << told[0].toStdString();

        rig->model.reset();
        QFile::remove(QDir(unsaved()).filePath(aside[0]));
    }
}

// A copy of exactly the largest size kept still reads.
TEST_F(TakingBackTest, ACopyAsLargeAsTheBoundIsTakenBack)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    rig->model.reset();
    writeHistory({onDisk});
    QByteArray copy = arrayOf({onDisk, kept});
    copy += QByteArray(UnsavedChanges::kLargestCopy - copy.size(), ' ');
    write(copyOf(SessionStore::fileName), copy);
    SessionStore &sessions = restart();
    EXPECT_TRUE(spinUntil([&] { return sessions.allRecords() == QList<SessionRecord>{onDisk, kept}; }));
    EXPECT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }));
}

// What the start took back and what it set aside is told once, on screen,
// with where: the lines stay until the user puts them away, and the next
// start has nothing to tell.
TEST_F(TakingBackTest, WhatWasTakenBackAndWhatWasSetAsideAreToldOnce)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    historyAndCopy(onDisk, kept);
    ASSERT_EQ(::mkfifo(QFile::encodeName(copyOf(LocalTaskStore::fileName)).constData(), 0600), 0);

    SessionStore *sessions = &restart();
    // What was set aside is told at once; what was taken back once it is
    // on disk.
    const QStringList told{
        QStringLiteral("Couldn’t take back tasks.json from ") + unsaved()
            + QStringLiteral(" (not a regular file). It was set aside as tasks.json.unreadable-20250305-090000."),
        QStringLiteral("What couldn’t be saved to sessions.json last time was taken back from ") + unsaved()
            + QLatin1Char('.'),
    };
    EXPECT_EQ(toldAtStart(told.size()), told);
    EXPECT_EQ(rig->model->noticeBanner(), (AppModel::NoticeBanner{told.join(QLatin1Char('\n')), true}));
    EXPECT_TRUE(spinUntil([&] { return sessions->allRecords() == QList<SessionRecord>{onDisk, kept}; }));
    ASSERT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }))
        << "the copy goes once the history is written";
    EXPECT_EQ(SessionStore(data()).allRecords(), (QList<SessionRecord>{onDisk, kept}));
    EXPECT_TRUE(QFileInfo(unsaved() + QStringLiteral("/tasks.json.unreadable-20250305-090000")).exists());

    rig->clock.advance(60 * 1000);
    EXPECT_EQ(rig->model->keptAside(), told) << "time does not clear it";
    rig->model->dismissKeptAside();
    EXPECT_FALSE(rig->model->noticeBanner());
    sessions = &restart();
    EXPECT_TRUE(toldAtStart(0).isEmpty());
    EXPECT_EQ(sessions->allRecords(), (QList<SessionRecord>{onDisk, kept}));
}

// Only the very copy that was read goes: one put in its place before the
// history could be written stays.
TEST_F(TakingBackTest, ACopyPutInThePlaceOfTheOneReadIsNotRemoved)
{
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    rig->model.reset();
    auto readOnly = refuseWrites();
    if (!readOnly->mounted())
        GTEST_SKIP() << readOnly->why().toStdString();
    write(copyOf(SessionStore::fileName), arrayOf({kept}));
    restart();
    ASSERT_TRUE(spinUntil([&] { return rig->collaborators->unsaved().waiting(); }))
        << "written on a worker, and refused";

    const QByteArray other = arrayOf({round(12, QStringLiteral("Another"))});
    write(copyOf(SessionStore::fileName) + QStringLiteral(".new"), other);
    ASSERT_EQ(::rename(QFile::encodeName(copyOf(SessionStore::fileName) + QStringLiteral(".new")).constData(),
                       QFile::encodeName(copyOf(SessionStore::fileName)).constData()),
              0);
    readOnly.reset();
    rig->clock.advance(UnsavedChanges::kRetryMs);
    SerialWrites::waitForAll();
    EXPECT_FALSE(rig->collaborators->unsaved().waiting());
    EXPECT_EQ(SessionStore(data()).allRecords(), QList<SessionRecord>{kept});
    EXPECT_EQ(contents(copyOf(SessionStore::fileName)), other);
}

// What an ending keeps aside never goes through a link: not into a folder
// that is one, nor onto a file a link at the copy's name points at.
TEST_F(TakingBackTest, AnEndingKeepsNothingThroughALink)
{
    const QString outside = elsewhere() + QStringLiteral("/sessions.json");
    struct Case
    {
        const char *name;
        std::function<void(TakingBackTest &)> make;
        bool kept;
    };
    const Case cases[] = {
        {"the folder a link to a folder elsewhere",
         [](TakingBackTest &t) {
             ASSERT_TRUE(QDir().mkpath(t.elsewhere()));
             link(t.elsewhere(), t.unsaved());
         },
         false},
        {"the copy's name a link to a file elsewhere",
         [&outside](TakingBackTest &t) {
             write(outside, "theirs");
             link(outside, t.copyOf(SessionStore::fileName));
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto readOnly = refuseWrites();
        if (!readOnly->mounted())
            GTEST_SKIP() << readOnly->why().toStdString();
        finishARound();
        ASSERT_TRUE(rig->collaborators->unsaved().waiting());
        c.make(*this);
        const QMap<QString, QByteArray> before = filesIn(elsewhere());

        const UnsavedChanges::KeptAside aside = rig->collaborators->unsaved().keepAside();
        EXPECT_EQ(filesIn(elsewhere()), before) << "something was written elsewhere";
        EXPECT_EQ(aside.failed.isEmpty(), c.kept);
        EXPECT_EQ(aside.kept.isEmpty(), !c.kept);
        if (c.kept) {
            const QFileInfo copy(copyOf(SessionStore::fileName));
            EXPECT_FALSE(copy.isSymLink());
            EXPECT_TRUE(contents(copy.filePath()).contains("\"phase\": \"focus\""));
        }

        readOnly.reset();
        rig->model.reset();
        QFile::remove(unsaved());
        QDir(unsaved()).removeRecursively();
        QDir(elsewhere()).removeRecursively();
        rig->store.setAllRecords({});
        rig->store.save();
        rig->build();
    }
}

// A copy is merged on a worker; what comes before that merge lands is not
// lost: a round finished meanwhile stays beside what the copy brought.
TEST_F(TakingBackTest, ARoundFinishedBeforeTheMergeLandsStaysBesideIt)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    historyAndCopy(onDisk, kept);
    SessionStore &sessions = restart();
    finishARound();
    ASSERT_EQ(sessions.allRecords().size(), 2) << "the merge landed before the round: nothing shown here";

    ASSERT_TRUE(spinUntil([&] { return sessions.allRecords().size() == 3; }));
    EXPECT_TRUE(sessions.allRecords().contains(kept));
    EXPECT_TRUE(sessions.allRecords().contains(onDisk));
    ASSERT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }));
    EXPECT_EQ(SessionStore(data()).allRecords(), sessions.allRecords());
}

// An end that comes before the merge lands merges at once: what the copy
// holds is written with the rest, or kept aside again with it while the
// data folder still refuses.
TEST_F(TakingBackTest, AnEndBeforeTheMergeLandsKeepsWhatTheCopyHolds)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the data folder refuses" : "room in the data folder");
        rig->model.reset();
        std::unique_ptr<ScopedTmpfs> readOnly;
        if (refused) {
            readOnly = refuseWrites();
            if (!readOnly->mounted())
                GTEST_SKIP() << readOnly->why().toStdString();
        } else {
            writeHistory({onDisk});
        }
        write(copyOf(SessionStore::fileName), arrayOf({onDisk, kept}));
        SessionStore &sessions = restart();
        ASSERT_FALSE(sessions.allRecords().contains(kept)) << "the merge landed first: nothing shown here";

        rig->model->endForQuit();
        EXPECT_EQ(sessions.allRecords(), (QList<SessionRecord>{onDisk, kept}));
        if (refused) {
            const UnsavedChanges::KeptAside aside = rig->collaborators->unsaved().keepAside();
            EXPECT_EQ(aside.kept, QStringList{copyOf(SessionStore::fileName)});
            EXPECT_EQ(SessionStore(unsaved()).allRecords(), (QList<SessionRecord>{onDisk, kept}));
        } else {
            EXPECT_EQ(SessionStore(data()).allRecords(), (QList<SessionRecord>{onDisk, kept}));
            EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName)));
        }
        rig->model.reset();
        readOnly.reset();
        QDir(unsaved()).removeRecursively();
    }
}

// A copy judged unfit and then replaced by another before it is set aside
// (a second run keeping what it could not save, a user putting a copy back)
// is never set aside for what the first one was: what holds the name then
// is judged again, taken back when it reads and set aside when it does not.
TEST_F(TakingBackTest, ACopySwappedInBetweenJudgingAndActingIsJudgedAgain)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    const QByteArray good = arrayOf({onDisk, kept});
    const QString outside = elsewhere() + QStringLiteral("/sessions.json");
    const auto putInPlace = [](const QString &copy, const QByteArray &text) {
        write(copy + QStringLiteral(".new"), text);
        ASSERT_EQ(
            ::rename(QFile::encodeName(copy + QStringLiteral(".new")).constData(), QFile::encodeName(copy).constData()),
            0);
    };
    struct Case
    {
        const char *name;
        std::function<void(const QString &copy)> judged;
        std::function<void(const QString &copy)> swappedIn;
        bool takenBack;
        const char *setAsideBecause; // nullptr: nothing set aside
    };
    const Case cases[] = {
        {"a second name of a file elsewhere, then a copy that reads",
         [&outside](const QString &copy) {
             ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(copy).constData()), 0);
         },
         [&](const QString &copy) { putInPlace(copy, good); }, true, nullptr},
        {"a copy that is not JSON, then a copy that reads", [](const QString &copy) { write(copy, "[{\"id\": 3"); },
         [&](const QString &copy) { putInPlace(copy, good); }, true, nullptr},
        {"a named pipe, then a copy that is not JSON",
         [](const QString &copy) { ASSERT_EQ(::mkfifo(QFile::encodeName(copy).constData(), 0600), 0); },
         [&](const QString &copy) { putInPlace(copy, "[{\"id\": 3"); }, false, "not valid JSON"},
        {"a copy that is not JSON, then nothing", [](const QString &copy) { write(copy, "[{\"id\": 3"); },
         [](const QString &copy) { QFile::remove(copy); }, false, nullptr},
    };
    rig->model.reset();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeHistory({onDisk});
        write(outside, good);
        ASSERT_TRUE(QDir().mkpath(unsaved()));
        const QString copy = copyOf(SessionStore::fileName);
        c.judged(copy);
        {
            SessionStore sessions(data());
            LocalTaskStore tasks(data());
            UnsavedChanges changes(sessions, tasks, nullptr, {});
            int looks = 0;
            changes.setBeforeActing([&](const QString &name) {
                if (name == SessionStore::fileName && looks++ == 0)
                    c.swappedIn(copy);
            });
            QStringList toldLater;
            QObject::connect(&changes, &UnsavedChanges::tookBack,
                             [&toldLater](const UnsavedChanges::TakenBack &t) { toldLater << t.lines; });
            const UnsavedChanges::TakenBack taken = changes.takeBack();
            ASSERT_EQ(taken.lines.size(), c.setAsideBecause ? 1 : 0);
            if (c.takenBack) {
                EXPECT_EQ(taken.taken, QStringList{SessionStore::fileName});
                EXPECT_TRUE(spinUntil([&] { return sessions.allRecords() == QList<SessionRecord>{onDisk, kept}; }));
                EXPECT_TRUE(spinUntil([&] { return !holds(copy); })) << "the copy taken back goes once written";
                ASSERT_TRUE(spinUntil([&] { return !toldLater.isEmpty(); }));
                EXPECT_TRUE(toldLater[0].startsWith(QStringLiteral("What couldn’t be saved to sessions.json")))
                    << toldLater[0].toStdString();
            } else {
                EXPECT_TRUE(taken.taken.isEmpty());
                EXPECT_EQ(sessions.allRecords(), QList<SessionRecord>{onDisk});
            }
            if (c.setAsideBecause) {
                EXPECT_TRUE(taken.lines[0].contains(QString::fromLatin1(c.setAsideBecause)))
                    << taken.lines[0].toStdString();
            }
        }
        const QStringList aside =
            QDir(unsaved()).entryList({QStringLiteral("sessions.json.unreadable-*")}, QDir::Files | QDir::System);
        ASSERT_EQ(aside.size(), c.setAsideBecause ? 1 : 0) << aside.join(u' ').toStdString();
        if (c.setAsideBecause) {
            EXPECT_EQ(contents(QDir(unsaved()).filePath(aside[0])), QByteArray("[{\"id\": 3"))
                << "what was set aside is what was judged";
        }
        EXPECT_EQ(contents(outside), good);
        QDir(unsaved()).removeRecursively();
    }
}

// The data folder mounted onto the folder of copies (`mount --bind`): the
// same folder by another name. Known by what it is, it is left alone: the
// history and the tasks keep every byte, and the user is told why.
TEST_F(TakingBackTest, TheDataFolderMountedOnTheFolderOfCopiesIsLeftAlone)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    rig->model.reset();
    writeHistory({onDisk});
    LocalTaskStore(data()).add(QStringLiteral("Letters"));
    const QMap<QString, QByteArray> before = filesIn(data());
    ASSERT_TRUE(before.contains(SessionStore::fileName));
    ASSERT_TRUE(before.contains(LocalTaskStore::fileName));
    {
        const ScopedBindMount mount(data(), unsaved());
        if (!mount.mounted())
            GTEST_SKIP() << mount.why().toStdString();
        SessionStore &sessions = restart();
        EXPECT_EQ(toldAtStart(1), QStringList{QStringLiteral("The folder for what couldn’t be saved, ") + unsaved()
                                              + QStringLiteral(", can’t be used (it overlaps the data folder). Nothing "
                                                               "in it was touched.")});
        EXPECT_EQ(sessions.allRecords(), QList<SessionRecord>{onDisk});
        rig->model.reset();
        EXPECT_EQ(filesIn(data()), before);
    }
    EXPECT_EQ(filesIn(data()), before);
}

// The same where no mount can be made: the data folder by a second path
// that resolves otherwise.
TEST_F(TakingBackTest, TheDataFolderByASecondPathIsLeftAlone)
{
    rig->model.reset();
    const TwoPaths same(rig->dirs.root(), QStringLiteral("Quillmere"));
    ASSERT_TRUE(same.error().isEmpty()) << same.error().toStdString();
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    {
        SessionStore sessions(same.first());
        sessions.setAllRecords({onDisk});
        sessions.save();
        LocalTaskStore(same.first()).add(QStringLiteral("Letters"));
    }
    const QMap<QString, QByteArray> before = filesIn(same.first());
    ASSERT_EQ(before.size(), 2);
    {
        SessionStore sessions(same.first());
        LocalTaskStore tasks(same.first());
        DayNoteStore days(same.first());
        UnsavedChanges changes(sessions, tasks, &days, {}, same.second());
        const UnsavedChanges::TakenBack taken = changes.takeBack();
        EXPECT_TRUE(taken.taken.isEmpty());
        EXPECT_EQ(taken.lines, QStringList{QStringLiteral("The folder for what couldn’t be saved, ") + same.second()
                                           + QStringLiteral(", can’t be used (it overlaps the data folder). Nothing "
                                                            "in it was touched.")});
        EXPECT_EQ(sessions.allRecords(), QList<SessionRecord>{onDisk});
    }
    EXPECT_EQ(filesIn(same.first()), before);
}

// What a copy brought is told once it is on disk in the data folder, not
// as the copy is read: when the line comes, the history read back from the
// data folder holds it.
TEST_F(TakingBackTest, ACopyIsToldTakenBackOnlyOnceItIsOnDisk)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    historyAndCopy(onDisk, kept);
    restart();
    QList<QList<SessionRecord>> onDiskWhenTold;
    QObject::connect(rig->model.get(), &AppModel::keptAsideChanged,
                     [&] { onDiskWhenTold << SessionStore(data()).allRecords(); });
    EXPECT_EQ(toldAtStart(1), QStringList{QStringLiteral("What couldn’t be saved to sessions.json last time was taken "
                                                         "back from ")
                                          + unsaved() + QLatin1Char('.')});
    ASSERT_EQ(onDiskWhenTold.size(), 1);
    EXPECT_EQ(onDiskWhenTold[0], (QList<SessionRecord>{onDisk, kept}));
    EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName)));
}

// The folder of copies as a route to the data folder that no identity
// tells: an overlay with the data folder as its upper layer writes into it,
// one with the data folder as its lower layer shows the data files as if
// they were copies. A start loses no file and no byte of the data folder,
// the next start reads all of it, and nothing untrue is told.
TEST_F(TakingBackTest, AnOverlayOfTheDataFolderAsTheFolderOfCopiesLosesNothing)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    rig->model.reset();
    writeHistory({onDisk});
    rig->local.add(QStringLiteral("Letters")); // the tasks the start holds
    SerialWrites::waitForAll();
    const QMap<QString, QByteArray> before = filesIn(data());
    ASSERT_EQ(before.size(), 2);
    struct Case
    {
        const char *name;
        const char *layer;
        bool dataAbove;
        QStringList told;
    };
    // The overlay shows the data files as copies: nothing new comes of
    // them, and since they cannot be told apart from the data files they
    // stay, told once (not again through the other overlay).
    const auto remains = [this](const QString &name) {
        return QStringLiteral("Everything in ") + name + QStringLiteral(" in ") + unsaved()
               + QStringLiteral(" is already in the data folder, but the copy couldn’t be removed and is still there "
                                "(it can’t be told apart from the data folder’s own file).");
    };
    const Case cases[] = {
        {"the data folder as the upper layer",
         "upper",
         true,
         {remains(SessionStore::fileName), remains(LocalTaskStore::fileName)}},
        {"the data folder as the lower layer", "lower", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = rig->dirs.root() + QStringLiteral("/other-") + QLatin1String(c.layer);
        const QString work = rig->dirs.root() + QStringLiteral("/work-") + QLatin1String(c.layer);
        {
            const ScopedOverlay overlay(c.dataAbove ? other : data(), c.dataAbove ? data() : other, work, unsaved());
            if (!overlay.mounted())
                GTEST_SKIP() << overlay.why().toStdString();
            SessionStore &sessions = restart();
            // The stores' copies are judged side by side: told in either order.
            QStringList told = toldAtStart(c.told.size());
            QStringList want = c.told;
            told.sort();
            want.sort();
            EXPECT_EQ(told, want);
            EXPECT_EQ(sessions.allRecords(), QList<SessionRecord>{onDisk});
            rig->model.reset();
            EXPECT_EQ(filesIn(data()), before);
        }
        EXPECT_EQ(filesIn(data()), before);
        EXPECT_EQ(restart().allRecords(), QList<SessionRecord>{onDisk});
        rig->model.reset();
    }
}

// A data file gone by the time its copy is looked at (whatever took it)
// is written again from what the store holds, and only then the copy goes:
// neither the history nor the tasks end up only in memory.
// The program killed at each step of a take-back that renames or removes a
// file (the copy moved under a passing name, then removed): what the disk
// holds at that instant (each step is one system call, so a kill leaves the
// disk as it stands there) is kept at the step, and a start from each such
// disk shows the whole history, with no file of the data folder left under
// another name, and the copy gone once taken back.
TEST_F(TakingBackTest, AKillAtEveryStepThatRenamesAFileHidesNoHistory)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    rig->model.reset();
    writeHistory({onDisk});
    write(copyOf(SessionStore::fileName), arrayOf({onDisk, kept}));
    // The disk at each step: every file of the two folders.
    const auto disk = [this] {
        QMap<QString, QByteArray> out;
        for (const QString &folder : {data(), unsaved()})
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                out.insert(folder + QLatin1Char('/') + name, FilesOnDisk::contents(folder + QLatin1Char('/') + name));
        return out;
    };
    QList<std::pair<QString, QMap<QString, QByteArray>>> atSteps;
    QMutex steps; // the steps are taken on a worker
    OwnFolder::setStepHook([&](const char *step) {
        const QMutexLocker lock(&steps);
        atSteps.append({QString::fromLatin1(step), disk()});
    });
    restart();
    ASSERT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }, 10000));
    rig->model->endForQuit();
    OwnFolder::setStepHook({});
    rig->model.reset();
    ASSERT_GE(atSteps.size(), 4) << "a rename and a removal, each before and after";

    for (const auto &[step, files] : atSteps) {
        SCOPED_TRACE(step.toStdString());
        for (const QString &folder : {data(), unsaved()})
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(folder + QLatin1Char('/') + name);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            write(it.key(), it.value());
        SessionStore &sessions = restart();
        EXPECT_TRUE(sessions.allRecords().contains(onDisk));
        EXPECT_TRUE(spinUntil([&] { return sessions.allRecords().contains(kept); }, 10000));
        EXPECT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }, 10000));
        rig->model->endForQuit();
        rig->model.reset();
        EXPECT_EQ(SessionStore(data()).allRecords().size(), 2);
        EXPECT_EQ(QDir(data()).entryList({QStringLiteral("*.removing-*")}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(QDir(unsaved()).entryList({QStringLiteral("*.removing-*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }

    // An earlier build killed while the data file itself had another name:
    // the next start gives it back, and shows the whole history.
    ASSERT_EQ(::rename(QFile::encodeName(data() + QStringLiteral("/sessions.json")).constData(),
                       QFile::encodeName(data() + QStringLiteral("/sessions.json.removing-Ab12Cd")).constData()),
              0);
    EXPECT_EQ(restart().allRecords().size(), 2);
    EXPECT_FALSE(QFile::exists(data() + QStringLiteral("/sessions.json.removing-Ab12Cd")));
}

TEST_F(TakingBackTest, ADataFileGoneAtTheTakeBackIsWrittenAgainFromMemory)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    rig->model.reset();
    writeHistory({onDisk});
    LocalTaskStore(data()).add(QStringLiteral("Letters"));
    write(copyOf(SessionStore::fileName), contents(data() + QStringLiteral("/sessions.json")));
    write(copyOf(LocalTaskStore::fileName), contents(data() + QStringLiteral("/tasks.json")));

    SessionStore sessions(data());
    LocalTaskStore tasks(data());
    const QList<LocalTask> letters = tasks.allTasks();
    ASSERT_EQ(letters.size(), 1);
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/sessions.json")));
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/tasks.json")));
    UnsavedChanges unsaved(sessions, tasks, nullptr, {});
    QStringList told;
    QObject::connect(&unsaved, &UnsavedChanges::tookBack,
                     [&told](const UnsavedChanges::TakenBack &t) { told << t.lines; });
    told << unsaved.takeBack().lines;
    ASSERT_TRUE(spinUntil([&] { return !unsaved.isTakingBack(); }));

    EXPECT_EQ(SessionStore(data()).allRecords(), QList<SessionRecord>{onDisk});
    EXPECT_EQ(LocalTaskStore(data()).allTasks(), letters);
    EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName))) << "the data folder holds it again";
    EXPECT_FALSE(QFile::exists(copyOf(LocalTaskStore::fileName)));
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// Copies in a folder that has become read-only: one that reads is taken
// back, one that does not is left; each is said once to remain, the next
// start says nothing of them, and once the folder lets them go the one
// taken back goes quietly and the other is set aside.
TEST_F(TakingBackTest, ACopyThatCannotBeRemovedIsToldToRemainOnce)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    rig->model.reset();
    writeHistory({onDisk});
    const ScopedTmpfs folder(unsaved(), 1024 * 1024);
    if (!folder.mounted())
        GTEST_SKIP() << folder.why().toStdString();
    write(copyOf(SessionStore::fileName), arrayOf({onDisk, kept}));
    write(copyOf(LocalTaskStore::fileName), "[{");
    ASSERT_TRUE(folder.setReadOnly(true));

    restart();
    const QStringList told = toldAtStart(2);
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Couldn’t take back tasks.json from ") + unsaved()));
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("It was left as it is."))) << told[0].toStdString();
    EXPECT_EQ(told[1], QStringLiteral("What couldn’t be saved to sessions.json last time was taken back from ")
                           + unsaved()
                           + QStringLiteral(". The copy couldn’t be removed and is still there (Read-only file "
                                            "system)."));
    EXPECT_EQ(SessionStore(data()).allRecords(), (QList<SessionRecord>{onDisk, kept}));
    EXPECT_TRUE(QFile::exists(copyOf(SessionStore::fileName)));

    SessionStore *sessions = &restart();
    EXPECT_TRUE(toldAtStart(0).isEmpty());
    EXPECT_EQ(sessions->allRecords(), (QList<SessionRecord>{onDisk, kept}));
    EXPECT_TRUE(QFile::exists(copyOf(SessionStore::fileName)));

    ASSERT_TRUE(folder.setReadOnly(false));
    sessions = &restart();
    const QStringList toldLast = toldAtStart(1);
    ASSERT_EQ(toldLast.size(), 1);
    EXPECT_TRUE(toldLast[0].contains(QStringLiteral("It was set aside as tasks.json.unreadable-")))
        << toldLast[0].toStdString();
    EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName)));
    EXPECT_FALSE(QFile::exists(rig->collaborators->unsaved().remainingFile()));
    EXPECT_EQ(sessions->allRecords(), (QList<SessionRecord>{onDisk, kept}));
    rig->model.reset();
}

// A kept copy holding one bad round of each kind among 40,000 good ones
// gives every good round back; each bad one costs only itself: it is kept in
// sessions.json as it stood, with its reason, the user is told, and the
// copy goes only once the history read back holds the bad ones too.
TEST_F(TakingBackTest, EachBadRoundOfACopyCostsOnlyItself)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const QList<SessionRecord> good = BadRecords::goodRounds(40000);
    const QList<BadRecords::Kind> bad = BadRecords::rounds();
    rig->model.reset();
    writeHistory({onDisk});
    write(copyOf(SessionStore::fileName), BadRecords::historyText(good, bad));

    SessionStore *sessions = &restart();
    const QStringList told = toldAtStart(2);
    ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("sessions.json holds entries that couldn’t be read: 7 (")))
        << told[0].toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("What couldn’t be saved to sessions.json last time was taken back")))
        << told[1].toStdString();
    EXPECT_EQ(sessions->allRecords().size(), good.size() + 1);
    EXPECT_TRUE(sessions->allRecords().contains(onDisk));
    EXPECT_TRUE(sessions->allRecords().contains(good.last()));
    ASSERT_NO_FATAL_FAILURE(BadRecords::expectKept(sessions->unreadRecords(), bad));
    EXPECT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }));
    const SessionStore onDiskNow(data());
    EXPECT_EQ(onDiskNow.allRecords().size(), good.size() + 1);
    EXPECT_EQ(BadRecords::jsonOf(onDiskNow.unreadRecords()), BadRecords::jsonOf(bad));

    // The next start reads the same, and the next save keeps it all.
    sessions = &restart();
    EXPECT_EQ(sessions->allRecords().size(), good.size() + 1);
    sessions->append(round(12, QStringLiteral("After")));
    const SessionStore saved(data());
    EXPECT_EQ(saved.allRecords().size(), good.size() + 2);
    EXPECT_EQ(BadRecords::jsonOf(saved.unreadRecords()), BadRecords::jsonOf(bad));
    rig->model.reset();
}

// A history holding a round that doesn't read, and a kept copy beside it:
// the copy goes once sessions.json, read back, holds every round of the
// copy, the unread ones compared as they stood; the unread round is kept
// once, and the copy is never told taken back when it brought nothing.
TEST_F(TakingBackTest, ACopyBesideAHistoryWithAnUnreadRoundIsRemovedOnceAllOfItIsThere)
{
    const SessionRecord onDisk = round(8, QStringLiteral("On disk"));
    const SessionRecord kept = round(10, QStringLiteral("Kept"));
    const QList<BadRecords::Kind> odd{BadRecords::rounds().first()};
    struct Case
    {
        const char *name;
        QByteArray copy;
        QList<SessionRecord> after;
    };
    const Case cases[] = {
        {"a copy of good rounds only", arrayOf({onDisk, kept}), {onDisk, kept}},
        {"a copy holding the unread round too", BadRecords::historyText({onDisk, kept}, odd), {onDisk, kept}},
        {"a copy holding nothing new", BadRecords::historyText({onDisk}, odd), {onDisk}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig->model.reset();
        write(QDir(data()).filePath(SessionStore::fileName), BadRecords::historyText({onDisk}, odd));
        write(copyOf(SessionStore::fileName), c.copy);
        // Each start here meets the unread round as if for the first time:
        // it is told once per set of unread records.
        rig->settings.setUnreadTold(std::nullopt);

        restart();
        const bool brings = c.after.size() > 1;
        const QStringList told = toldAtStart(brings ? 2 : 1);
        ASSERT_EQ(told.size(), brings ? 2 : 1) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("sessions.json holds entries that couldn’t be read: 1 (")))
            << told[0].toStdString();
        if (brings) {
            EXPECT_TRUE(told[1].startsWith(QStringLiteral("What couldn’t be saved to sessions.json last time")))
                << told[1].toStdString();
        }
        EXPECT_TRUE(spinUntil([&] { return !QFile::exists(copyOf(SessionStore::fileName)); }));
        const SessionStore onDiskNow(data());
        EXPECT_EQ(onDiskNow.allRecords(), c.after);
        EXPECT_EQ(BadRecords::jsonOf(onDiskNow.unreadRecords()), BadRecords::jsonOf(odd));
        EXPECT_EQ(filesIn(unsaved()).size(), 0) << filesIn(unsaved()).keys().join(QLatin1Char(' ')).toStdString();
    }
    rig->model.reset();
}
