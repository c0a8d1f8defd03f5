/*
 * Tests Google sign-in and token handling. Sign-in uses PKCE: connect opens an authorization URL,
 * waits for the redirect on a loopback listener, checks the state and exchanges the code at the
 * token endpoint. Other tests cover reusing and refreshing the access token, disconnecting with
 * revocation, and reading client files. A scripted browser stands in for the user: the opener hook
 * records the URL and runs onOpen, which connects to the redirect_uri port with a crafted request.
 * Client id and secret are kept in the Keychain by SetUp; the refresh token is also read from
 * there, and tests that change it call makeAuth again before relying on it.
 */
#include "sync/GoogleAuth.h"

#include "core/L.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/AppPaths.h"
#include "platform/files/DataFile.h"
#include "platform/files/Preferences.h"
#include "support/FakeHttpServer.h"
#include "support/ScopedDirs.h"
#include "sync/Keychain.h"
#include "sync/SyncReport.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A token reply that grants an access token for an hour and a refresh token.
const QByteArray kTokens = R"({"access_token":"at1","expires_in":3600,"refresh_token":"rt1"})";

// Plays the browser: remembers the sign-in address and, when told, comes
// back to the loopback listener with a request of its own.
struct ScriptedBrowser
{
    QUrl opened;
    // The sockets are kept alive so the listener can answer them and lastPage can read the reply.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;

    QString param(const QString &name) const { return QUrlQuery(opened).queryItemValue(name, QUrl::FullyDecoded); }
    void send(const QByteArray &bytes)
    {
        // Connects to the port in the redirect_uri of the opened URL, so send works only after the
        // opener has been called.
        const QUrl redirect(param(QStringLiteral("redirect_uri")));
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
        // With no bytes, the socket connects and closes without sending a request, as a browser's
        // spare connection might.
        if (!bytes.isEmpty())
            socket->write(bytes);
        else
            QObject::connect(socket.get(), &QTcpSocket::connected, socket.get(), &QTcpSocket::disconnectFromHost);
        sockets.push_back(std::move(socket));
    }
    // A minimal HTTP GET for "/?query", the shape of a real redirect.
    void comeBack(const QString &query) { send("GET /?" + query.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); }
    // The page the listener answered the last request with, once it closed.
    QByteArray lastPage()
    {
        // Waits for the listener to close the last socket, then reads everything it sent.
        QTcpSocket &socket = *sockets.back();
        spinUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
        return socket.readAll();
    }
};

class GoogleAuthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // True selects the Japanese messages that the tests expect.
        Lang::setForTesting(true);
        // The fake clock is installed before any GoogleAuth is made, so timeouts and expiry follow
        // clock.advance.
        Clock::setCurrent(&clock);
        Keychain::set(QStringLiteral("client-1"), QStringLiteral("googleClientID"));
        Keychain::set(QStringLiteral("secret-1"), QStringLiteral("googleClientSecret"));
        makeAuth();
    }
    void TearDown() override
    {
        // Auth is destroyed before the fake clock is detached, so it never outlives the clock it
        // was made with.
        auth.reset();
        Clock::setCurrent(nullptr);
        Lang::setForTesting(std::nullopt);
    }
    void makeAuth()
    {
        GoogleAuthConfig config;
        config.authorizationUrl = server.url(QStringLiteral("/o/oauth2/v2/auth"));
        config.tokenUrl = server.url(QStringLiteral("/token"));
        config.revokeUrl = server.url(QStringLiteral("/revoke"));
        auth = std::make_unique<GoogleAuth>(Preferences::standard(), config);
        // The opener replaces launching a real browser: it records the URL and lets the test
        // answer for the user.
        auth->setBrowserOpener([this](const QUrl &url) {
            browser.opened = url;
            if (onOpen)
                onOpen();
        });
    }
    // Runs a sign-in to its end; the browser does what onOpen says.
    std::optional<bool> signIn()
    {
        std::optional<bool> outcome;
        auth->connect([&](bool ok) { outcome = ok; });
        // spinUntil runs the event loop; if it gives up, the outcome stays empty and the
        // comparison fails.
        spinUntil([&] { return outcome.has_value(); });
        return outcome;
    }
    std::optional<QString> token()
    {
        // A separate done flag is needed because the callback can deliver nullopt, so got alone
        // cannot show that it ran.
        bool done = false;
        std::optional<QString> got;
        auth->token([&](std::optional<QString> t) {
            got = t;
            done = true;
        });
        spinUntil([&] { return done; });
        return got;
    }
    QString state() const { return browser.param(QStringLiteral("state")); }

    ScopedDirs dirs;
    FakeClock clock;
    FakeHttpServer server;
    ScriptedBrowser browser;
    std::function<void()> onOpen;
    std::unique_ptr<GoogleAuth> auth;
};

} // namespace

