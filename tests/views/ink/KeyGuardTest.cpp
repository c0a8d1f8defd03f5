// A key on its way when the program moves the keyboard (the preparation
// ends and the keyboard goes to Pause) does not act on the control it
// moved to; the user's own moves and later keys do.
#include "platform/fakes/FakeClock.h"
#include "views/ViewTest.h"
#include "views/ink/ClickGuard.h"
#include "views/ink/GuardMoment.h"
#include "views/ink/KeyGuard.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <utility>

namespace {

struct KeyGuardTest : ViewTest
{
    FakeClock clock;
    QWidget window;
    QPushButton *before = new QPushButton(QStringLiteral("Tap to begin now"), &window);
    QPushButton *moved = new QPushButton(QStringLiteral("Pause"), &window);

    void SetUp() override
    {
        ViewTest::SetUp();
        Clock::setCurrent(&clock);
        KeyGuard::install();
        ClickGuard::guard(moved, GuardMoment::Stakes::startsOrEnds);
        window.resize(200, 120);
        before->setGeometry(10, 10, 180, 40);
        moved->setGeometry(10, 60, 180, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        Clock::setCurrent(nullptr);
        ViewTest::TearDown();
    }
    static int moment()
    {
        return GuardMoment::afterFocusMove(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
};

TEST_F(KeyGuardTest, SpaceAndReturnDoNothingOnAControlTheProgramJustMovedTo)
{
    QSignalSpy presses(moved, &QPushButton::clicked);
    before->setFocus(Qt::TabFocusReason);
    KeyGuard::moveFocus(moved);
    ASSERT_TRUE(moved->hasFocus());
    int at = 0;
    for (const int after : {100, 600}) {
        clock.advance(after - std::exchange(at, after));
        QTest::keyClick(moved, Qt::Key_Space);
        QTest::keyClick(moved, Qt::Key_Return);
        EXPECT_EQ(presses.size(), 0) << "a key " << after << " ms after the move pressed the control";
        EXPECT_FALSE(moved->isDown());
    }
    // Tab is the user's way on, and is not held back.
    QTest::keyClick(moved, Qt::Key_Tab);
    EXPECT_TRUE(before->hasFocus());

    // A move the user made takes Space at once.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(moved->hasFocus());
    QTest::keyClick(moved, Qt::Key_Space);
    EXPECT_EQ(presses.size(), 1);
}

TEST_F(KeyGuardTest, AKeyOnceTheMomentHasPassedActs)
{
    QSignalSpy presses(moved, &QPushButton::clicked);
    KeyGuard::moveFocus(moved);
    clock.advance(moment());
    QTest::keyClick(moved, Qt::Key_Space);
    EXPECT_EQ(presses.size(), 1);
}

// Space on Stay begins the round and puts the keyboard on Pause: that move
// answers the user's own key, and a second Space pauses.
TEST_F(KeyGuardTest, AMoveThatAnswersTheUsersKeyTakesTheNextOne)
{
    before->setFocus(Qt::TabFocusReason);
    QObject::connect(before, &QPushButton::clicked, moved, [this] { KeyGuard::moveFocus(moved); });
    QSignalSpy presses(moved, &QPushButton::clicked);
    clock.advance(5000);
    QTest::keyClick(before, Qt::Key_Space);
    ASSERT_TRUE(moved->hasFocus());
    clock.advance(100);
    QTest::keyClick(moved, Qt::Key_Space);
    EXPECT_EQ(presses.size(), 1);
}

// A control that begins or ends nothing (a field's neighbour, a tick)
// takes Space at once wherever the keyboard came from.
TEST_F(KeyGuardTest, AControlThatBeginsOrEndsNothingIsNotHeldBack)
{
    QSignalSpy presses(before, &QPushButton::clicked);
    clock.advance(5000);
    KeyGuard::moveFocus(before);
    QTest::keyClick(before, Qt::Key_Space);
    EXPECT_EQ(presses.size(), 1);
}

// With a screen reader, its bridge (AT-SPI) takes each key the desktop
// hands the window and posts a copy back to the window once the reader has
// seen it, no longer marked as the desktop's; the window hands it on to the
// focused control. Such a key is the user's: held back from the control the
// program just moved to, taken once the moment is over.
TEST_F(KeyGuardTest, AKeyAReadersBridgeHandsBackIsHeldTheSame)
{
    QSignalSpy presses(moved, &QPushButton::clicked);
    const auto bridgeHandsBack = [this] {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(window.windowHandle(),
                                        new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        QCoreApplication::processEvents();
    };
    clock.advance(60000); // long after any key the guard has seen
    KeyGuard::moveFocus(moved);
    ASSERT_TRUE(moved->hasFocus());
    clock.advance(100);
    bridgeHandsBack();
    EXPECT_EQ(presses.size(), 0) << "a key just after the move pressed the control";
    EXPECT_FALSE(moved->isDown());
    clock.advance(moment());
    bridgeHandsBack();
    EXPECT_EQ(presses.size(), 1) << "the key once the moment is over";
}

} // namespace
