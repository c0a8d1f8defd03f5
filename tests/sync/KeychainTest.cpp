/*
 * Checks Keychain's file-backed secret store inside the temporary folders a ScopedDirs sets up. A
 * first set creates the file owner-only inside an owner-only data folder. Later sets replace or
 * remove a key and narrow a widened mode back. A file that does not read as expected reads as
 * empty and is moved aside under a secrets.json.unreadable- name before the next write. Each test
 * drives Keychain::get, set and filePath, then inspects the results with DataFile and plain stat
 * calls.
 */
#include "sync/Keychain.h"

#include "platform/files/DataFile.h"
#include "support/ScopedDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns only the permission bits, masking away the file-type bits, so a regular file at mode
// 0100600 compares as 0600; a failed stat gives -1, which matches no expected mode.
int modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

QJsonObject fileObject()
{
    // Bytes that do not parse as a JSON object yield an empty QJsonObject, so the equality checks
    // also fail when the file holds other text.
    return QJsonDocument::fromJson(DataFile::read(Keychain::filePath()).bytes).object();
}

QStringList setAsideFiles(const QString &dir)
{
    // Only set-aside copies match this pattern, so a count of one shows the damaged file was kept
    // exactly once rather than overwritten.
    return QDir(dir).entryList({QStringLiteral("secrets.json.unreadable-*")}, QDir::Files);
}

} // namespace

TEST(Keychain, FirstSetCreatesAPrivateFileInAPrivateFolder)
{
    ScopedDirs dirs;
    EXPECT_FALSE(Keychain::get(QStringLiteral("googleRefreshToken")).has_value());

    Keychain::set(QStringLiteral("r1"), QStringLiteral("googleRefreshToken"));

    EXPECT_EQ(Keychain::get(QStringLiteral("googleRefreshToken")), QStringLiteral("r1"));
    EXPECT_EQ(modeOf(Keychain::filePath()), 0600);
    EXPECT_EQ(modeOf(dirs.dataDir()), 0700);
    EXPECT_EQ(fileObject(), QJsonObject({{"googleRefreshToken", "r1"}}));
}

TEST(Keychain, SetReplacesRemovesAndNarrowsAWidenedMode)
{
    ScopedDirs dirs;
    Keychain::set(QStringLiteral("a"), QStringLiteral("googleClientID"));
    Keychain::set(QStringLiteral("b"), QStringLiteral("googleClientID"));
    EXPECT_EQ(fileObject(), QJsonObject({{"googleClientID", "b"}}));

    QFile::setPermissions(Keychain::filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    // Passing nullopt removes the key; with none left the file still exists and holds an empty
    // object, and the widened 0644 mode is back to 0600.
    Keychain::set(std::nullopt, QStringLiteral("googleClientID"));
    EXPECT_EQ(DataFile::read(Keychain::filePath()).bytes, QByteArray("{}"));
    EXPECT_EQ(modeOf(Keychain::filePath()), 0600);
}

TEST(Keychain, DamagedFileReadsEmptyAndIsKeptAsideBeforeAWrite)
{
    // The first text is valid JSON whose second key holds a proper string, yet the whole file
    // reads as empty, not just the wrongly typed value.
    const QByteArray damaged[] = {"{\"googleRefreshToken\": 5, \"googleClientID\": \"x\"}", "not json", "[\"a\"]"};
    for (const QByteArray &bytes : damaged) {
        SCOPED_TRACE(bytes.constData());
        ScopedDirs dirs;
        ASSERT_TRUE(DataFile::writeAtomically(Keychain::filePath(), bytes, true));

        EXPECT_FALSE(Keychain::get(QStringLiteral("googleClientID")).has_value());
        Keychain::set(QStringLiteral("id"), QStringLiteral("googleClientID"));

        EXPECT_EQ(fileObject(), QJsonObject({{"googleClientID", "id"}}));
        const QStringList aside = setAsideFiles(dirs.dataDir());
        ASSERT_EQ(aside.size(), 1);
        // The kept copy holds the damaged bytes unchanged.
        EXPECT_EQ(DataFile::read(dirs.dataDir() + QStringLiteral("/") + aside.first()).bytes, bytes);
    }
}

TEST(Keychain, UnreadableFileIsNeverOverwritten)
{
    // The superuser ignores the cleared permission bits, so the unreadable case cannot arise and
    // the test is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    ScopedDirs dirs;
    Keychain::set(QStringLiteral("r1"), QStringLiteral("googleRefreshToken"));
    // Empty permissions leave mode 000, so the owner cannot read the file.
    QFile::setPermissions(Keychain::filePath(), QFileDevice::Permissions());

    EXPECT_FALSE(Keychain::get(QStringLiteral("googleRefreshToken")).has_value());
    Keychain::set(QStringLiteral("id"), QStringLiteral("googleClientID"));

    const QStringList aside = setAsideFiles(dirs.dataDir());
    ASSERT_EQ(aside.size(), 1);
    const QString kept = dirs.dataDir() + QStringLiteral("/") + aside.first();
    // The set-aside copy must be made readable again before its bytes can be compared; the
    // expected text also shows that set writes compact JSON.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(DataFile::read(kept).bytes, QByteArray("{\"googleRefreshToken\":\"r1\"}"));
    EXPECT_EQ(fileObject(), QJsonObject({{"googleClientID", "id"}}));
}

TEST(Keychain, TemporaryFilesOfAKilledSaveGoAtTheFirstReading)
{
    ScopedDirs dirs;
    ASSERT_TRUE(DataFile::writeAtomically(Keychain::filePath(), "{\"googleRefreshToken\":\"r1\"}", true));
    // A truncated file named as secrets.json plus a random suffix, as an interrupted atomic save
    // would leave.
    ASSERT_TRUE(DataFile::writeAtomically(Keychain::filePath() + QStringLiteral(".pQ7xZ2"), "{\"googleRef", true));

    EXPECT_EQ(Keychain::get(QStringLiteral("googleRefreshToken")), QStringLiteral("r1"));
    // After one get, only the real file remains in the data folder.
    EXPECT_EQ(QDir(dirs.dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("secrets.json")});
}
