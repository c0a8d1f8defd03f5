/*
 * Tests FreedesktopNotificationCenter in three ways: markup escaping as a pure function, every
 * operation with no session bus, and whole conversations over a private D-Bus with a StandInServer
 * object that owns the notifications service name. In BusTest, startServer registers the server on
 * one connection and startCenter builds the center on a second one, so the calls, replies and
 * signals between them really cross the bus. waitForNotices is the usual sync point: after it, the
 * server's notices list is filled and the center has read the ids the server returned. Tests that
 * build a new pair for each case tear both down first, so the service name can be claimed again.
 */
#include "platform/fakes/FakeClock.h"
#include "platform/notify/FreedesktopNotificationCenter.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A stand-in notification server on the test's own bus: records the calls it
// gets and sends the signals a real server sends.
class StandInServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One recorded Notify call: the arguments the center sent, plus the id the server gave back.
    // Tests use that id to aim ActionInvoked, ActivationToken and NotificationClosed signals at a
    // given notice.
    struct Notice
    {
        QString appName;
        // The id the center asked to replace; zero means the center wanted a new notice.
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        // Equals replacesId when that was nonzero, otherwise a fresh id taken from m_nextId.
        uint id;
    };

    // The capability list decides which features the center may use; for example, bodies are
    // escaped only when "body-markup" is listed.
    StandInServer(QDBusConnection bus, QStringList capabilities)
        : m_bus(bus)
        , m_capabilities(std::move(capabilities))
    {
    }

    // Kept in arrival order, so tests index notices by the order of their add calls.
    QList<Notice> notices;
    // Ids passed to CloseNotification. Closing emits no NotificationClosed, so the center learns
    // of nothing from it.
    QList<uint> closed;

    // The id need not belong to any notice; tests send 4242 to check that the center ignores
    // actions it did not create.
    void invokeAction(uint id, const QString &key) { emitSignal(QStringLiteral("ActionInvoked"), {id, key}); }
    // What a server on Wayland sends just before the action of a click.
    void sendToken(uint id, const QString &token) { emitSignal(QStringLiteral("ActivationToken"), {id, token}); }
    // The u suffix keeps the reason a D-Bus uint32, as the signal's signature requires.
    void closedByUser(uint id) { emitSignal(QStringLiteral("NotificationClosed"), {id, 2u}); }

public slots:
    // Public slots are exported under their own names by ExportAllSlots, so these names must match
    // the D-Bus method names.
    QStringList GetCapabilities() { return m_capabilities; }
    // The two unnamed parameters are the app icon and the expiry timeout of the Notify call; the
    // server ignores both.
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        // Ids start at 1 and are never 0, and a replacement keeps its id. For example, the first
        // two notices get 1 and 2, and a Notify with replacesId 1 returns 1 again.
        const uint id = replacesId ? replacesId : m_nextId++;
        notices.append({appName, replacesId, summary, body, actions, hints, id});
        return id;
    }
    // Only records the id; the notice stays in notices.
    void CloseNotification(uint id) { closed.append(id); }

private:
    // Sent with no destination, so every connection that matches the signal receives it. Signals
    // from one connection arrive in the order sent, which is why a token sent before an action
    // reaches the center first.
    void emitSignal(const QString &name, const QVariantList &args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(args);
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
    QStringList m_capabilities;
    uint m_nextId = 1;
};

// The title holds "<b>" so tests can check that the summary is sent unescaped. The defaults make
// an immediate request that plays the default sound and carries no user info.
NotificationRequest request(const QString &identifier, const QString &body,
                            NotificationRequest::Sound sound = NotificationRequest::Sound::Default,
                            const QVariantMap &userInfo = {},
                            const NotificationTrigger &trigger = NotificationTrigger::immediate())
{
    NotificationRequest r;
    r.identifier = identifier;
    r.title = QStringLiteral("Title <b>");
    r.body = body;
    r.sound = sound;
    r.userInfo = userInfo;
    r.trigger = trigger;
    return r;
}

// Numbers every server and center connection, so each name is distinct across loop iterations and
// tests in the run.
int g_connection = 0;

struct BusTest : ::testing::Test
{
    PrivateBus bus;
    std::unique_ptr<StandInServer> server;
    std::unique_ptr<FreedesktopNotificationCenter> center;

    void SetUp() override
    {
        // Bus tests are skipped, not failed, when the private bus could not start.
        if (!bus.isUp())
            GTEST_SKIP() << "dbus-daemon is not available";
    }

