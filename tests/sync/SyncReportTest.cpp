/*
 * Checks SyncReport, which turns HTTP replies and transport failures into user-facing messages and
 * records them in a stamped log in the data folder. The most recent message is kept as lastError.
 * The fixture installs a fake clock so the stamps are fixed, clears lastError and creates the data
 * folder before each test. TearDown restores the clock and the language so later tests are
 * unaffected.
 */
#include "sync/SyncReport.h"

#include "core/L.h"
#include "platform/files/AppPaths.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "support/ScopedDirs.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class SyncReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Lang::setForTesting(true);
        Clock::setCurrent(&clock);
        SyncReport::clearLastError();
        AppPaths::ensureDir(dirs.dataDir());
    }
    void TearDown() override
    {
        Clock::setCurrent(nullptr);
        Lang::setForTesting(std::nullopt);
    }
    // Reads the whole log as UTF-8 through DataFile.
    QString log() const { return QString::fromUtf8(DataFile::read(SyncReport::logPath()).bytes); }

    ScopedDirs dirs;
    FakeClock clock{QDateTime(QDate(2025, 12, 8), QTime(9, 5, 7))};
};

} // namespace

// The not-enabled explanation is chosen from the body text whatever the status, as the 500 and 403
// cases show. Status 0 with an empty body means no reply arrived. Other replies fall back to a
// generic message that includes the status, as for 503 and the rate-limited 403.
TEST_F(SyncReportTest, ExplainsHttpReplies)
{
    const QString notEnabled =
        QStringLiteral("Google Cloud のプロジェクトで Drive API "
                       "が有効になっていません。コンソールで有効にしてから、もう一度お試しください。");
    const struct
    {
        int status;
        const char *body;
        QString expected;
    } cases[] = {
        {500, "{\"reason\":\"accessNotConfigured\"}", notEnabled},
        {403, "Google Drive API has not been used in project 1", notEnabled},
        {0, "", QStringLiteral("ネットに繋がりませんでした。")},
        {401, "", QStringLiteral("合鍵が切れています。設定で Google を繋ぎ直してください。")},
        {403, "insufficientPermissions",
         QStringLiteral("控えを置く許しがありません。設定で Google を繋ぎ直してください。")},
        {403, "rateLimitExceeded", QStringLiteral("置けませんでした（403）。")},
        {503, "", QStringLiteral("置けませんでした（503）。")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SyncReport::explain(c.status, QString::fromUtf8(c.body)), c.expected) << c.status << c.body;
}

TEST_F(SyncReportTest, ExplainsTransportFailures)
{
    const struct
    {
        NetFailure failure;
        QString expected;
    } cases[] = {
        {NetFailure::NetworkConnectionLost, QStringLiteral("ネットに繋がりませんでした。")},
        {NetFailure::CannotConnectToHost, QStringLiteral("ネットに繋がりませんでした。")},
        {NetFailure::TimedOut, QStringLiteral("Google からの返事が、時間内に返ってきませんでした。")},
        {NetFailure::SecureConnectionFailed, QStringLiteral("安全な繋がりを作れませんでした。")},
        {NetFailure::BadServerResponse, QStringLiteral("通信でつまずきました（-1011）。")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SyncReport::explain(c.failure), c.expected) << int(c.failure);
    // detail prefixes the failure's numeric code to the text it is given.
    EXPECT_EQ(SyncReport::detail(NetFailure::BadServerResponse, QStringLiteral("bad reply")),
              QStringLiteral("URLError -1011：bad reply"));
}

TEST_F(SyncReportTest, RecordAppendsEntriesAndKeepsWhatWasThere)
{
    // A line written before any record must survive, so record appends rather than rewrites.
    ASSERT_TRUE(DataFile::writeAtomically(SyncReport::logPath(), "earlier\n"));
    SyncReport::record(QStringLiteral("置けませんでした（503）。"), QStringLiteral("作成 503: busy"));
    // The fake clock moves 1000 ms, so the second entry is stamped one second after the first.
    clock.advance(1000);
    SyncReport::record(QStringLiteral("ネットに繋がりませんでした。"));

    EXPECT_EQ(SyncReport::lastError(), QStringLiteral("ネットに繋がりませんでした。"));
    // Each entry is a stamped message line. When a detail is given, it follows on its own line,
    // indented by one ideographic space.
    EXPECT_EQ(log(), QStringLiteral("earlier\n"
                                    "12月8日 9:05:07　置けませんでした（503）。\n"
                                    "　作成 503: busy\n"
                                    "12月8日 9:05:08　ネットに繋がりませんでした。\n"));
}

// Even with the test language switched off, the stamp keeps its Japanese form. The cut counts
// characters, not UTF-16 units. Each two loop steps add an e with a combining accent (two units,
// one character) and a kana (one unit), so 400 characters are 600 units, hence left(600).
TEST_F(SyncReportTest, DetailIsCutTo400CharactersAndTheLogStaysJapaneseStamped)
{
    Lang::setForTesting(false);
    QString detail;
    for (int i = 0; i < 1000; ++i)
        detail += (i % 2) ? QStringLiteral("あ") : QStringLiteral("e\u0301"); // one character, two code units
    SyncReport::record(QStringLiteral("message"), detail);

    const QString text = log();
    ASSERT_TRUE(text.startsWith(QStringLiteral("12月8日 9:05:07　message\n　")));
    const QString written = text.mid(text.indexOf(QStringLiteral("\n　")) + 2);
    EXPECT_EQ(written, detail.left(600) + QStringLiteral("\n"));
}

// Token values after Bearer and in refresh_token are masked before writing; the Bearer keyword
// stays, followed by an ellipsis.
TEST_F(SyncReportTest, NoTokenEverReachesTheLog)
{
    SyncReport::record(QStringLiteral("m"),
                       QStringLiteral("Authorization: Bearer ya29.secret {\"refresh_token\":\"1//secret\"}"));
    EXPECT_FALSE(log().contains(QStringLiteral("secret")));
    EXPECT_TRUE(log().contains(QStringLiteral("Bearer …")));
}

// With the data folder removed, record still sets lastError but does not recreate the folder to
// write the entry.
TEST_F(SyncReportTest, WithoutTheDataFolderTheEntryIsLostButLastErrorIsSet)
{
    QDir(dirs.dataDir()).removeRecursively();
    SyncReport::record(QStringLiteral("lost"), QStringLiteral("detail"));
    EXPECT_EQ(SyncReport::lastError(), QStringLiteral("lost"));
    EXPECT_FALSE(QDir(dirs.dataDir()).exists());
}
