// A folder of the program's own meets what a user's machine may hold there:
// links (to files elsewhere, to devices, to the data folder), pipes, folders,
// files with a second name, files over the bound, and files swapped after
// they were read. Nothing outside the folder is opened, moved or removed.
#include "platform/files/OwnFolder.h"
#include "support/FileEvents.h"
#include "support/FilesOnDisk.h"
#include "support/ScopedBindMount.h"
#include "support/ScopedOverlay.h"
#include "support/TwoPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FilesOnDisk::contents;
using FilesOnDisk::link;
using FilesOnDisk::write;

struct OwnFolderTest : ::testing::Test
{
    QTemporaryDir root;
    QString own() const { return root.path() + QStringLiteral("/own"); }
    QString elsewhere() const { return root.path() + QStringLiteral("/elsewhere"); }

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(own()));
        ASSERT_TRUE(QDir().mkpath(elsewhere()));
    }
};

TEST_F(OwnFolderTest, ReadsOnlyRegularFilesWithOneNameUpToTheBound)
{
    constexpr qint64 kLimit = 1000;
    const QString outside = elsewhere() + QStringLiteral("/secret");
    write(outside, "never to be read");
    struct Case
    {
        const char *name;
        std::function<void(OwnFolderTest &, const QString &at)> make;
        OwnFolder::ReadStatus status;
    };
    const Case cases[] = {
        {"nothing", [](OwnFolderTest &, const QString &) {}, OwnFolder::ReadStatus::missing},
        {"an empty file", [](OwnFolderTest &, const QString &at) { write(at, ""); }, OwnFolder::ReadStatus::ok},
        {"a file one byte under the bound",
         [](OwnFolderTest &, const QString &at) { write(at, QByteArray(kLimit - 1, 'x')); }, OwnFolder::ReadStatus::ok},
        {"a file at the bound", [](OwnFolderTest &, const QString &at) { write(at, QByteArray(kLimit, 'x')); },
         OwnFolder::ReadStatus::ok},
        {"a file one byte over the bound",
         [](OwnFolderTest &, const QString &at) { write(at, QByteArray(kLimit + 1, 'x')); },
         OwnFolder::ReadStatus::tooLarge},
        {"a link to a file elsewhere", [outside](OwnFolderTest &, const QString &at) { link(outside, at); },
         OwnFolder::ReadStatus::link},
        {"a link to a device that never ends",
         [](OwnFolderTest &, const QString &at) { link(QStringLiteral("/dev/zero"), at); },
         OwnFolder::ReadStatus::link},
        {"a link to nowhere",
         [](OwnFolderTest &t, const QString &at) { link(t.elsewhere() + QStringLiteral("/gone"), at); },
         OwnFolder::ReadStatus::link},
        {"a named pipe nobody writes to",
         [](OwnFolderTest &, const QString &at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); },
         OwnFolder::ReadStatus::notAFile},
        {"a folder", [](OwnFolderTest &, const QString &at) { ASSERT_TRUE(QDir().mkpath(at)); },
         OwnFolder::ReadStatus::notAFile},
        {"a file with a second name elsewhere",
         [outside](OwnFolderTest &, const QString &at) {
             ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(at).constData()), 0);
         },
         OwnFolder::ReadStatus::manyNames},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("copy%1.json").arg(n++);
        c.make(*this, QDir(own()).filePath(name));
        FileEvents opened(outside, IN_OPEN | IN_ACCESS);
        const OwnFolder folder(own(), {elsewhere() + QStringLiteral("/data")});
        ASSERT_TRUE(folder.isOpen());
        const OwnFolder::ReadResult read = folder.read(name, kLimit);
        EXPECT_EQ(read.status, c.status);
        if (read.status == OwnFolder::ReadStatus::ok)
            EXPECT_EQ(read.bytes, contents(QDir(own()).filePath(name)));
        else
            EXPECT_TRUE(read.bytes.isEmpty());
        ASSERT_TRUE(opened.isWatching());
        EXPECT_EQ(opened.take(), 0) << "the file elsewhere was opened";
    }
    EXPECT_EQ(contents(outside), QByteArray("never to be read"));
}

