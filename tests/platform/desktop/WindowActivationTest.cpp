// Taking the focus with the desktop's leave: a token handed to the program
// goes with the window's activation request once, at once for a window on
// screen (minimised too, which KWin never exposes again until it is
// activated), on its first exposure for a window just shown, and is never
// left behind in XDG_ACTIVATION_TOKEN for a program started later. Without
// one, on Wayland, the program asks the compositor (here a stand-in that
// answers as told, "not-granted-…" as KWin refuses) for a token on the
// surface the user last touched, with that input's serial (else the one
// with the focus, else its own) and activates with it, never with one the
// compositor did not give or refused, and never without one (Qt's own
// request would ask for a token itself and use a refusal); KWin's own way
// serves where it refused, and while no window of the program has the
// focus. On X11 the request carries the server's current time. A phase's
// end asks for attention the same way, or by the urgency hint on X11.
#include "platform/desktop/WindowActivation.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <map>
#include <memory>
#include <gtest/gtest.h>

namespace {

using Showing = WindowActivation::Showing;

struct WindowActivationTest : ::testing::Test
{
    QWindow window;
    // What the desktop was asked, in order: "<window>activate <token or
    // (none)>" (none: the request without a token, as on X11),
    // "<window>attention", "<surface>token?", "way", and "now" where the X
    // server's current time was taken for the request after.
    QStringList asked;
    std::optional<bool> tokenOnly = false;
    // What the compositor answers a token request with (empty: it lacks the
    // protocol); each answer comes on a later turn, as the compositor's.
    QString compositorGives = QStringLiteral("compositor-1");

    void SetUp() override
    {
        qunsetenv(WindowActivation::kTokenVariable);
        install();
    }
    void install()
    {
        WindowActivation::Requests requests;
        requests.activate = [this](QWindow *window, const QString &token) {
            asked << window->objectName() + QStringLiteral("activate ")
                         + (token.isEmpty() ? QStringLiteral("(none)") : token);
        };
        requests.attention = [this](QWindow *window) { asked << window->objectName() + QStringLiteral("attention"); };
        requests.token = [this](QWindow *surface, bool withInput, std::function<void(const QString &)> done) {
            asked << surface->objectName() + (withInput ? QStringLiteral("token? serial") : QStringLiteral("token?"));
            QTimer::singleShot(0, [done = std::move(done), token = compositorGives] { done(token); });
        };
        requests.tokenOnly = tokenOnly;
        requests.serverTime = [this] { asked << QStringLiteral("now"); };
        WindowActivation::setRequestsForTesting(requests);
    }
    void TearDown() override
    {
        WindowActivation::setRequestsForTesting({});
        WindowActivation::setWithoutToken(nullptr);
        WindowActivation::setAttentionWay(nullptr);
        qunsetenv(WindowActivation::kTokenVariable);
    }
    QString said() const { return asked.join(QLatin1Char('|')); }
    // A case of a table: nothing asked yet, on X11 or Wayland, the
    // compositor giving `gives`.
    void startCase(bool onWayland, const char *gives)
    {
        asked.clear();
        tokenOnly = onWayland;
        compositorGives = QString::fromLatin1(gives);
        install();
    }
};

// A window on screen, exposed or not (minimised, or drawn no more while
// hidden by others), is asked at once, the token in place only meanwhile;
// the token serves once, never again for a later request.
TEST_F(WindowActivationTest, AHandedTokenIsUsedAtOnceAndOnce)
{
    tokenOnly = true;
    install();
    for (const bool exposed : {true, false}) {
        SCOPED_TRACE(exposed ? "exposed" : "not exposed");
        asked.clear();
        QWindow shown;
        shown.setFlags(Qt::ToolTip); // not made active by showing
        shown.show();
        if (exposed)
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        else
            ASSERT_FALSE(shown.isExposed());
        WindowActivation::activate(&shown, QStringLiteral("kwin-3"), Showing::onScreen);
        EXPECT_EQ(said(), QStringLiteral("activate kwin-3"));
        EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));
        if (exposed) {
            // Asked again without one: a token of the compositor's own.
            WindowActivation::activate(&shown, QString(), Showing::onScreen);
            QTest::qWait(20);
            EXPECT_EQ(said(), QStringLiteral("activate kwin-3|token?|activate compositor-1"));
        }
    }
    WindowActivation::activate(nullptr, QStringLiteral("kwin-4"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));
}

