/*
 * Runs whole syncs of SyncService through DriveBundleStore. The first cases use a local HTTP
 * server that answers set paths of the Drive API; the later ones use a stateful fake Drive that
 * pages its listing. Each sync is started with a done callback, and run spins until that callback
 * has set a result. The cases then check the stores, the peers named and the requests the server
 * saw. bundleFrom builds the encoded bundle a peer device would have uploaded, always saved at
 * at(0).
 */
#include "SyncFixtures.h"
#include "support/SignedInDrive.h"
#include "core/AppSettings.h"
#include "core/L.h"
#include "platform/files/AppPaths.h"
#include "platform/time/Clock.h"
#include "platform/net/Http.h"
#include "platform/files/Preferences.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "support/BadRecords.h"
#include "support/FakeHttpServer.h"
#include "support/ScopedDirs.h"
#include "sync/DriveBundleStore.h"
#include "sync/DriveSyncStore.h"
#include "sync/GoogleAuth.h"
#include "sync/Keychain.h"
#include "sync/SyncReport.h"
#include "sync/SyncService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace SyncFixtures;

namespace {

// The listing path. Single files are reached under it by id, and uploads use the /upload form of
// it.
const QString kList = QStringLiteral("/drive/v3/files");

QByteArray bundleFrom(const QString &device, const QList<SessionRecord> &records)
{
    SyncBundle b;
    b.device = device;
    b.savedAt = at(0);
    b.records = records;
    return *b.encode();
}

} // namespace

// A whole sync through the Drive store against a local server.
class DriveBundleStoreTest : public SignedInDrive
{
protected:
    Preferences prefs{QStringLiteral("drive-bundle-test")};
};