TEST(GoogleAuthPkce, ChallengeMatchesTheRfc7636Example)
{
    // The S256 challenge is the unpadded base64url of the SHA-256 of the verifier; this pair is
    // the PKCE standard's own example.
    EXPECT_EQ(GoogleAuth::challenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    const QString random = GoogleAuth::randomString(64);
    EXPECT_EQ(random.size(), 64);
    // randomString uses only letters, digits and the unreserved marks allowed in a verifier, and
    // two calls differ.
    for (QChar c : random)
        EXPECT_TRUE(c.isLetterOrNumber() || QStringLiteral("-._~").contains(c)) << int(c.unicode());
    EXPECT_NE(GoogleAuth::randomString(64), random);
}

TEST_F(GoogleAuthTest, WholeSignInWithPkce)
{
    server.answer("POST", QStringLiteral("/token"), 200, kTokens);
    onOpen = [this] {
        browser.send({}); // an empty connection first, as browsers sometimes open
        browser.comeBack(QStringLiteral("state=") + state() + QStringLiteral("&code=4/abc&scope=x"));
    };
    QList<bool> connectingSeen;
    // Records isConnecting at each change, to check for exactly one true followed by one false.
    QObject::connect(auth.get(), &GoogleAuth::isConnectingChanged,
                     [&] { connectingSeen.append(auth->isConnecting()); });

    EXPECT_EQ(signIn(), true);

    QStringList keys;
    for (const auto &item : QUrlQuery(browser.opened).queryItems())
        keys.append(item.first);
    // The order of the query keys is checked as well as their values.
    EXPECT_EQ(keys, QStringList({"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                 "code_challenge_method", "access_type", "prompt", "state"}));
    EXPECT_EQ(browser.opened.path(), QStringLiteral("/o/oauth2/v2/auth"));
    EXPECT_EQ(browser.param(QStringLiteral("client_id")), QStringLiteral("client-1"));
    EXPECT_TRUE(browser.param(QStringLiteral("redirect_uri")).startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(browser.param(QStringLiteral("scope")), QStringLiteral("https://www.googleapis.com/auth/drive.appdata"));
    EXPECT_EQ(browser.param(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    // The state is 24 characters long.
    EXPECT_EQ(state().size(), 24);

    const auto posts = server.requests("POST", QStringLiteral("/token"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    const QUrlQuery form(QString::fromUtf8(posts[0].body));
    auto field = [&](const char *name) { return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
    EXPECT_EQ(field("code"), QStringLiteral("4/abc"));
    EXPECT_EQ(field("grant_type"), QStringLiteral("authorization_code"));
    EXPECT_EQ(field("client_id"), QStringLiteral("client-1"));
    EXPECT_EQ(field("client_secret"), QStringLiteral("secret-1"));
    EXPECT_EQ(field("redirect_uri"), browser.param(QStringLiteral("redirect_uri")));
    EXPECT_EQ(GoogleAuth::challenge(field("code_verifier")), browser.param(QStringLiteral("code_challenge")));
    EXPECT_EQ(field("code_verifier").size(), 64);
    // In the form body the redirect URI is percent-encoded.
    EXPECT_TRUE(posts[0].body.contains("redirect_uri=http%3A%2F%2F127.0.0.1%3A"));

    EXPECT_TRUE(auth->isConnected());
    EXPECT_FALSE(auth->isConnecting());
    EXPECT_EQ(connectingSeen, QList<bool>({true, false}));
    EXPECT_EQ(Keychain::get(QStringLiteral("googleRefreshToken")), QStringLiteral("rt1"));
    EXPECT_EQ(token(), QStringLiteral("at1"));
    // The only request is the token exchange; token() serves the access token it already holds.
    EXPECT_EQ(server.requests().size(), 1); // the fresh token is reused
}

TEST_F(GoogleAuthTest, RedirectsThatDoNotGrant)
{
    const struct
    {
        const char *name;
        std::function<QString(const QString &)> query; // from the expected state
        QString message;
    } cases[] = {
        {"denied",
         [](const QString &s) { return QStringLiteral("state=") + s + QStringLiteral("&error=access_denied"); },
         QStringLiteral("許可されませんでした（access_denied）。")},
        {"neither", [](const QString &s) { return QStringLiteral("state=") + s; },
         QStringLiteral("許可されませんでした。")},
        {"long error",
         [](const QString &s) { return QStringLiteral("state=") + s + QStringLiteral("&error=") + QString(300, 'x'); },
         QStringLiteral("許可されませんでした（") + QString(200, 'x') + QStringLiteral("）。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onOpen = [&] { browser.comeBack(c.query(state())); };
        EXPECT_EQ(signIn(), false);
        EXPECT_EQ(auth->lastError(), c.message);
        EXPECT_FALSE(auth->isConnecting());
    }
    // With no code in the redirect, the token endpoint is never called.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The browser comes back to a page that says whether the program is now
// connected, in the program's language.
TEST_F(GoogleAuthTest, BrowserIsShownHowTheSignInWent)
{
    server.answer("POST", QStringLiteral("/token"), 200, kTokens);
    const struct
    {
        bool japanese;
        bool granted;
        const char *page;
    } cases[] = {
        {true, true, "<h2>つながりました</h2><p>Quillmere に戻ってください。</p>"},
        {true, false, "<h2>つながりませんでした</h2><p>Quillmere に戻ってください。</p>"},
        {false, true, "<h2>Connected</h2><p>You can return to Quillmere.</p>"},
        {false, false, "<h2>Could not connect</h2><p>Please return to Quillmere.</p>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // Switches the language per case, so the page served to the browser follows it.
        Lang::setForTesting(c.japanese);
        onOpen = [&] {
            browser.comeBack(QStringLiteral("state=") + state()
                             + (c.granted ? QStringLiteral("&code=4/abc") : QStringLiteral("&error=access_denied")));
        };
        EXPECT_EQ(signIn(), c.granted);
        // The listener answers the redirect with a page that ends in the expected heading and
        // line.
        EXPECT_TRUE(browser.lastPage().endsWith(QByteArray(c.page) + "</body></html>"));
    }
}

TEST_F(GoogleAuthTest, WrongStateWaitsForTheRightOneOrReportsAMismatch)
{
    server.answer("POST", QStringLiteral("/token"), 200, kTokens);
    onOpen = [this] {
        // A redirect with the wrong state is ignored and the listener keeps waiting; the right one
        // that follows is accepted, so only "good" is exchanged.
        browser.comeBack(QStringLiteral("state=forged&code=evil"));
        browser.comeBack(QStringLiteral("state=") + state() + QStringLiteral("&code=good"));
    };
    EXPECT_EQ(signIn(), true);
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(server.requests()[0].body)).queryItemValue(QStringLiteral("code")),
              QStringLiteral("good"));

    onOpen = [this] { browser.comeBack(QStringLiteral("state=forged&code=evil")); };
    std::optional<bool> outcome;
    auth->connect([&](bool ok) { outcome = ok; });
    // The listener has closed the forged request's socket, but the sign-in is still waiting.
    ASSERT_TRUE(spinUntil([&] { return browser.sockets.back()->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(outcome.has_value());
    // When the sign-in wait runs out after a wrong state, the error is the state mismatch, not the
    // no-reply message.
    clock.advance(180000);
    ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(auth->lastError(), QStringLiteral("返事の合い言葉が合いません。"));
}

TEST_F(GoogleAuthTest, NoBrowserReplyTimesOut)
{
    std::optional<bool> outcome;
    auth->connect([&](bool ok) { outcome = ok; });
    EXPECT_EQ(auth->isConnecting(), true);
    bool again = true;
    // A second connect during a sign-in fails at once, before any event loop runs.
    auth->connect([&](bool ok) { again = ok; });
    EXPECT_FALSE(again); // one sign-in at a time
    // 180 s on the fake clock is enough to end the sign-in wait.
    clock.advance(180000);
    ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(auth->lastError(), QStringLiteral("許可の返事がありませんでした。"));
    EXPECT_FALSE(auth->isConnecting());
}

TEST_F(GoogleAuthTest, FailedExchangeKeepsTheOlderToken)
{
    Keychain::set(QStringLiteral("old"), QStringLiteral("googleRefreshToken"));
    makeAuth();
    ASSERT_TRUE(auth->isConnected());
    // A refused grant, and a 400 that carries a refresh token: neither replaces the stored token,
    // and auth stays connected.
    const QByteArray answers[] = {R"({"error":"invalid_grant"})", R"({"refresh_token":"new"})"};
    for (const QByteArray &answer : answers) {
        SCOPED_TRACE(answer.constData());
        server.clearAnswers();
        server.answer("POST", QStringLiteral("/token"), 400, answer);
        onOpen = [this] { browser.comeBack(QStringLiteral("state=") + state() + QStringLiteral("&code=c")); };
        EXPECT_EQ(signIn(), false);
        EXPECT_EQ(auth->lastError(), QStringLiteral("合鍵を受け取れませんでした。"));
        EXPECT_EQ(Keychain::get(QStringLiteral("googleRefreshToken")), QStringLiteral("old"));
        EXPECT_TRUE(auth->isConnected());
    }
}

TEST_F(GoogleAuthTest, TokenIsReusedUntilSixtySecondsBeforeExpiry)
{
    Keychain::set(QStringLiteral("rt"), QStringLiteral("googleRefreshToken"));
    server.answer("POST", QStringLiteral("/token"), 200, R"({"access_token":"a1","expires_in":3600})");
    server.answer("POST", QStringLiteral("/token"), 200, R"({"access_token":"a2"})");

    EXPECT_EQ(token(), QStringLiteral("a1"));
    const QUrlQuery form(QString::fromUtf8(server.requests()[0].body));
    // With a stored refresh token, the first token() call refreshes instead of signing in.
    EXPECT_EQ(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("refresh_token")), QStringLiteral("rt"));

    // The token is reused while more than 60 s of its 3600 s remain: after 3539 s it is still a1,
    // and one second later it is refreshed.
    clock.advance((3600 - 61) * 1000);
    EXPECT_EQ(token(), QStringLiteral("a1"));
    EXPECT_EQ(server.requests().size(), 1);
    clock.advance(1000);
    EXPECT_EQ(token(), QStringLiteral("a2"));
    EXPECT_EQ(server.requests().size(), 2);
    // That answer had no expiry: the old one stands, so the next call refreshes again.
    EXPECT_EQ(token(), QStringLiteral("a2"));
    EXPECT_EQ(server.requests().size(), 3);
}

// Only invalid_grant drops the refresh token. A busy endpoint gives a fixed message; a closed
// connection or a non-JSON reply gives some other non-empty error.
TEST_F(GoogleAuthTest, OnlyARefusedGrantDropsTheRefreshToken)
{
    const struct
    {
        const char *name;
        FakeHttpServer::Answer answer;
        bool keeps;
        QString message;
    } cases[] = {
        {"invalid_grant", FakeHttpServer::Answer::reply(400, R"({"error":"invalid_grant"})"), false,
         QStringLiteral("繋ぎ直してください。")},
        {"unavailable", FakeHttpServer::Answer::reply(503, R"({"error":"temporarily_unavailable"})"), true,
         QStringLiteral("合鍵を受け取れませんでした。")},
        {"closed", FakeHttpServer::Answer::closing(), true, QString()},
        {"not json", FakeHttpServer::Answer::reply(502, "<html>"), true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Keychain::set(QStringLiteral("rt"), QStringLiteral("googleRefreshToken"));
        makeAuth();
        server.clearAnswers();
        server.answer("POST", QStringLiteral("/token"), c.answer);

        EXPECT_FALSE(token().has_value());
        EXPECT_EQ(Keychain::get(QStringLiteral("googleRefreshToken")).has_value(), c.keeps);
        EXPECT_EQ(auth->isConnected(), c.keeps);
        EXPECT_TRUE(server.requests("POST", QStringLiteral("/revoke")).isEmpty()) << "a dead token is not handed back";
        if (!c.message.isEmpty())
            EXPECT_EQ(auth->lastError(), c.message);
        else
            EXPECT_FALSE(auth->lastError().isEmpty());
    }
}

TEST_F(GoogleAuthTest, DisconnectRevokesTheRefreshTokenAndForgetsItAtOnce)
{
    // The data directory must exist for the report log to be written.
    AppPaths::ensureDir(dirs.dataDir());
    const struct
    {
        const char *name;
        FakeHttpServer::Answer answer;
        bool revoked;
        QString logged; // the detail line of the report entry, when one is written
    } cases[] = {
        {"revoked", FakeHttpServer::Answer::reply(200, "{}"), true, {}},
        {"refused", FakeHttpServer::Answer::reply(400, R"({"error":"invalid_token"})"), false,
         QStringLiteral("取り消し 400: {\"error\":\"invalid_token\"}")},
        {"unreachable", FakeHttpServer::Answer::closing(), false, QStringLiteral("取り消し：URLError ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a log, so the checks below see only its own entry.
        QFile::remove(SyncReport::logPath());
        Keychain::set(QStringLiteral("1//secret-refresh"), QStringLiteral("googleRefreshToken"));
        makeAuth();
        server.clearAnswers();
        server.clearRequests();
        server.answer("POST", QStringLiteral("/token"), 200, R"({"access_token":"at","expires_in":3600})");
        server.answer("POST", QStringLiteral("/revoke"), c.answer);
        // An access token is fetched first, so the disconnect must also drop that cached token.
        ASSERT_EQ(token(), QStringLiteral("at"));

        std::optional<bool> revoked;
        auth->disconnect([&](bool ok) { revoked = ok; });
        // Signed out at once, whatever Google says later.
        EXPECT_FALSE(auth->isConnected());
        EXPECT_FALSE(Keychain::get(QStringLiteral("googleRefreshToken")).has_value());
        EXPECT_FALSE(token().has_value());
        ASSERT_TRUE(spinUntil([&] { return revoked.has_value(); }));
        EXPECT_EQ(*revoked, c.revoked);

        const auto posts = server.requests("POST", QStringLiteral("/revoke"));
        ASSERT_GE(posts.size(), 1);
        EXPECT_EQ(posts[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // The refresh token is sent as a form field with its slashes percent-encoded.
        EXPECT_EQ(posts[0].body, QByteArray("token=1%2F%2Fsecret-refresh"));
        // Disconnect makes no token request of its own.
        EXPECT_EQ(server.requests("POST", QStringLiteral("/token")).size(), 1);
        EXPECT_TRUE(auth->lastError().isEmpty());
        EXPECT_EQ(Keychain::get(QStringLiteral("googleClientID")), QStringLiteral("client-1"));
        const QString log = QString::fromUtf8(DataFile::read(SyncReport::logPath()).bytes);
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
        } else {
            EXPECT_TRUE(log.contains(QStringLiteral("　Google の合鍵を取り消せませんでした。\n　") + c.logged))
                << log.toStdString();
            // The token never reaches the log.
            EXPECT_FALSE(log.contains(QStringLiteral("secret"))) << "the token never reaches the log";
        }
    }

    // Nothing stored: nothing to send.
    server.clearRequests();
    std::optional<bool> revoked;
    // With no refresh token stored, disconnect reports success at once, and the short spin shows
    // no request goes out later.
    auth->disconnect([&](bool ok) { revoked = ok; });
    EXPECT_EQ(revoked, true);
    spinUntil([] { return false; }, 50);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(GoogleAuthTest, LoadsClientFiles)
{
    const struct
    {
        const char *name;
        QByteArray file;
        bool ok;
        QString id;
        std::optional<QString> secret;
        QString message;
    } cases[] = {
        {"installed",
         R"({"installed":{"client_id":"i1","client_secret":"s1"},"web":{"client_id":"w"}})",
         true,
         "i1",
         "s1",
         {}},
        {"web", R"({"web":{"client_id":"w1","client_secret":"s2"}})", true, "w1", "s2", {}},
        {"flat without secret", R"({"client_id":"f1"})", true, "f1", std::nullopt, {}},
        {"installed not an object",
         R"({"installed":5,"web":{"client_id":"w"},"client_id":"top"})",
         true,
         "top",
         std::nullopt,
         {}},
        {"no id",
         R"({"installed":{"client_secret":"s"}})",
         false,
         {},
         {},
         QStringLiteral("設定ファイルに client_id がありません。")},
        {"not json", "client_id", false, {}, {}, QStringLiteral("この設定ファイルは読めませんでした。")},
        {"array", "[]", false, {}, {}, QStringLiteral("この設定ファイルは読めませんでした。")},
    };
    const QString path = dirs.root() + QStringLiteral("/client.json");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The stored values are reset for each case, so a kept value shows the file was rejected.
        Keychain::set(QStringLiteral("before"), QStringLiteral("googleClientID"));
        Keychain::set(QStringLiteral("old-secret"), QStringLiteral("googleClientSecret"));
        ASSERT_TRUE(DataFile::writeAtomically(path, c.file));
        EXPECT_EQ(auth->loadClient(path), c.ok);
        if (c.ok) {
            EXPECT_EQ(auth->clientID(), c.id);
            EXPECT_EQ(Keychain::get(QStringLiteral("googleClientSecret")), c.secret);
            EXPECT_TRUE(auth->lastError().isEmpty());
        } else {
            // A rejected file leaves the previous client id in place.
            EXPECT_EQ(auth->clientID(), QStringLiteral("before"));
            EXPECT_EQ(auth->lastError(), c.message);
        }
    }
    // A missing file fails as well.
    EXPECT_FALSE(auth->loadClient(dirs.root() + QStringLiteral("/missing.json")));
}

TEST_F(GoogleAuthTest, SignInNeedsAClient)
{
    // With no client id stored, sign-in fails at once without opening the browser.
    Keychain::set(std::nullopt, QStringLiteral("googleClientID"));
    makeAuth();
    EXPECT_EQ(signIn(), false);
    EXPECT_EQ(auth->lastError(), QStringLiteral("先に Google の設定ファイルを読み込んでください。"));
    EXPECT_FALSE(auth->isConnecting());
    EXPECT_FALSE(browser.opened.isValid());
}