TEST_F(WindowActivationTest, AWindowJustShownIsAskedOnceItIsOnScreen)
{
    // Shown and asked at once, as the main window at launch: the window is
    // not on screen until the platform says so, and the token waits for
    // that. A newer token replaces a waiting one, also one that comes for
    // the window as shown by then.
    tokenOnly = true;
    install();
    window.show();
    ASSERT_FALSE(window.isExposed());
    WindowActivation::activate(&window, QStringLiteral("first"), Showing::justShown);
    WindowActivation::activate(&window, QStringLiteral("second"), Showing::onScreen);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }));
    QTest::qWait(20);
    EXPECT_EQ(asked, QStringList{QStringLiteral("activate second")});
    EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));

    // A window hidden before it showed is not activated later.
    QWindow other;
    other.setObjectName(QStringLiteral("other:"));
    other.show();
    WindowActivation::activate(&other, QStringLiteral("late"), Showing::justShown);
    other.hide();
    QTest::qWait(50);
    EXPECT_EQ(asked, QStringList{QStringLiteral("activate second")});
}

// Without a token: the plain request where the desktop needs none; on
// Wayland nothing for a window the desktop meets for the first time, and
// for a window on screen a token the compositor gives: asked on the program's window that
// has the focus (KDE: history opened from the tray, not yet clicked in,
// where Qt has no input event to ask one with), else, where KDE's own way
// does not take the request, on the window's own surface.
TEST_F(WindowActivationTest, WithoutATokenOneIsAskedOfTheCompositor)
{
    enum class Way { none, takes, refuses };
    const struct
    {
        const char *what;
        bool tokenOnly;
        Showing showing;
        bool otherHasFocus;
        Way way;
        const char *compositorGives;
        const char *asked;
    } cases[] = {
        {"X11, on screen: with the server's time now", false, Showing::onScreen, false, Way::takes, "",
         "now|timer:activate (none)"},
        {"X11, just shown", false, Showing::justShown, false, Way::none, "", "now|timer:activate (none)"},
        {"Wayland, just shown, nothing touched: the compositor decides, nothing asked", true, Showing::justShown, false,
         Way::takes, "", ""},
        {"Wayland, no focus, no way of the desktop's: on its own surface", true, Showing::onScreen, false, Way::none,
         "sway-1", "timer:token?|timer:activate sway-1"},
        {"KDE, history has the focus: on the history's surface, with the serial, not KWin's way", true,
         Showing::onScreen, true, Way::takes, "kwin-9", "history:token? serial|timer:activate kwin-9"},
        {"KDE, history has the focus but KWin refuses (another program is active): KWin's way, never the refused "
         "token",
         true, Showing::onScreen, true, Way::takes, "not-granted-666", "history:token? serial|way"},
        {"KDE, refused and KWin gone: nothing, never the refused token", true, Showing::onScreen, true, Way::refuses,
         "not-granted-666", "history:token? serial|way"},
        {"a compositor that refuses, no way of its own: nothing", true, Showing::onScreen, true, Way::none,
         "not-granted-1", "history:token? serial"},
        {"KDE, no focus, KWin gone, the own surface refused: nothing", true, Showing::onScreen, false, Way::refuses,
         "not-granted-7", "way|timer:token?"},
        {"KDE, no focus: KWin's way", true, Showing::onScreen, false, Way::takes, "kwin-9", "way"},
        {"KDE, no focus, KWin gone: on its own surface", true, Showing::onScreen, false, Way::refuses, "kwin-9",
         "way|timer:token?|timer:activate kwin-9"},
        {"a compositor without the protocol: nothing more", true, Showing::onScreen, false, Way::none, "",
         "timer:token?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        startCase(c.tokenOnly, c.compositorGives);
        if (c.way == Way::none) {
            WindowActivation::setWithoutToken(nullptr);
        } else {
            WindowActivation::setWithoutToken([this, takes = c.way == Way::takes](QWindow *) {
                asked << QStringLiteral("way");
                return takes;
            });
        }
        // Windows the offscreen platform does not make active when they show
        // (tool tips'), so that the program has the focus only where the
        // case gives it.
        QWindow timer;
        timer.setObjectName(QStringLiteral("timer:"));
        timer.setFlags(Qt::ToolTip);
        QWindow history;
        history.setObjectName(QStringLiteral("history:"));
        if (c.otherHasFocus) {
            history.show();
            history.requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&history));
        }
        timer.show();
        if (c.showing == Showing::onScreen) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&timer));
        }
        ASSERT_EQ(QGuiApplication::focusWindow() != nullptr, c.otherHasFocus);
        WindowActivation::activate(&timer, QString(), c.showing);
        QTest::qWait(20);
        EXPECT_EQ(said().toStdString(), c.asked);
        EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));
    }
}