    void startServer(const QStringList &capabilities)
    {
        // serverName is kept because stopServer and waitForNotices reach this connection by name.
        serverName = QStringLiteral("server-%1").arg(++g_connection);
        QDBusConnection serverBus = bus.connect(serverName);
        server = std::make_unique<StandInServer>(serverBus, capabilities);
        // The object is registered before the service name is claimed, so any call that arrives
        // once the name is owned finds it.
        ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), server.get(),
                                             QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void stopServer()
    {
        // Destroys the object, then closes the connection. Closing releases the service name, so
        // the next startServer can claim it.
        server.reset();
        QDBusConnection::disconnectFromBus(serverName);
    }

    void startCenter()
    {
        centerBus = bus.connect(QStringLiteral("center-%1").arg(++g_connection));
        center = std::make_unique<FreedesktopNotificationCenter>(centerBus);
    }

    // Waits until the server has seen `count` notices and the center has read
    // the server's answers to them: a round trip to the bus from the server's
    // connection, then one from the center's, pass every answer sent before
    // them to the center, and the event loop then hands those to it.
    bool waitForNotices(int count)
    {
        // First wait until the server has recorded enough Notify calls; the round trips below then
        // flush the replies to them.
        if (!QTest::qWaitFor([&] { return server->notices.size() >= count; }))
            return false;
        const QDBusMessage getId = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
        // Builds a handle to the server's connection by name, opened earlier in startServer.
        QDBusConnection(serverName).call(getId);
        centerBus.call(getId);
        // Lets the replies that are now queued be dispatched to the center's callbacks.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return true;
    }

    QString serverName;
    // QDBusConnection has no default constructor, so this starts as an empty-named handle until
    // startCenter assigns it.
    QDBusConnection centerBus{QString()};
};

} // namespace

TEST(FreedesktopNotificationCenter, EscapesMarkupInBodies)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // Rules shown by these cases: the characters & < > are escaped, and so is an & that already
    // starts an entity. Newline and tab stay, other control characters such as BEL and NUL are
    // dropped, and a null string stays null.
    const Case cases[] = {
        {QStringLiteral("Plan & <b>review</b>"), QStringLiteral("Plan &amp; &lt;b&gt;review&lt;/b&gt;")},
        {QStringLiteral("&amp; stays visible"), QStringLiteral("&amp;amp; stays visible")},
        {QStringLiteral("改行\nと\tタブ"), QStringLiteral("改行\nと\tタブ")},
        {QStringLiteral("bell\x07 and nul") + QChar(0) + QStringLiteral("!"), QStringLiteral("bell and nul!")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FreedesktopNotificationCenter::escapeMarkup(c.in), c.out) << c.in.toStdString();
}

TEST(FreedesktopNotificationCenter, WithoutASessionBusEveryOperationDoesNothing)
{
    // The test programs run with the session bus address pointing at nothing.
    FreedesktopNotificationCenter center;
    EXPECT_FALSE(center.isAvailable());
    // Even a timed request is dropped rather than kept pending while there is no bus.
    center.add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("b"), NotificationRequest::Sound::Default, {},
                       NotificationTrigger::interval(60)));
    center.add(request(QStringLiteral("now"), QStringLiteral("b")));
    EXPECT_TRUE(center.pendingRequests().isEmpty());
    center.removePendingRequests(QStringList{QStringLiteral("kiv.phase.end")});
    center.removeDeliveredNotifications(QStringList{QStringLiteral("now")});

    int answers = 0;
    bool granted = true;
    // The callback counts its calls, so the test can check that it runs exactly once.
    center.requestAuthorization([&](bool g) {
        ++answers;
        granted = g;
    });
    EXPECT_EQ(answers, 0) << "the answer never comes inside the call";
    // The answer comes through the event loop, so the test must spin it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers == 1; }));
    EXPECT_FALSE(granted);
    EXPECT_EQ(center.authorization(), NotificationCenter::Authorization::Denied);
}