TEST_F(OwnFolderTest, AFolderThatIsALinkOrMeetsTheDataFolderIsNotUsed)
{
    const QString data = root.path() + QStringLiteral("/share/Quillmere");
    ASSERT_TRUE(QDir().mkpath(data));
    struct Case
    {
        const char *name;
        std::function<QString(OwnFolderTest &)> make; // gives the folder's path
        OwnFolder::Refusal refusal;
    };
    const Case cases[] = {
        {"a folder of its own", [](OwnFolderTest &t) { return t.own(); }, OwnFolder::Refusal::none},
        {"a folder whose name begins like the data folder's",
         [data](OwnFolderTest &) {
             QDir().mkpath(data + QStringLiteral("-unsaved"));
             return data + QStringLiteral("-unsaved");
         },
         OwnFolder::Refusal::none},
        {"a folder under a parent that is a link elsewhere",
         [](OwnFolderTest &t) {
             QDir().mkpath(t.elsewhere() + QStringLiteral("/state/unsaved"));
             link(t.elsewhere() + QStringLiteral("/state"), t.root.path() + QStringLiteral("/state-link"));
             return t.root.path() + QStringLiteral("/state-link/unsaved");
         },
         OwnFolder::Refusal::none},
        {"nothing", [](OwnFolderTest &t) { return t.root.path() + QStringLiteral("/none"); },
         OwnFolder::Refusal::missing},
        {"a file",
         [](OwnFolderTest &t) {
             write(t.root.path() + QStringLiteral("/file"), "x");
             return t.root.path() + QStringLiteral("/file");
         },
         OwnFolder::Refusal::notAFolder},
        {"a link to another folder",
         [](OwnFolderTest &t) {
             link(t.elsewhere(), t.root.path() + QStringLiteral("/to-elsewhere"));
             return t.root.path() + QStringLiteral("/to-elsewhere");
         },
         OwnFolder::Refusal::link},
        {"a link to the data folder",
         [data](OwnFolderTest &t) {
             link(data, t.root.path() + QStringLiteral("/to-data"));
             return t.root.path() + QStringLiteral("/to-data");
         },
         OwnFolder::Refusal::link},
        {"the data folder itself", [data](OwnFolderTest &) { return data; }, OwnFolder::Refusal::overlaps},
        {"the data folder by another way", [data](OwnFolderTest &) { return data + QStringLiteral("/../Quillmere/."); },
         OwnFolder::Refusal::overlaps},
        {"a folder in the data folder",
         [data](OwnFolderTest &) {
             QDir().mkpath(data + QStringLiteral("/unsaved"));
             return data + QStringLiteral("/unsaved");
         },
         OwnFolder::Refusal::overlaps},
        {"a folder that holds the data folder", [data](OwnFolderTest &) { return QFileInfo(data).absolutePath(); },
         OwnFolder::Refusal::overlaps},
        {"a folder reached through a parent that links into the data folder",
         [data](OwnFolderTest &t) {
             QDir().mkpath(data + QStringLiteral("/Quillmere/unsaved"));
             link(data, t.root.path() + QStringLiteral("/state"));
             return t.root.path() + QStringLiteral("/state/Quillmere/unsaved");
         },
         OwnFolder::Refusal::overlaps},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make(*this);
        const OwnFolder folder(path, {data});
        EXPECT_EQ(folder.refusal(), c.refusal);
        EXPECT_EQ(folder.isOpen(), c.refusal == OwnFolder::Refusal::none);
    }
    // A data folder not made yet still counts where it would be.
    EXPECT_TRUE(OwnFolder::overlaps(own(), {own() + QStringLiteral("/later/data")}));
    EXPECT_FALSE(OwnFolder::overlaps(own(), {elsewhere() + QStringLiteral("/later/data")}));
}

// One folder reached by two paths is one folder: the data folder by a
// second path that resolves otherwise (here through a tree deeper than a
// path the C library resolves, as a bind mount makes it without mounting)
// is refused, as is a folder that holds it or lies in it that way.
TEST_F(OwnFolderTest, TheDataFolderByASecondPathIsNotUsed)
{
    const TwoPaths same(root.path(), QStringLiteral("Quillmere"));
    ASSERT_TRUE(same.error().isEmpty()) << same.error().toStdString();
    ASSERT_TRUE(QDir().mkpath(same.first() + QStringLiteral("/inner/unsaved")));
    ASSERT_TRUE(QDir().mkpath(elsewhere() + QStringLiteral("/unsaved")));
    struct Case
    {
        const char *name;
        QString folder;
        QString data;
        OwnFolder::Refusal refusal;
    };
    const Case cases[] = {
        {"the data folder by the other path", same.first(), same.second(), OwnFolder::Refusal::overlaps},
        {"a folder in the data folder by the other path", same.first() + QStringLiteral("/inner/unsaved"),
         same.second(), OwnFolder::Refusal::overlaps},
        {"a folder holding the data folder by the other path", same.first(), same.second() + QStringLiteral("/inner"),
         OwnFolder::Refusal::overlaps},
        {"a folder holding where the data folder would be made", same.first(),
         same.second() + QStringLiteral("/later/data"), OwnFolder::Refusal::overlaps},
        {"a folder apart from it", elsewhere() + QStringLiteral("/unsaved"), same.second(), OwnFolder::Refusal::none},
        {"the folder apart from a data folder elsewhere", same.first() + QStringLiteral("/inner/unsaved"), elsewhere(),
         OwnFolder::Refusal::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OwnFolder(c.folder, {c.data}).refusal(), c.refusal);
        EXPECT_EQ(OwnFolder::overlaps(c.folder, {c.data}), c.refusal == OwnFolder::Refusal::overlaps);
    }
}

