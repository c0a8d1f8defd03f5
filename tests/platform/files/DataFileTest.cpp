// Atomic writes when the file system refuses them, the leftovers of saves
// killed mid-write, and reads of whatever stands at a data file's name.
#include "platform/files/DataFile.h"
#include "support/ScopedTmpfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TEST(DataFileWrites, AFullDiskLeavesTheOldFileWholeAndSaysSo)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/small");
    ScopedTmpfs disk(folder, 256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();

    const QString path = folder + QStringLiteral("/tasks.json");
    const QByteArray old(6 * 1024, 'o');
    ASSERT_TRUE(DataFile::writeAtomically(path, old));
    disk.fill();

    struct Case
    {
        const char *name;
        qsizetype size;
    };
    // Small content used to sit in the write buffer until commit, where its
    // failed flush went unseen; large content fails while it is written.
    const Case cases[] = {{"one byte", 1}, {"smaller than the buffer", 2000}, {"larger than the buffer", 64 * 1024}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(DataFile::writeAtomically(path, QByteArray(c.size, 'n'), false, &error));
        EXPECT_EQ(error.toStdString(), "No space left on device");
        EXPECT_EQ(DataFile::read(path).bytes, old);
        EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("filler"), QStringLiteral("tasks.json")}))
            << "no temporary file stays behind";
    }

    // Room for part of it: the write stops short, and the next attempt at the
    // rest says why.
    {
        QFile filler(folder + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.resize(filler.size() - 32 * 1024));
        QString error;
        EXPECT_FALSE(DataFile::writeAtomically(path, QByteArray(128 * 1024, 'n'), false, &error));
        EXPECT_EQ(error.toStdString(), "No space left on device");
        EXPECT_EQ(DataFile::read(path).bytes, old);
        EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("filler"), QStringLiteral("tasks.json")}));
    }

    QFile::remove(folder + QStringLiteral("/filler"));
    EXPECT_TRUE(DataFile::writeAtomically(path, "new"));
    EXPECT_EQ(DataFile::read(path).bytes, QByteArray("new"));
}

TEST(DataFileWrites, OnlyTheTemporaryFilesOfThatFileAreRemoved)
{
    QTemporaryDir root;
    const QString path = root.path() + QStringLiteral("/sessions.json");
    const QStringList kept = {
        QStringLiteral("sessions.json"),         QStringLiteral("sessions.json.unreadable-20250304-090000"),
        QStringLiteral("sessions.json.abc12"),   // five characters
        QStringLiteral("sessions.json.abc1234"), // seven
        QStringLiteral("sessions.json.abc-12"),  // not a letter or digit
        QStringLiteral("tasks.json.Ab3dE9"),     // another file's
        QStringLiteral("Sessions.json.Ab3dE9"),  // another file's, by case
    };
    const QStringList leftovers = {QStringLiteral("sessions.json.Ab3dE9"), QStringLiteral("sessions.json.000000")};
    for (const QString &name : kept + leftovers) {
        QFile f(root.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    EXPECT_EQ(DataFile::removeLeftovers(path), 2);
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(entries(root.path()), expected);
    EXPECT_EQ(DataFile::removeLeftovers(path), 0);
}

// Whatever a machine holds at a data file's name, a read ends at once: a
// pipe is not waited on, a device is not read forever, a file beyond the
// limit is not read at all. A link to a plain file reads through it; a link
// pointing nowhere is there (not a file never written) but is not read.
TEST(DataFileReads, WhatIsNotAPlainFileIsRefusedWithoutWaiting)
{
    QTemporaryDir root;
    const QString at = root.path() + QStringLiteral("/sessions.json");
    const QByteArray atNative = QFile::encodeName(at);
    const auto plain = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    struct Case
    {
        const char *name;
        std::function<void()> make;
        DataFile::ReadStatus status;
        DataFile::Refusal refusal;
    };
    const QString target = root.path() + QStringLiteral("/elsewhere.json");
    const Case cases[] = {
        {"nothing", [] {}, DataFile::ReadStatus::Missing, DataFile::Refusal::none},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(atNative.constData(), 0600), 0); }, DataFile::ReadStatus::Unreadable,
         DataFile::Refusal::notAFile},
        {"a link to a device that never ends", [&] { QFile::link(QStringLiteral("/dev/zero"), at); },
         DataFile::ReadStatus::Unreadable, DataFile::Refusal::notAFile},
        {"a folder", [&] { QDir().mkpath(at); }, DataFile::ReadStatus::Unreadable, DataFile::Refusal::notAFile},
        {"a link pointing nowhere", [&] { QFile::link(root.path() + QStringLiteral("/gone.json"), at); },
         DataFile::ReadStatus::Unreadable, DataFile::Refusal::failed},
        {"a link to a plain file", [&] { plain(target, "[]"), QFile::link(target, at); }, DataFile::ReadStatus::Ok,
         DataFile::Refusal::none},
        {"a file at the limit", [&] { plain(at, QByteArray(16, ' ')); }, DataFile::ReadStatus::Ok,
         DataFile::Refusal::none},
        {"a file beyond the limit", [&] { plain(at, QByteArray(17, ' ')); }, DataFile::ReadStatus::Unreadable,
         DataFile::Refusal::tooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(atNative.constData());
        ::rmdir(atNative.constData());
        c.make();
        // Should the read wait on the pipe after all, a writer comes and goes
        // after a while so that the test ends and says so.
        std::atomic<bool> done = false;
        std::atomic<bool> released = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!done) {
                released = true;
                const int fd = ::open(atNative.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        const DataFile::ReadResult read = DataFile::read(at, 16);
        done = true;
        watchdog.join();
        EXPECT_FALSE(released) << "the read waited for a writer";
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.refusal, c.refusal);
        if (c.status != DataFile::ReadStatus::Ok) {
            EXPECT_TRUE(read.bytes.isEmpty());
        }
    }
}
