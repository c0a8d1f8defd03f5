/*
 * Tests the settings view's across-devices section with Google's sign-in, token, revocation and
 * Drive endpoints all pointed at a local fake server, and with the sync service given an in-memory
 * store. SetUp rewires the rig before anything is built, so any keychain preparation such as
 * storeClient must run before buildWithBrowser. buildWithBrowser builds the model, swaps the
 * browser for a recorder of the sign-in URL, waits for the launch sync and only then builds the
 * view. comeBack plays the browser's return from that recorded URL, and tests then wait on the
 * auth and sync services with spinUntil.
 */
#include "views/settings/SettingsFixture.h"

#include "core/AppSettings.h"
#include "support/FakeDrive.h"
#include "support/FakeHttpServer.h"
#include "support/MemorySyncStore.h"
#include "sync/GoogleAuth.h"
#include "sync/Keychain.h"
#include "sync/SyncService.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

// The "across devices" rows over a fake Google on 127.0.0.1 (sign-in,
// revocation and Drive) and a sync store in memory.
struct DevicesSectionTest : SettingsFixture
{
    // Fake Google server: url() gives its endpoints and revoked() lists the tokens handed back to
    // it.
    FakeDrive google;
    // In-memory sync store; with deferred set it holds loads and saves until released, and it
    // counts loads.
    MemorySyncStore memory;
    // Filled only by the opener installed in buildWithBrowser, so it stays invalid until connect
    // is clicked.
    QUrl signInPage; // where the program sent the browser