// What `mount --bind` makes: the data folder, a folder in it or a folder
// holding it, mounted where the program keeps its own files. The mount
// shows the same folder (or one in it) under another name and on no path
// of the data folder's: known by what it is, it is refused all the same.
TEST_F(OwnFolderTest, TheDataFolderMountedInItsPlaceIsNotUsed)
{
    const QString data = root.path() + QStringLiteral("/share/Quillmere");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/calendars")));
    write(data + QStringLiteral("/sessions.json"), "[]\n");
    struct Case
    {
        const char *name;
        QString mounted;
        OwnFolder::Refusal refusal;
    };
    const Case cases[] = {
        {"the data folder", data, OwnFolder::Refusal::overlaps},
        {"a folder in the data folder", data + QStringLiteral("/calendars"), OwnFolder::Refusal::overlaps},
        {"the folder holding the data folder", root.path() + QStringLiteral("/share"), OwnFolder::Refusal::overlaps},
        {"a folder apart from it", elsewhere(), OwnFolder::Refusal::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedBindMount mount(c.mounted, own());
        if (!mount.mounted())
            GTEST_SKIP() << mount.why().toStdString();
        const OwnFolder folder(own(), {data});
        EXPECT_EQ(folder.refusal(), c.refusal);
        if (folder.isOpen()) {
            EXPECT_FALSE(folder.holds(QStringLiteral("sessions.json")));
        }
    }
    // A data file mounted over a copy's name is no file of the folder's own.
    write(own() + QStringLiteral("/sessions.json"), "");
    const QString file = own() + QStringLiteral("/sessions.json");
    {
        const ScopedBindMount mount(data + QStringLiteral("/sessions.json"), file);
        if (!mount.mounted())
            GTEST_SKIP() << mount.why().toStdString();
        const OwnFolder folder(own(), {data});
        ASSERT_TRUE(folder.isOpen());
        const OwnFolder::ReadResult read = folder.read(QStringLiteral("sessions.json"), 100);
        EXPECT_EQ(read.status, OwnFolder::ReadStatus::manyNames);
        EXPECT_NE(folder.removeIfSame(QStringLiteral("sessions.json"), read.id), OwnFolder::Removal::removed);
        QString aside;
        EXPECT_NE(folder.setAsideIfSame(QStringLiteral("sessions.json"), read.id, QDateTime::currentDateTime(), &aside),
                  OwnFolder::Act::done);
    }
    EXPECT_EQ(contents(data + QStringLiteral("/sessions.json")), QByteArray("[]\n"));
}

// An overlay cannot be told apart from the folders it shows (its files have
// identities of its own): whichever layer the data folder is, the folder
// opens but is not shown apart, so nothing in it is moved or removed, not
// even to make room for a copy where a data file with a second name (a
// backup's hard link) shows, and nothing is made anywhere to find out.
TEST_F(OwnFolderTest, AnOverlayOfTheDataFolderIsNeverShownApart)
{
    const QString data = root.path() + QStringLiteral("/data");
    write(data + QStringLiteral("/sessions.json"), "[]\n");
    write(data + QStringLiteral("/tasks.json"), "[]\n");
    ASSERT_EQ(::link(QFile::encodeName(data + QStringLiteral("/tasks.json")).constData(),
                     QFile::encodeName(elsewhere() + QStringLiteral("/tasks-backup.json")).constData()),
              0);
    const QStringList dataFiles{QStringLiteral("sessions.json"), QStringLiteral("tasks.json")};
    for (const bool dataAbove : {true, false}) {
        SCOPED_TRACE(dataAbove ? "the data folder as the upper layer" : "the data folder as the lower layer");
        const QString layer = dataAbove ? QStringLiteral("upper") : QStringLiteral("lower");
        const QString other = root.path() + QStringLiteral("/other-") + layer;
        const QString work = root.path() + QStringLiteral("/work-") + layer;
        const ScopedOverlay overlay(dataAbove ? other : data, dataAbove ? data : other, work, own());
        if (!overlay.mounted())
            GTEST_SKIP() << overlay.why().toStdString();
        const OwnFolder folder(own(), {data});
        EXPECT_TRUE(folder.isOpen());
        EXPECT_FALSE(folder.isApart());
        const OwnFolder::ReadResult read = folder.read(QStringLiteral("sessions.json"), 1024);
        EXPECT_EQ(folder.removeIfSame(QStringLiteral("sessions.json"), read.id), OwnFolder::Removal::notShownApart);
        // The file with a second name is not moved aside for a copy: a
        // kill before the copy took the name would leave the data folder
        // without it.
        QString error;
        EXPECT_FALSE(folder.writeAtomically(QStringLiteral("tasks.json"), "[1]\n", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System), dataFiles);
        EXPECT_EQ(contents(data + QStringLiteral("/sessions.json")), QByteArray("[]\n"));
        EXPECT_EQ(contents(data + QStringLiteral("/tasks.json")), QByteArray("[]\n"));
    }
    // Two folders of one disk are shown apart.
    EXPECT_TRUE(OwnFolder(own(), {data}).isApart());
}

// A copy that is the data file by a route no identity tells (here the data
// folder itself, with nothing to stay apart from): moving it takes the data
// file away, so it is moved back and stays, byte for byte. A copy apart from
// its data file goes.
TEST_F(OwnFolderTest, ACopyThatIsTheDataFileByAnotherRouteIsNotRemoved)
{
    const OwnFolder folder(own(), {});
    ASSERT_TRUE(folder.isOpen());
    const QString copy = QDir(own()).filePath(QStringLiteral("sessions.json"));
    const QString apart = elsewhere() + QStringLiteral("/sessions.json");
    write(apart, "[1]");
    struct Case
    {
        const char *name;
        QString mustStay;
        OwnFolder::Removal result;
    };
    const Case cases[] = {
        {"the data file itself", copy, OwnFolder::Removal::mustStay},
        {"a data file elsewhere", apart, OwnFolder::Removal::removed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(copy, "[2]");
        const OwnFolder::FileId id = folder.read(QStringLiteral("sessions.json"), 100).id;
        EXPECT_EQ(folder.removeIfSame(QStringLiteral("sessions.json"), id, c.mustStay), c.result);
        EXPECT_EQ(contents(copy), c.result != OwnFolder::Removal::removed ? QByteArray("[2]") : QByteArray());
        EXPECT_EQ(QDir(own()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  c.result != OwnFolder::Removal::removed ? 1 : 0);
        EXPECT_EQ(contents(apart), QByteArray("[1]"));
    }
}

TEST_F(OwnFolderTest, RemovesOnlyTheFileItReadAndMovesOrReplacesNothingElse)
{
    const OwnFolder folder(own(), {});
    ASSERT_TRUE(folder.isOpen());
    const QString copy = QDir(own()).filePath(QStringLiteral("sessions.json"));

    // Read, then put in its place by another file: that one is not removed.
    write(copy, "first");
    const OwnFolder::FileId first = folder.read(QStringLiteral("sessions.json"), 100).id;
    ASSERT_TRUE(QFile::remove(copy));
    write(copy + QStringLiteral(".new"), "second");
    ASSERT_TRUE(QFile::rename(copy + QStringLiteral(".new"), copy));
    EXPECT_EQ(folder.removeIfSame(QStringLiteral("sessions.json"), first), OwnFolder::Removal::changed);
    EXPECT_EQ(contents(copy), QByteArray("second"));
    const OwnFolder::FileId second = folder.read(QStringLiteral("sessions.json"), 100).id;
    EXPECT_EQ(folder.removeIfSame(QStringLiteral("sessions.json"), second), OwnFolder::Removal::removed);
    EXPECT_FALSE(QFile::exists(copy));

    // Set aside twice in the same second: the second never replaces the first.
    write(copy, "one");
    const QString one = folder.setAside(QStringLiteral("sessions.json"));
    write(copy, "two");
    const QString two = folder.setAside(QStringLiteral("sessions.json"));
    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    EXPECT_NE(one, two);
    EXPECT_EQ(contents(one), QByteArray("one"));
    EXPECT_EQ(contents(two), QByteArray("two"));

    // Written over a link to a file elsewhere: the link moves aside, the file
    // it points at stays as it was, and the name holds a file of its own.
    const QString outside = elsewhere() + QStringLiteral("/tasks.json");
    write(outside, "theirs");
    link(outside, QDir(own()).filePath(QStringLiteral("tasks.json")));
    QString error;
    EXPECT_TRUE(folder.writeAtomically(QStringLiteral("tasks.json"), "ours", &error)) << error.toStdString();
    EXPECT_EQ(contents(outside), QByteArray("theirs"));
    const QFileInfo written(QDir(own()).filePath(QStringLiteral("tasks.json")));
    EXPECT_FALSE(written.isSymLink());
    EXPECT_EQ(contents(written.filePath()), QByteArray("ours"));
    EXPECT_EQ(QDir(own()).entryList({QStringLiteral("tasks.json.unreadable-*")}, QDir::Files | QDir::System).size(), 1);
}

} // namespace
