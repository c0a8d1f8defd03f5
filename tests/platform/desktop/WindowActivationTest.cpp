// Taking the focus with the desktop's leave: the activation token is in
// XDG_ACTIVATION_TOKEN while the window's activation request runs (where
// Qt's Wayland plugin reads it), at once for a window on screen (minimised
// too, which KWin never exposes again until it is activated), on its first
// exposure for a window just shown, and never left behind for a program
// started later. Without a token, where the desktop gives the focus only on
// one, the desktop's own way is taken where it has one, else the window asks
// for the user's attention.
#include "platform/desktop/WindowActivation.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using Showing = WindowActivation::Showing;

struct WindowActivationTest : ::testing::Test
{
    QWindow window;
    // What the desktop was asked, in order: "activate <token or (none)>",
    // "attention", "way".
    QStringList asked;
    std::optional<bool> tokenOnly = false;

    void SetUp() override
    {
        qunsetenv(WindowActivation::kTokenVariable);
        install();
    }
    void install()
    {
        WindowActivation::Requests requests;
        requests.activate = [this](QWindow *window) {
            asked << window->objectName() + QStringLiteral("activate ")
                         + qEnvironmentVariable(WindowActivation::kTokenVariable, QStringLiteral("(none)"));
        };
        requests.attention = [this](QWindow *window) { asked << window->objectName() + QStringLiteral("attention"); };
        requests.tokenOnly = tokenOnly;
        WindowActivation::setRequestsForTesting(requests);
    }
    void TearDown() override
    {
        WindowActivation::setRequestsForTesting({});
        WindowActivation::setWithoutToken(nullptr);
        qunsetenv(WindowActivation::kTokenVariable);
    }
};

// A window on screen, exposed or not (minimised, or drawn no more while
// hidden by others), is asked at once, the token in place only meanwhile.
TEST_F(WindowActivationTest, AWindowOnScreenIsAskedAtOnceWithTheToken)
{
    for (const bool exposed : {true, false}) {
        SCOPED_TRACE(exposed ? "exposed" : "not exposed");
        asked.clear();
        QWindow shown;
        shown.show();
        if (exposed)
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        else
            ASSERT_FALSE(shown.isExposed());
        WindowActivation::activate(&shown, QStringLiteral("kwin-3"), Showing::onScreen);
        EXPECT_EQ(asked, QStringList{QStringLiteral("activate kwin-3")});
        EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));
    }
    WindowActivation::activate(nullptr, QStringLiteral("kwin-4"));
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(WindowActivationTest, AWindowJustShownIsAskedOnceItIsOnScreen)
{
    // Shown and asked at once, as the main window at launch: the window is
    // not on screen until the platform says so, and the token waits for
    // that. A newer token replaces a waiting one, also one that comes for
    // the window as shown by then.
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

// Without a token: the plain request where the desktop needs no token, and
// for a window the desktop meets for the first time; for a window on screen
// where it needs one, the desktop's own way where it takes the request,
// else the user's attention.
TEST_F(WindowActivationTest, WithoutATokenTheDesktopsWayElseAttention)
{
    enum class Way { none, takes, refuses };
    const struct
    {
        const char *what;
        bool tokenOnly;
        Showing showing;
        bool programHasFocus;
        Way way;
        const char *asked;
    } cases[] = {
        {"X11, on screen", false, Showing::onScreen, false, Way::takes, "activate (none)"},
        {"X11, just shown", false, Showing::justShown, false, Way::none, "activate (none)"},
        {"Wayland, just shown: the compositor decides", true, Showing::justShown, false, Way::takes, "activate (none)"},
        {"Wayland, the program has the focus: Qt asks a token with it", true, Showing::onScreen, true, Way::takes,
         "activate (none)"},
        {"Wayland, on screen, KWin's way", true, Showing::onScreen, false, Way::takes, "way"},
        {"Wayland, on screen, the way gone", true, Showing::onScreen, false, Way::refuses, "way|attention"},
        {"Wayland, on screen, no way", true, Showing::onScreen, false, Way::none, "attention"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        tokenOnly = c.tokenOnly;
        install();
        if (c.way == Way::none) {
            WindowActivation::setWithoutToken(nullptr);
        } else {
            WindowActivation::setWithoutToken([this, takes = c.way == Way::takes](QWindow *) {
                asked << QStringLiteral("way");
                return takes;
            });
        }
        // A window that the offscreen platform does not make active when it
        // shows (a tool tip's), so that the program has the focus only where
        // the case gives it.
        QWindow shown;
        shown.setFlags(Qt::ToolTip);
        QWindow focused;
        if (c.programHasFocus) {
            focused.show();
            focused.requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&focused));
        }
        shown.show();
        if (c.showing == Showing::onScreen) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        }
        ASSERT_EQ(QGuiApplication::focusWindow() != nullptr, c.programHasFocus);
        WindowActivation::activate(&shown, QString(), c.showing);
        QTest::qWait(20);
        EXPECT_EQ(asked.join(QLatin1Char('|')).toStdString(), c.asked);
    }
}

} // namespace