    void SetUp() override
    {
        // The base setup creates the rig, so it must run before the rig's config is rewritten
        // below.
        SettingsFixture::SetUp();
        // The authorization, token and revocation URLs all go to the fake, so sign-in never
        // reaches the real service.
        rig->authConfig.authorizationUrl = google.url(QStringLiteral("/o/oauth2/v2/auth"));
        rig->authConfig.tokenUrl = google.url(QStringLiteral("/token"));
        rig->authConfig.revokeUrl = google.url(QStringLiteral("/revoke"));
        rig->drive.host = google.url();
        // The no-op deleter is needed because memory belongs to the fixture; the sync service may
        // share the pointer but must not delete it, nor use it after the fixture is gone.
        rig->syncStore = [this] { return std::shared_ptr<SyncStore>(&memory, [](SyncStore *) {}); };
        // Drive is chosen so the Google rows show from the start.
        rig->settings.setSyncPlace(SyncPlace::drive);
    }
    void TearDown() override
    {
        // The view goes first, then the rig that built its model, then the base teardown.
        view.reset();
        rig.reset();
        SettingsFixture::TearDown();
    }
    static void storeClient()
    {
        // Writes a client ID and secret under the keychain names the auth reads, so connect can be
        // pressed without loading a client file.
        Keychain::set(QStringLiteral("client-1"), QStringLiteral("googleClientID"));
        Keychain::set(QStringLiteral("secret-1"), QStringLiteral("googleClientSecret"));
    }
    void buildWithBrowser()
    {
        // The model is built first so the Google auth exists and its browser opener can be
        // replaced before any sign-in starts.
        model = &rig->build();
        // No real browser opens; the URL is kept so comeBack can read its redirect_uri and state.
        rig->googleAuth->setBrowserOpener([this](const QUrl &url) { signInPage = url; });
        // The view is built only after the launch sync has finished or is held by the store.
        settle();
        build();
    }
    void settle()
    {
        // The wait also ends when the store is holding a deferred step; otherwise a test that
        // defers the store would wait on a sync that cannot finish.
        ASSERT_TRUE(spinUntil([this] { return !rig->collaborators->sync().isWorking() || memory.holding(); }));
    }
    // The browser comes back to the program's loopback address with a
    // grant (or with the user's refusal).
    void comeBack(std::unique_ptr<QTcpSocket> &socket, const QByteArray &answer = "code=granted")
    {
        // Needs a sign-in URL captured by clicking connect first; without one the redirect port
        // read below is -1 and the connection fails.
        const QUrlQuery query(signInPage);
        // redirect_uri sits percent-encoded inside the query, so it is fully decoded before being
        // parsed as a URL.
        const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        // The caller owns the socket so the connection stays open while the test spins; dropping
        // it early would drop the request.
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
        // The state from the sign-in URL is echoed back as the program expects; the write is
        // buffered by the socket and goes out once the connection is made while the event loop
        // spins.
        socket->write("GET /?" + answer + "&state=" + query.queryItemValue(QStringLiteral("state")).toUtf8()
                      + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
};

} // namespace

// The switch toggles between drive and none; with none, neither the connect nor the sync-now row
// shows.
TEST_F(DevicesSectionTest, TheSyncPlaceSwitchHidesOrShowsTheGoogleRows)
{
    storeClient();
    buildWithBrowser();
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.connect")));

    flip(QStringLiteral("settings.devices.syncPlace"));
    EXPECT_EQ(rig->settings.syncPlace(), SyncPlace::none);
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.connect")));
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.syncNow")));

    flip(QStringLiteral("settings.devices.syncPlace"));
    EXPECT_EQ(rig->settings.syncPlace(), SyncPlace::drive);
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.connect")));
}

// No storeClient here, so the keychain holds no client, as on a fresh install.
TEST_F(DevicesSectionTest, WithoutAClientFileTheUserLoadsTheirOwn)
{
    buildWithBrowser();
    // A fresh install: the switch is on, but the rows say that nothing
    // syncs yet, why the connect button cannot be pressed, and which file
    // to load from where.
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.notYet")));
    // The disabled button's tooltip carries the same words as the cannotConnect row.
    EXPECT_FALSE(find<InkButton>(QStringLiteral("settings.devices.connect"))->isEnabled());
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.cannotConnect")));
    EXPECT_EQ(find<InkButton>(QStringLiteral("settings.devices.connect"))->toolTip(),
              text(QStringLiteral("settings.devices.cannotConnect")));
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.loadClient")));
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.clientFile")));
    // The instructions must name the console, the kind of application to create and the prefix of
    // the downloaded file name.
    for (const char *word : {"Google Cloud", "デスクトップ アプリ", "client_secret_"})
        EXPECT_TRUE(text(QStringLiteral("settings.devices.clientFile")).contains(QString::fromUtf8(word))) << word;

    // Cancelled: nothing, no word.
    desk.cancelNext();
    // cancelNext makes the open panel return nothing, so no notice is raised.
    click(QStringLiteral("settings.devices.loadClient"));
    EXPECT_FALSE(model->notice());
    ASSERT_EQ(desk.asked().size(), 1);
    // Exactly one open panel was asked for, filtered to JSON files and with its own confirm label.
    EXPECT_EQ(desk.asked().first().panel, FakeDesktop::Panel::open);
    EXPECT_EQ(desk.asked().first().question.nameFilters, QStringList{Desktop::jsonFiles()});
    EXPECT_EQ(desk.asked().first().question.confirm, QStringLiteral("読み込む"));

    // A file that is not a client file: the notice says so.
    const QString bad = rig->dirs.root() + QStringLiteral("/notes.json");
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("{\"hello\": 1}");
    badFile.close();
    desk.answer(bad);
    click(QStringLiteral("settings.devices.loadClient"));
    ASSERT_TRUE(model->notice());
    // The notice carries the auth's last error, which the error row also shows.
    EXPECT_EQ(*model->notice(), rig->collaborators->googleAuth().lastError());
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.error")));

    // Google's own file: the client is known, the connect button can be pressed.
    const QString good = rig->dirs.root() + QStringLiteral("/client_secret_1.json");
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly));
    // A client file holds the client ID and secret inside an installed object; the auth's clientID
    // must come from there.
    goodFile.write(R"({"installed":{"client_id":"mine.apps.example","client_secret":"s3"}})");
    goodFile.close();
    desk.answer(good);
    click(QStringLiteral("settings.devices.loadClient"));
    EXPECT_EQ(rig->collaborators->googleAuth().clientID(), QStringLiteral("mine.apps.example"));
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.loadClient")));
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.clientFile")));
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.error")));
    EXPECT_TRUE(find<InkButton>(QStringLiteral("settings.devices.connect"))->isEnabled());
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.cannotConnect")));
    EXPECT_TRUE(find<InkButton>(QStringLiteral("settings.devices.connect"))->toolTip().isEmpty());
    // Loading a client does not sign in, so the not-yet row stays.
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.notYet"))) << "still nothing connected";
}