TEST_F(DriveBundleStoreTest, AnUnreadableCopyIsNeitherOverwrittenNorDeleted)
{
    AppSettings settings(prefs);
    SessionStore sessions(dirs.dataDir());
    LocalTaskStore tasks(dirs.dataDir());
    SyncService service(sessions, tasks, settings);

    QJsonArray files;
    for (const char *id : {"A", "B", "C"})
        files.append(QJsonObject{{"id", id}, {"createdTime", "2025-01-01T00:00:00Z"}});
    server.answer("GET", kList, 200, QJsonDocument(QJsonObject{{"files", files}}).toJson());
    // Copy A holds only a device name and is the unreadable one of the three.
    server.answer("GET", kList + QStringLiteral("/A"), 200, "{\"device\":\"Gamma\"}");
    server.answer("GET", kList + QStringLiteral("/B"), 200, bundleFrom(QStringLiteral("Beta"), {record(1, 0)}));
    server.answer("GET", kList + QStringLiteral("/C"), 200, bundleFrom(QStringLiteral("Alpha"), {record(2, 5)}));
    // Only B is given an answer to a PATCH and only C to a DELETE, which matches the rewrite and
    // delete checked below.
    server.answer("PATCH", QStringLiteral("/upload/drive/v3/files/B"), 200, "{}");
    server.answer("DELETE", kList + QStringLiteral("/C"), 204, "");

    std::optional<bool> result;
    service.sync(std::make_shared<DriveBundleStore>(*drive), [&](bool ok) { result = ok; });
    run([&] { return result.has_value(); });

    EXPECT_EQ(result, true) << service.resultMessage().toStdString();
    EXPECT_EQ(sessions.allRecords().size(), 2);
    // Alpha is the device in C and Beta the device in B; A adds no peer.
    EXPECT_EQ(service.lastPeers(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // The oldest merged copy is rewritten, the other merged one deleted, the
    // unreadable one left alone.
    ASSERT_EQ(server.requests("PATCH", QStringLiteral("/upload/drive/v3/files/B")).size(), 1);
    EXPECT_EQ(SyncBundle::decode(server.requests("PATCH", QStringLiteral("/upload/drive/v3/files/B"))[0].body).records,
              sessions.allRecords());
    EXPECT_EQ(server.requests("DELETE", kList + QStringLiteral("/C")).size(), 1);
    // Any request to A other than a GET fails the case, whatever its method.
    for (const FakeHttpServer::Request &r : server.requests())
        EXPECT_FALSE(r.path.endsWith(QStringLiteral("/A")) && r.method != "GET") << r.target.toStdString();
}

TEST_F(DriveBundleStoreTest, AFailedListingFailsTheSyncWithTheStoresText)
{
    AppSettings settings(prefs);
    SessionStore sessions(dirs.dataDir());
    LocalTaskStore tasks(dirs.dataDir());
    SyncService service(sessions, tasks, settings);
    // The listing is refused with 401, which the service reports with the store's text for an
    // expired key.
    server.answer("GET", kList, 401, "{}");

    std::optional<bool> result;
    service.sync(std::make_shared<DriveBundleStore>(*drive), [&](bool ok) { result = ok; });
    run([&] { return result.has_value(); });

    EXPECT_EQ(result, false);
    EXPECT_EQ(service.resultMessage(), QStringLiteral("合鍵が切れています。設定で Google を繋ぎ直してください。"));
    // Nothing is uploaded, neither as a rewrite nor as a new file.
    EXPECT_TRUE(server.requests("PATCH", QStringLiteral("/upload/drive/v3/files")).isEmpty());
    EXPECT_TRUE(server.requests("POST", QStringLiteral("/upload/drive/v3/files")).isEmpty());
}

// Whole syncs against the stateful fake Drive, which pages its list three
// files at a time.
class DriveBundleOnFakeDrive : public SignedInFakeDrive
{
protected:
    Preferences prefs{QStringLiteral("drive-bundle-fake-test")};
    AppSettings settings{prefs};
    SessionStore sessions{dirs.dataDir()};
    LocalTaskStore tasks{dirs.dataDir()};
    // Members are built in declaration order, so the stores and settings above exist before the
    // service that takes them.
    SyncService service{sessions, tasks, settings};

    bool sync()
    {
        std::optional<bool> result;
        service.sync(std::make_shared<DriveBundleStore>(*drive), [&](bool ok) { result = ok; });
        run([&] { return result.has_value(); });
        // A run that returns without the callback having set a result counts as a failed sync.
        return result.value_or(false);
    }
};

TEST_F(DriveBundleOnFakeDrive, TwelveCopiesAreAllMergedIntoOne)
{
    QStringList devices;
    // With pages of three, twelve copies take four pages, so all twelve are merged only if the
    // listing follows every page.
    for (uint i = 1; i <= 12; ++i) {
        // Two-digit numbers keep "Device 10" after "Device 09" when the names are compared as
        // text, matching the order checked below.
        devices << QStringLiteral("Device %1").arg(i, 2, 10, QLatin1Char('0'));
        server.add(bundleFrom(devices.last(), {record(i, int(i) * 30)}));
    }

    EXPECT_TRUE(sync()) << service.resultMessage().toStdString();
    EXPECT_EQ(sessions.allRecords().size(), 12);
    EXPECT_EQ(service.lastPeers(), devices);
    // The twelve copies end as one file, the others having been deleted.
    ASSERT_EQ(server.files().size(), 1);
    EXPECT_EQ(SyncBundle::decode(server.files()[0].bytes).records, sessions.allRecords());

    // The next sync reads the one copy left.
    server.clear();
    server.add(bundleFrom(QStringLiteral("Device 13"), {record(13, 600)}));
    EXPECT_TRUE(sync());
    EXPECT_EQ(sessions.allRecords().size(), 13);
}

TEST_F(DriveBundleOnFakeDrive, AnIncompleteSearchMergesAndCreatesNothing)
{
    sessions.append(record(1, 0));
    for (uint i = 2; i <= 5; ++i)
        server.add(bundleFrom(QStringLiteral("Other"), {record(i, int(i) * 30)}));
    // The live files are captured before the search is made incomplete, so the comparison below
    // covers every byte.
    const QList<QByteArray> before = server.live();
    server.setIncompleteSearch(true);

    EXPECT_FALSE(sync());
    EXPECT_EQ(sessions.allRecords(), QList<SessionRecord>{record(1, 0)});
    EXPECT_EQ(server.live(), before);
    // Every request the server saw was a GET or a token request, so nothing was written, created
    // or deleted.
    for (const FakeDrive::Seen &s : server.seen())
        EXPECT_TRUE(s.method == "GET" || s.path == QStringLiteral("/token")) << s.method.constData();
}

// A shared copy holding one bad round of each kind among 40,000 good ones:
// the sync merges every good round, keeps each bad one in sessions.json and
// in the bundle it uploads, and the next sync, over that bundle, completes
// the same way.
TEST_F(DriveBundleOnFakeDrive, EachBadRoundOfASharedCopyCostsOnlyItself)
{
    Lang::setForTesting(false);
    const QList<SessionRecord> good = BadRecords::goodRounds(40000);
    const QList<BadRecords::Kind> bad = BadRecords::rounds();
    server.add(BadRecords::bundleText(QStringLiteral("Other"), good, bad));

    // The second round syncs over the bundle that the first round uploaded.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(sync()) << service.resultMessage().toStdString();
        EXPECT_EQ(sessions.allRecords(), good);
        ASSERT_NO_FATAL_FAILURE(BadRecords::expectKept(sessions.unreadRecords(), bad));
        ASSERT_EQ(server.files().size(), 1);
        const SyncBundle uploaded = SyncBundle::decode(server.files()[0].bytes);
        EXPECT_EQ(uploaded.records, good);
        EXPECT_EQ(BadRecords::jsonOf(uploaded.unreadRecords), BadRecords::jsonOf(bad));
    }

    sessions.append(record(1, 0));
    // A fresh store over the same folder, after the append, shows the bad entries still in
    // sessions.json.
    const SessionStore again(dirs.dataDir());
    EXPECT_EQ(again.allRecords().size(), good.size() + 1);
    EXPECT_EQ(BadRecords::jsonOf(again.unreadRecords()), BadRecords::jsonOf(bad));
}