// The token is asked on the window the user last pressed a button or a key
// in (with that input's serial), even where Qt names no window as focused.
TEST_F(WindowActivationTest, TheTokenIsAskedWhereTheUserLastTouched)
{
    startCase(true, "mutter-4");
    QWindow glossary;
    glossary.setObjectName(QStringLiteral("glossary:"));
    glossary.setFlags(Qt::ToolTip); // not made active by showing or by a click
    QWindow timer;
    timer.setObjectName(QStringLiteral("timer:"));
    timer.setFlags(Qt::ToolTip);
    glossary.show();
    timer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&glossary));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&timer));
    WindowActivation::activate(&timer);
    QTest::qWait(20);
    ASSERT_EQ(said(), QStringLiteral("timer:token?|timer:activate mutter-4")) << "untouched: its own surface";
    asked.clear();
    QTest::mouseClick(&glossary, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    WindowActivation::activate(&timer);
    QTest::qWait(20);
    EXPECT_EQ(said(), QStringLiteral("glossary:token? serial|timer:activate mutter-4"));
    // Hidden, it is touched no more.
    glossary.hide();
    asked.clear();
    WindowActivation::activate(&timer);
    QTest::qWait(20);
    EXPECT_EQ(said(), QStringLiteral("timer:token?|timer:activate mutter-4"));
}

// KWin holds active the window the user clicked in and grants a token that
// raises only on its surface, refusing any other with one that names the
// refusal: whatever window was clicked (or none), whichever is brought
// forward, shown just now or on screen, and whatever token came with the
// request, no activation ever carries a refusal, and none goes without a
// token (Qt's own request would ask for one on the window it holds focused
// and use a refusal). Where a window was clicked, the one asked for comes
// forward with the token granted for that click.
TEST_F(WindowActivationTest, ARefusedTokenIsNeverHandedOnWhateverWindowWasClicked)
{
    const QStringList names{QStringLiteral("timer"), QStringLiteral("history"), QStringLiteral("glossary"),
                            QStringLiteral("settings")};
    QString clicked;
    auto compositor = [this, &clicked](QWindow *surface, bool withInput, std::function<void(const QString &)> done) {
        const QString name = surface->objectName().chopped(1);
        asked << surface->objectName() + (withInput ? QStringLiteral("token? serial") : QStringLiteral("token?"));
        const QString given =
            withInput && name == clicked ? QStringLiteral("granted-") + name : QStringLiteral("not-granted-666");
        QTimer::singleShot(0, [done = std::move(done), given] { done(given); });
    };
    for (const bool kwinWay : {false, true})
        for (const QString &handed : {QString(), QStringLiteral("not-granted-12")})
            for (const QString &click : QStringList{QString()} + names)
                for (const QString &target : names)
                    for (const Showing showing : {Showing::onScreen, Showing::justShown}) {
                        const std::string what =
                            QStringLiteral("clicked %1, %2 brought forward %3%4%5")
                                .arg(click.isEmpty() ? QStringLiteral("nothing") : click, target,
                                     showing == Showing::justShown ? QStringLiteral("as it opens")
                                                                   : QStringLiteral("on screen"),
                                     handed.isEmpty() ? QString() : QStringLiteral(", handed a refusal"),
                                     kwinWay ? QStringLiteral(", KWin's way") : QString())
                                .toStdString();
                        SCOPED_TRACE(what);
                        startCase(true, "");
                        WindowActivation::Requests requests;
                        requests.activate = [this](QWindow *window, const QString &token) {
                            asked << window->objectName() + QStringLiteral("activate ")
                                         + (token.isEmpty() ? QStringLiteral("(none)") : token);
                        };
                        requests.token = compositor;
                        requests.tokenOnly = true;
                        WindowActivation::setRequestsForTesting(requests);
                        if (kwinWay)
                            WindowActivation::setWithoutToken([this](QWindow *window) {
                                asked << window->objectName() + QStringLiteral("way");
                                return true;
                            });
                        else
                            WindowActivation::setWithoutToken(nullptr);
                        std::map<QString, std::unique_ptr<QWindow>> windows;
                        for (const QString &name : names) {
                            auto &window = windows[name] = std::make_unique<QWindow>();
                            window->setObjectName(name + QLatin1Char(':'));
                            window->setFlags(Qt::ToolTip); // made active by nothing here
                            window->resize(200, 200);
                            if (name != target || showing == Showing::onScreen) {
                                window->show();
                                ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
                            }
                        }
                        clicked = click;
                        if (!click.isEmpty())
                            QTest::mouseClick(windows[click].get(), Qt::LeftButton, {}, QPoint(5, 5));
                        QWindow *brought = windows[target].get();
                        if (showing == Showing::justShown)
                            brought->show();
                        WindowActivation::activate(brought, handed, showing);
                        if (showing == Showing::justShown) {
                            ASSERT_TRUE(QTest::qWaitForWindowExposed(brought));
                        }
                        QTest::qWait(20);
                        for (const QString &each : std::as_const(asked)) {
                            EXPECT_FALSE(each.contains(QLatin1String("activate not-granted"))) << said().toStdString();
                            EXPECT_FALSE(each.contains(QLatin1String("activate (none)"))) << said().toStdString();
                        }
                        if (!click.isEmpty()) {
                            EXPECT_TRUE(asked.contains(target + QStringLiteral(":activate granted-") + click))
                                << said().toStdString();
                        }
                        windows.clear();
                    }
}

