// Taking the focus with the desktop's leave: the activation token is in
// XDG_ACTIVATION_TOKEN while the window's activation request runs (where
// Qt's Wayland plugin reads it), never before the window is on screen, and
// never left behind for a program started later.
#include "platform/desktop/WindowActivation.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct WindowActivationTest : ::testing::Test
{
    QWindow window;
    // The token in the environment at each request, "(none)" for none.
    QStringList seen;

    void SetUp() override
    {
        qunsetenv(WindowActivation::kTokenVariable);
        WindowActivation::setRequestForTesting([this](QWindow *asked) {
            EXPECT_TRUE(asked->isExposed());
            seen << asked->objectName()
                        + qEnvironmentVariable(WindowActivation::kTokenVariable, QStringLiteral("(none)"));
        });
    }
    void TearDown() override
    {
        WindowActivation::setRequestForTesting(nullptr);
        qunsetenv(WindowActivation::kTokenVariable);
    }
};

TEST_F(WindowActivationTest, AShownWindowIsActivatedWithTheTokenInPlace)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WindowActivation::activate(&window, QStringLiteral("kwin-3"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("kwin-3")});
    EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));

    // Without a token the request is the plain one.
    WindowActivation::activate(&window);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("kwin-3"), QStringLiteral("(none)")}));
    WindowActivation::activate(nullptr, QStringLiteral("kwin-4"));
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(WindowActivationTest, AWindowNotOnScreenYetIsActivatedOnceItIs)
{
    // Shown and asked at once, as the main window at launch: the window is
    // not on screen until the platform says so, and the token waits for
    // that. A newer token replaces a waiting one.
    window.show();
    ASSERT_FALSE(window.isExposed());
    WindowActivation::activate(&window, QStringLiteral("first"));
    WindowActivation::activate(&window, QStringLiteral("second"));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }));
    QTest::qWait(20);
    EXPECT_EQ(seen, QStringList{QStringLiteral("second")});
    EXPECT_FALSE(qEnvironmentVariableIsSet(WindowActivation::kTokenVariable));

    // A window hidden before it showed is not activated later.
    QWindow other;
    other.setObjectName(QStringLiteral("other:"));
    other.show();
    WindowActivation::activate(&other, QStringLiteral("late"));
    other.hide();
    QTest::qWait(50);
    EXPECT_EQ(seen, QStringList{QStringLiteral("second")});
}

} // namespace