TEST_F(BusTest, ABusWithoutANotificationServiceMakesTheCenterUnavailable)
{
    // No startServer here: the bus is up but nobody owns the notifications name.
    startCenter();
    bool answered = false, granted = true;
    center->requestAuthorization([&](bool g) {
        answered = true;
        granted = g;
    });
    center->add(request(QStringLiteral("later"), QStringLiteral("b"), NotificationRequest::Sound::Default, {},
                        NotificationTrigger::interval(600)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    EXPECT_FALSE(granted);
    EXPECT_FALSE(center->isAvailable());
    // A timed request added while no server is there is not kept either.
    EXPECT_TRUE(center->pendingRequests().isEmpty());
}

TEST_F(BusTest, ShowsNoticesWithTheirTextSoundAndDefaultAction)
{
    struct Case
    {
        QStringList capabilities;
        QString sentBody;
    };
    // The same body is sent escaped when the server lists "body-markup" and raw when it does not.
    const Case cases[] = {
        {{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")},
         QStringLiteral("a &lt;i&gt; &amp; b")},
        {{QStringLiteral("body"), QStringLiteral("actions")}, QStringLiteral("a <i> & b")},
    };
    for (const Case &c : cases) {
        startServer(c.capabilities);
        startCenter();
        bool granted = false;
        // Authorization is granted once the server answers.
        center->requestAuthorization([&](bool g) { granted = g; });
        center->add(request(QStringLiteral("sounding"), QStringLiteral("a <i> & b")));
        center->add(request(QStringLiteral("silent"), QStringLiteral("quiet"), NotificationRequest::Sound::None));
        ASSERT_TRUE(waitForNotices(2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return granted; }));
        EXPECT_EQ(center->authorization(), NotificationCenter::Authorization::Authorized);

        const StandInServer::Notice &sounding = server->notices[0];
        EXPECT_EQ(sounding.appName, QStringLiteral("Quillmere"));
        // The first notice for an identifier asks to replace nothing.
        EXPECT_EQ(sounding.replacesId, 0u);
        EXPECT_EQ(sounding.summary, QStringLiteral("Title <b>")) << "the summary is plain text";
        EXPECT_EQ(sounding.body, c.sentBody);
        EXPECT_TRUE(sounding.actions.contains(QStringLiteral("default")));
        // Sound::Default becomes a sound-name hint; Sound::None becomes suppress-sound with no
        // sound name.
        EXPECT_EQ(sounding.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
        EXPECT_FALSE(sounding.hints.contains(QStringLiteral("suppress-sound")));

        const StandInServer::Notice &silent = server->notices[1];
        EXPECT_TRUE(silent.hints.value(QStringLiteral("suppress-sound")).toBool());
        EXPECT_FALSE(silent.hints.contains(QStringLiteral("sound-name")));
        // Both are destroyed before the next case so startServer can claim the service name again.
        center.reset();
        stopServer();
    }
}

TEST_F(BusTest, PendingRequestsGoToTheServerWhenDue)
{
    FakeClock clock;
    // Installs the fake clock, so the center's delayed requests wait on it instead of on real
    // time.
    Clock::setCurrent(&clock);
    startServer({QStringLiteral("body")});
    startCenter();
    center->add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("old"), NotificationRequest::Sound::Default, {},
                        NotificationTrigger::interval(60)));
    center->add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("new"), NotificationRequest::Sound::Default, {},
                        NotificationTrigger::interval(90)));
    // At 89 s the first request's 60 s has passed, yet it stays pending and unsent, because the
    // second add replaced it.
    clock.advance(89'000);
    EXPECT_EQ(center->pendingRequests().size(), 1);
    clock.advance(1'000);
    // At 90 s the replacement leaves the pending list and goes to the server.
    EXPECT_TRUE(center->pendingRequests().isEmpty());
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(server->notices[0].body, QStringLiteral("new"));
    Clock::setCurrent(nullptr);
    center.reset();
    // The count stays at one after the center is destroyed: the replaced "old" request was never
    // sent.
    EXPECT_EQ(server->notices.size(), 1);
}

TEST_F(BusTest, ReplacesAndWithdrawsShownNoticesByIdentifier)
{
    startServer({QStringLiteral("body")});
    startCenter();
    center->add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("first")));
    ASSERT_TRUE(waitForNotices(1));
    const uint first = server->notices[0].id;

    // Same identifier, so the center passes the first notice's id as replacesId. The server then
    // returns that same id.
    center->add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("second")));
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(server->notices[1].replacesId, first);

    // Withdrawn before the server has answered: the notice is closed as soon
    // as its id is known.
    center->add(request(QStringLiteral("other"), QStringLiteral("x")));
    // Withdrawn before any reply has brought back the notice's id.
    center->removeDeliveredNotifications(QStringList{QStringLiteral("other")});
    ASSERT_TRUE(waitForNotices(3));
    const uint other = server->notices[2].id;
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->closed.contains(other); }));

    // Closes id first: the replacement kept that id, so it still names the identifier's shown
    // notice.
    center->removeDeliveredNotifications(QStringList{QStringLiteral("kiv.phase.end")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->closed.contains(first); }));

    // A withdrawn identifier starts afresh.
    center->add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("third")));
    ASSERT_TRUE(waitForNotices(4));
    // A replacesId of 0 shows that withdrawal forgot the identifier's old id.
    EXPECT_EQ(server->notices[3].replacesId, 0u);
}

