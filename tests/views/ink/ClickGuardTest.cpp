// A click that changes the screen, and a second press right behind it
// (a double click): the control that took the first one's place is not
// pressed by the second.
#include "views/ViewTest.h"
#include "views/ink/ClickGuard.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

struct ClickGuardTest : ViewTest
{
    QWidget window;
    // "Tap to begin now" and the Pause that takes its place.
    QPushButton *first = new QPushButton(QStringLiteral("first"), &window);
    QPushButton *second = new QPushButton(QStringLiteral("second"), &window);

    void SetUp() override
    {
        ViewTest::SetUp();
        ClickGuard::install();
        window.resize(200, 100);
        first->setGeometry(20, 20, 160, 60);
        second->setGeometry(20, 20, 160, 60);
        second->hide();
        QObject::connect(first, &QPushButton::clicked, second, [this] {
            first->hide();
            second->show();
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint centre() const { return QPoint(100, 50); }
};

TEST_F(ClickGuardTest, TheSecondPressOfADoubleClickDoesNotPressWhatTheFirstBroughtUp)
{
    QSignalSpy firstClicks(first, &QPushButton::clicked);
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(firstClicks.size(), 1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(secondClicks.size(), 0) << "the double click's second press pressed the new control";
    EXPECT_FALSE(second->isDown());

    // A click of its own, later than a double click, presses it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(secondClicks.size(), 1);
}

TEST_F(ClickGuardTest, AControlThatShowedWithoutAClickTakesADoubleClicksPresses)
{
    // Shown by the program (a timer, the model), not by a click.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    first->hide();
    second->show();
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(secondClicks.size(), 2);
}

} // namespace
