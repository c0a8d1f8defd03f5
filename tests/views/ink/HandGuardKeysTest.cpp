// Space and Return act on what the user saw: on a control the program put
// under the keyboard, or that came to do something else under it, they
// wait a second; the user's own Tab, a text field and a control that kept
// its meaning take them at once. Keys come through the window as the
// desktop hands them over, on the program's clock.
#include "Guarded.h"
#include "support/RealInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// The keyboard: Space and Return on a control the program put under it,
// or that came to do something else under it, wait a second; the user's
// own Tab, a text field and a control that kept its meaning take them.
struct KeysTest : Guarded
{
    QPushButton *before = nullptr;
    QPushButton *moved = nullptr;
    QLineEdit *field = nullptr;

    void SetUp() override
    {
        Guarded::SetUp();
        before = button("Tap to begin now", QRect(10, 10, 180, 40));
        moved = button("Pause", QRect(10, 60, 180, 40));
        field = new QLineEdit(&window);
        field->setGeometry(10, 110, 180, 30);
        showWindow({200, 160});
    }
    void key(Qt::Key key = Qt::Key_Space) { RealInput::key(key); }
    void waitMs(int ms)
    {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
};

TEST_F(KeysTest, SpaceOnAControlTheProgramMovedTheKeyboardToWaitsASecond)
{
    QSignalSpy presses(moved, &QPushButton::clicked);
    for (const int after : {150, 300, 500, 700, 900}) {
        SCOPED_TRACE(testing::Message() << after << " ms after the move");
        before->setFocus(Qt::TabFocusReason);
        waitMs(2000);
        moved->setFocus(Qt::OtherFocusReason);
        waitMs(after);
        key(Qt::Key_Space);
        key(Qt::Key_Return);
        EXPECT_EQ(presses.size(), 0);
        EXPECT_FALSE(moved->isDown());
    }
    waitMs(1000);
    key(Qt::Key_Space);
    EXPECT_EQ(presses.size(), 1) << "a second after the move";
}

TEST_F(KeysTest, TheUsersOwnMoveAndATextFieldTakeTheKeyAtOnce)
{
    QSignalSpy presses(moved, &QPushButton::clicked);
    moved->setFocus(Qt::OtherFocusReason);
    waitMs(100);
    key(Qt::Key_Tab);
    key(Qt::Key_Backtab);
    ASSERT_TRUE(moved->hasFocus());
    key(Qt::Key_Space);
    EXPECT_EQ(presses.size(), 1) << "Space after the user's own Tab";

    QSignalSpy returns(field, &QLineEdit::returnPressed);
    field->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(returns.size(), 1) << "a text field the program focused took no Return";
}

TEST_F(KeysTest, AFocusedControlThatComesToDoSomethingElseWaitsAndOneThatKeptItsMeaningDoesNot)
{
    int pauses = 0;
    QObject::connect(moved, &QPushButton::clicked, moved, [this, &pauses] {
        ++pauses;
        moved->setText(moved->text() == QLatin1String("Pause") ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    });
    moved->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_EQ(pauses, 1);
    waitMs(300);
    key(Qt::Key_Space);
    EXPECT_EQ(pauses, 1) << "Space on Resume, 0.3 s after Pause became it";
    waitMs(800);
    key(Qt::Key_Space);
    EXPECT_EQ(pauses, 2);

    // Around it the screen changes (a phase ends): it still does the same.
    waitMs(2000);
    before->setText(QStringLiteral("Walk"));
    before->move(before->pos() + QPoint(0, 2));
    waitMs(150);
    key(Qt::Key_Space);
    EXPECT_EQ(pauses, 3);
}

// A key a screen reader's bridge hands back to the window (posted,
// unmarked) is the user's all the same: held the same.
TEST_F(KeysTest, AKeyAReadersBridgeHandsBackIsHeldTheSame)
{
    QSignalSpy presses(moved, &QPushButton::clicked);
    const auto bridgeHandsBack = [this] {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(window.windowHandle(),
                                        new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        QCoreApplication::processEvents();
    };
    waitMs(5000);
    moved->setFocus(Qt::OtherFocusReason);
    waitMs(100);
    bridgeHandsBack();
    EXPECT_EQ(presses.size(), 0);
    waitMs(1000);
    bridgeHandsBack();
    EXPECT_EQ(presses.size(), 1);
}

} // namespace