TEST_F(DevicesSectionTest, ConnectThroughTheBrowserThenDisconnectRevokes)
{
    storeClient();
    buildWithBrowser();
    click(QStringLiteral("settings.devices.connect"));
    auto *connectButton = find<InkButton>(QStringLiteral("settings.devices.connect"));
    // While waiting for the browser the button shows a waiting label and cannot be pressed again.
    EXPECT_EQ(connectButton->text(), QStringLiteral("ブラウザで許可を待っています…"));
    EXPECT_FALSE(connectButton->isEnabled());
    // The recorded opener has caught the sign-in URL that comeBack reads.
    ASSERT_TRUE(signInPage.isValid());

    std::unique_ptr<QTcpSocket> browser;
    comeBack(browser);
    // The grant reaches the program's loopback listener; spin until the auth reports connected.
    ASSERT_TRUE(spinUntil([this] { return rig->collaborators->googleAuth().isConnected(); }));
    // Connecting starts a sync; settle waits for it before the rows are checked.
    settle();
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.connect")));
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.syncNow")));
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.disconnect")));
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.notYet")));
    // The refresh token kept in the keychain once connected, kept here to compare with what the
    // fake receives.
    const std::optional<QString> refreshToken = Keychain::get(QStringLiteral("googleRefreshToken"));
    ASSERT_TRUE(refreshToken);

    click(QStringLiteral("settings.devices.disconnect"));
    // The local state clears at once; revocation goes to the fake asynchronously, hence the wait
    // below.
    EXPECT_FALSE(rig->collaborators->googleAuth().isConnected()) << "at once, without waiting for Google";
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.connect")));
    EXPECT_EQ(connectButton->text(), QStringLiteral("Google と繋ぐ"));
    ASSERT_TRUE(spinUntil([this] { return !google.revoked().isEmpty(); }));
    EXPECT_EQ(google.revoked(), QStringList{*refreshToken}) << "the token is handed back to Google";
    // Disconnecting also removes the refresh token from the keychain.
    EXPECT_FALSE(Keychain::get(QStringLiteral("googleRefreshToken")));
}

TEST_F(DevicesSectionTest, AFailedSignInShowsItsError)
{
    storeClient();
    buildWithBrowser();
    click(QStringLiteral("settings.devices.connect"));
    std::unique_ptr<QTcpSocket> browser;
    // The browser comes back with the user's refusal instead of a grant.
    comeBack(browser, "error=access_denied");
    // Connecting ends on the refusal; the error row must then show the auth's non-empty last
    // error.
    ASSERT_TRUE(spinUntil([this] { return !rig->collaborators->googleAuth().isConnecting(); }));
    EXPECT_FALSE(rig->collaborators->googleAuth().isConnected());
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.error")));
    EXPECT_EQ(text(QStringLiteral("settings.devices.error")), rig->collaborators->googleAuth().lastError());
    EXPECT_FALSE(rig->collaborators->googleAuth().lastError().isEmpty());
}

TEST_F(DevicesSectionTest, SyncNowShowsItsResultAndTheLastSync)
{
    // Connected before the build so that a launch sync runs and the state note already carries a
    // last-sync time.
    ModelRigs::Rig::connectGoogle();
    buildWithBrowser();
    EXPECT_TRUE(text(QStringLiteral("settings.devices.stateNote")).startsWith(QStringLiteral("最後に合わせたのは ")))
        << "the launch sync";
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.result")));

    // Held steps let the test look at the rows mid-sync.
    memory.deferred = true;
    click(QStringLiteral("settings.devices.syncNow"));
    ASSERT_TRUE(spinUntil([this] { return memory.holding(); }));
    auto *syncButton = find<InkButton>(QStringLiteral("settings.devices.syncNow"));
    EXPECT_FALSE(syncButton->isEnabled());
    EXPECT_EQ(text(QStringLiteral("settings.devices.stateNote")), QStringLiteral("合わせています…"));
    // If this click started a second sync, loadCount below would exceed 2.
    click(QStringLiteral("settings.devices.syncNow")); // disabled: nothing starts
    // Clearing deferred means later steps are not held; the loop releases whatever is already
    // held.
    memory.deferred = false;
    // Releasing one step may let the sync reach another held step, so releases repeat until
    // nothing is held.
    while (memory.holding()) {
        memory.releaseLoad();
        memory.releaseSave();
        spinUntil([this] { return memory.holding() || !rig->collaborators->sync().isWorking(); });
    }
    settle();
    // Two loads: the launch sync and the one started by hand, none from the click on the disabled
    // button.
    EXPECT_EQ(memory.loadCount, 2) << "the launch sync and one by hand";
    EXPECT_TRUE(syncButton->isEnabled());
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.result")));
    EXPECT_EQ(text(QStringLiteral("settings.devices.result")), rig->collaborators->sync().resultMessage());

    // The result stays, whatever the place; the Google rows go.
    flip(QStringLiteral("settings.devices.syncPlace"));
    EXPECT_TRUE(shows(QStringLiteral("settings.devices.result")));
    EXPECT_FALSE(shows(QStringLiteral("settings.devices.syncNow")));
}
