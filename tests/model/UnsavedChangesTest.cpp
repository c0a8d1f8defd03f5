// Changes the data folder refused are never dropped: they wait in memory,
// are written at the next chance (any change, or time alone), are kept
// aside when the program ends with them still waiting, and come back at the
// next start without overwriting newer data or losing either side.
#include "ModelRig.h"
#include "model/UnsavedChanges.h"
#include "platform/files/DataFile.h"
#include "support/LanguageFixtures.h"
#include "support/ScopedTmpfs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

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
        rig->model->begin(Mode::quick);
        rig->finishPhase();
        rig->engine().stop();
    }

    QString banner() const
    {
        const auto b = rig->model->noticeBanner();
        return b ? b->text : QString();
    }

    // The model built anew over the same folders, as at the next start.
    std::unique_ptr<SessionStore> restart()
    {
        rig->model.reset();
        auto sessions = std::make_unique<SessionStore>(data());
        rig->sessionsOverride = sessions.get();
        rig->build();
        return sessions;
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
        EXPECT_EQ(rig->model->unsaved().waitingFiles(), QStringList{SessionStore::fileName});

        // Long past a passing notice, the banner still says why.
        rig->clock.advance(3 * AppModel::kNoticeMs);
        EXPECT_TRUE(banner().startsWith(QStringLiteral("Couldn’t save sessions.json"))) << banner().toStdString();

        readOnly.reset();
        c.nextChance(*rig);
        EXPECT_FALSE(rig->model->unsaved().waiting());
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
    ASSERT_TRUE(rig->model->unsaved().waiting()) << "tried once more, still refused";
    const UnsavedChanges::KeptAside aside = rig->model->unsaved().keepAside();
    EXPECT_EQ(aside.kept, QStringList{copyOf(SessionStore::fileName)});
    EXPECT_TRUE(aside.failed.isEmpty());

    // Started again while the folder still refuses: the round is back in
    // memory, waits, and its copy stays.
    std::unique_ptr<SessionStore> sessions = restart();
    EXPECT_EQ(sessions->allRecords(), round);
    EXPECT_TRUE(rig->model->unsaved().waiting());
    EXPECT_TRUE(QFile::exists(copyOf(SessionStore::fileName)));

    // Room again: written into the data folder, and only then the copy goes.
    readOnly.reset();
    rig->clock.advance(UnsavedChanges::kRetryMs);
    EXPECT_EQ(SessionStore(data()).allRecords(), round);
    EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName)));

    // And at a start with room from the first moment.
    sessions = restart();
    EXPECT_EQ(sessions->allRecords(), round);
    EXPECT_FALSE(rig->model->unsaved().waiting());
    rig->model.reset();
}

// What the data folder holds and what was kept aside are merged by the sync
// rules: the later edit of a record or task wins whichever side holds it, and
// what only one side holds stays.
TEST_F(UnsavedChangesTest, TakingBackKeepsBothSidesAndTheNewerEdit)
{
    rig->model.reset();
    auto record = [](const QString &title, int hour, std::optional<QDateTime> edited) {
        SessionRecord r;
        r.id = QUuid::createUuid();
        r.title = title;
        r.start = at(3, hour);
        r.end = r.start.addSecs(1500);
        r.completed = true;
        r.editedAt = edited;
        return r;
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
    EXPECT_EQ(unsaved.takeBack(), (QStringList{SessionStore::fileName, LocalTaskStore::fileName}));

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
    EXPECT_TRUE(unsaved.takeBack().isEmpty());
    EXPECT_FALSE(QFile::exists(copyOf(SessionStore::fileName)));
    const QStringList left = QDir(rig->dirs.stateDir() + QStringLiteral("/unsaved")).entryList(QDir::Files);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("sessions.json.unreadable-"))) << left[0].toStdString();
    EXPECT_TRUE(sessions.allRecords().isEmpty());
}

} // namespace