TEST_F(BusTest, TapsComeBackWithTheIdentifierAndUserInfo)
{
    startServer({QStringLiteral("body"), QStringLiteral("actions")});
    startCenter();
    const QVariantMap plan{{QStringLiteral("planID"), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")},
                           {QStringLiteral("day"), QStringLiteral("2025-03-04")}};
    center->add(request(QStringLiteral("kiv.plan.6F9619FF-8B86-D011-B42D-00C04FC964FF"), QStringLiteral("plan"),
                        NotificationRequest::Sound::None, plan));
    center->add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("end")));
    ASSERT_TRUE(waitForNotices(2));
    const uint planId = server->notices[0].id;
    const uint phaseId = server->notices[1].id;

    // tapped carries the identifier, the user info and the activation token, in that order.
    QSignalSpy taps(center.get(), &NotificationCenter::tapped);
    // Both of these are ignored: a key other than "default", and an id the center never received.
    server->invokeAction(planId, QStringLiteral("other-action"));
    server->invokeAction(4242, QStringLiteral("default")); // not ours
    server->invokeAction(planId, QStringLiteral("default"));
    // Waiting for the first tap keeps the taps in a known order before the next click is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return taps.size() >= 1; }));
    server->invokeAction(phaseId, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return taps.size() >= 2; }));
    EXPECT_EQ(taps[0][0].toString(), QStringLiteral("kiv.plan.6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(taps[0][1].toMap(), plan);
    EXPECT_EQ(taps[1][0].toString(), QStringLiteral("kiv.phase.end"));
    EXPECT_TRUE(taps[1][1].toMap().isEmpty());
    EXPECT_EQ(taps[0][2].toString(), QString()) << "this server sends no activation token";

    // Once the server has closed a notice its id means nothing any more.
    server->closedByUser(planId);
    server->invokeAction(planId, QStringLiteral("default"));
    server->invokeAction(phaseId, QStringLiteral("default"));
    // The planId click was sent before the phaseId click on the same connection, so it would have
    // arrived first. Exactly three taps, with the last for the phase, proves it was ignored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return taps.size() >= 3; }));
    EXPECT_EQ(taps.size(), 3);
    EXPECT_EQ(taps[2][0].toString(), QStringLiteral("kiv.phase.end"));
}

// On Wayland a server sends the activation token of a click just before its
// action: the tap carries it, so that the program may take the focus. A
// token belongs to its own notice's click only.
TEST_F(BusTest, ATapCarriesTheActivationTokenSentBeforeIt)
{
    startServer({QStringLiteral("body"), QStringLiteral("actions")});
    startCenter();
    center->add(request(QStringLiteral("kiv.phase.end"), QStringLiteral("end")));
    center->add(request(QStringLiteral("kiv.day.morning"), QStringLiteral("morning")));
    ASSERT_TRUE(waitForNotices(2));
    const uint end = server->notices[0].id;
    const uint morning = server->notices[1].id;

    QSignalSpy taps(center.get(), &NotificationCenter::tapped);
    // The token goes ahead of its click, as a Wayland server sends it.
    server->sendToken(end, QStringLiteral("kwin-12"));
    server->invokeAction(end, QStringLiteral("default"));
    // Another notice's click with no token of its own, then a token for a
    // notice of another program.
    server->invokeAction(morning, QStringLiteral("default"));
    // Neither this token nor this click belongs to a notice of the center, so nothing must carry
    // over to morning's second click.
    server->sendToken(4242, QStringLiteral("kwin-13"));
    server->invokeAction(4242, QStringLiteral("default"));
    server->sendToken(morning, QStringLiteral("kwin-14"));
    server->invokeAction(morning, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return taps.size() >= 3; }));
    const QStringList tokens = {taps[0][2].toString(), taps[1][2].toString(), taps[2][2].toString()};
    // Each token reaches only the click of its own notice: "kwin-12" for end, none for morning's
    // first click, and "kwin-14" for its second.
    EXPECT_EQ(tokens, (QStringList{QStringLiteral("kwin-12"), QString(), QStringLiteral("kwin-14")}));
    EXPECT_EQ(taps[0][0].toString(), QStringLiteral("kiv.phase.end"));
    EXPECT_EQ(taps[2][0].toString(), QStringLiteral("kiv.day.morning"));
}

#include "FreedesktopNotificationCenterTest.moc"