// A window gone before the compositor answered is not activated.
TEST_F(WindowActivationTest, AnAnswerForAWindowGoneIsDropped)
{
    tokenOnly = true;
    install();
    auto *timer = new QWindow;
    timer->setFlags(Qt::ToolTip);
    timer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(timer));
    WindowActivation::activate(timer);
    delete timer;
    QTest::qWait(20);
    EXPECT_EQ(said(), QStringLiteral("token?"));
}

// A phase's end: the urgency hint on X11, KWin's mark under KDE (a token
// KWin grants while no window is active would raise the window), else a
// token asked on the window's own surface (never the focused one's, so the
// focus stays where it is); nothing for a window that is active or closed,
// and nothing more where the compositor gives no token.
TEST_F(WindowActivationTest, AttentionIsAskedWithoutTakingTheFocus)
{
    const struct
    {
        const char *what;
        bool tokenOnly;
        bool timerActive;
        bool otherHasFocus;
        std::optional<bool> kwinTakes;
        const char *compositorGives;
        const char *asked;
    } cases[] = {
        {"X11", false, false, false, {}, "", "timer:attention"},
        {"X11, another window of the program has the focus", false, false, true, {}, "", "timer:attention"},
        {"X11, the timer has the focus", false, true, false, {}, "", ""},
        {"Wayland", true, false, false, {}, "mutter-2", "timer:token?|timer:activate mutter-2"},
        {"Wayland, the history has the focus: on the timer's surface",
         true,
         false,
         true,
         {},
         "sway-5",
         "timer:token?|timer:activate sway-5"},
        {"Wayland, the timer has the focus", true, true, false, {}, "sway-5", ""},
        {"Wayland without the protocol", true, false, false, {}, "", "timer:token?"},
        {"KDE: KWin marks it", true, false, false, true, "kwin-5", "mark"},
        {"KDE, KWin gone: the token", true, false, false, false, "kwin-5", "mark|timer:token?|timer:activate kwin-5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        startCase(c.tokenOnly, c.compositorGives);
        if (c.kwinTakes) {
            WindowActivation::setAttentionWay([this, takes = *c.kwinTakes](QWindow *) {
                asked << QStringLiteral("mark");
                return takes;
            });
        } else {
            WindowActivation::setAttentionWay(nullptr);
        }
        QWindow timer;
        timer.setObjectName(QStringLiteral("timer:"));
        if (!c.timerActive)
            timer.setFlags(Qt::ToolTip);
        QWindow history;
        if (c.otherHasFocus) {
            history.show();
            history.requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&history));
        }
        timer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&timer));
        if (c.timerActive) {
            timer.requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&timer));
        }
        WindowActivation::askForAttention(&timer);
        QTest::qWait(20);
        EXPECT_EQ(said().toStdString(), c.asked);
    }
    // Closed: nothing.
    asked.clear();
    QWindow closed;
    WindowActivation::askForAttention(&closed);
    WindowActivation::askForAttention(nullptr);
    QTest::qWait(20);
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
