/*
 * Checks the Popover's placement as pure calculations. It then shows real popovers to check that
 * one follows its anchor and closes with it, closes on Escape, and in aside mode leaves the
 * keyboard with the window beneath. A last test checks SegmentedControl's single choice by mouse,
 * arrows and program. Placement puts the popover 6 pixels off the chosen edge of the anchor,
 * centred along it. It flips to the other side when it will not fit and stays 8 pixels inside the
 * screen's sides.
 */
#include "views/ViewTest.h"
#include "views/ink/InkButton.h"
#include "views/ink/Popover.h"
#include "views/ink/PopupPanel.h"
#include "views/ink/SegmentedControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace {

using ChoiceWidgetsTest = ViewTest;

TEST_F(ChoiceWidgetsTest, APopoverOpensBesideItsAnchorAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    struct Case
    {
        const char *what;
        QRect anchor;
        Qt::Edge edge;
        QPoint expected;
    };
    // In the first case the anchor's centre x is 450, so x = 450 − 150 = 300, and y is the
    // anchor's bottom 130 plus the 6-pixel gap. In the second, 730 + 6 + 200 = 936 passes 800, so
    // it flips above: 700 − 6 − 200 = 494. On the left, centring gives 30 − 150 = −120, which is
    // held at 8.
    const Case cases[] = {
        {"below, centred", QRect(400, 100, 100, 30), Qt::BottomEdge, QPoint(300, 136)},
        {"no room below: above", QRect(400, 700, 100, 30), Qt::BottomEdge, QPoint(300, 494)},
        {"above as asked", QRect(400, 500, 100, 30), Qt::TopEdge, QPoint(300, 294)},
        {"no room above: below", QRect(400, 20, 100, 30), Qt::TopEdge, QPoint(300, 56)},
        {"kept inside the left edge", QRect(10, 100, 40, 30), Qt::BottomEdge, QPoint(8, 136)},
        {"kept inside the right edge", QRect(950, 100, 40, 30), Qt::BottomEdge, QPoint(692, 136)},
        {"to the right, centred", QRect(100, 300, 50, 50), Qt::RightEdge, QPoint(156, 225)},
        {"no room to the right: left", QRect(850, 300, 50, 50), Qt::RightEdge, QPoint(544, 225)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Popover::placement(c.anchor, size, screen, c.edge), c.expected) << c.what;
}

// Inside the anchor's window where it fits there (on one side of the
// anchor or the other), else past it no further than it must, on the
// screen.
TEST_F(ChoiceWidgetsTest, APopoverStaysInsideItsWindowWhereItFits)
{
    const QRect screen(0, 0, 1920, 1080);
    // The window spans x 700 to 1080 and y 100 to 840.
    const QRect window(700, 100, 380, 740);
    const QSize size(300, 200);
    // Near the right edge the centred x of 880 would end at 1180, so it moves in to 1080 − 8 − 300
    // = 772. Low in the window, 784 + 6 + 200 = 990 passes 840, so it goes above the anchor.
    const struct
    {
        const char *what;
        QRect anchor;
        QSize size;
        QPoint expected;
    } cases[] = {
        {"near the window's right edge: moved in", QRect(1000, 300, 60, 24), size, QPoint(1080 - 8 - 300, 330)},
        {"near its left edge: moved in", QRect(710, 300, 60, 24), size, QPoint(700 + 8, 330)},
        {"low in the window: above the anchor", QRect(850, 760, 60, 24), size, QPoint(730, 760 - 6 - 200)},
        {"wider than the window: over it, past it no further than it must", QRect(1000, 300, 60, 24), QSize(500, 200),
         QPoint(700, 330)},
    };
    for (const auto &c : cases) {
        const QPoint at = Popover::placement(c.anchor, c.size, window, screen, Qt::BottomEdge);
        EXPECT_EQ(at, c.expected) << c.what;
        // Containment is asserted only when the popover is no wider than the window; the 500-wide
        // case overhangs it.
        if (c.size.width() <= window.width()) {
            EXPECT_TRUE(window.contains(QRect(at, c.size))) << c.what;
        }
    }
}

// An open popover follows its anchor when the anchor moves (a row
// re-sorted in its list) and closes when the anchor goes out of sight.
TEST_F(ChoiceWidgetsTest, APopoverFollowsItsAnchorAndClosesWhenItGoes)
{
    QWidget window;
    window.resize(380, 600);
    auto *row = new QWidget(&window);
    row->setGeometry(0, 40, 380, 40);
    auto *anchor = new InkButton(QStringLiteral("期日"), InkLook::plain(Kiv::font(12), {}, {}), row);
    anchor->setGeometry(300, 8, 60, 24);
    window.show();
    auto *popover = new Popover(anchor);
    auto *content = new QWidget;
    content->setFixedSize(200, 120);
    popover->setContent(content);
    QSignalSpy dismissed(popover, &Popover::dismissed);
    popover->open();
    ASSERT_TRUE(popover->isVisible());
    // room is the margin around the popover's visible sheet; sheet() strips it from all four
    // sides, so the checks measure the sheet itself.
    const int room = PopupPanel::room(popover);
    auto sheet = [popover, room] {
        return QRect(popover->pos() + QPoint(room, room), popover->size() - 2 * QSize(room, room));
    };
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inside.contains(sheet())) << "inside the window, not past its right edge";
    // The gap from the anchor's bottom to the sheet's top, both in global coordinates.
    auto below = [anchor, &sheet] { return sheet().top() - (anchor->mapToGlobal(QPoint(0, anchor->height())).y()); };
    EXPECT_EQ(below(), 6);

    // Moving the row carries the anchor inside it; the open popover must keep the same 6-pixel gap
    // without being reopened.
    row->move(0, 300); // re-sorted further down the list
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(below(), 6) << "it went with its row";
    EXPECT_TRUE(inside.contains(sheet()));

    row->hide(); // the row went
    // Hiding the row hides the anchor, which closes the popover and emits dismissed once.
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(dismissed.size(), 1);
}

TEST_F(ChoiceWidgetsTest, APopoverClosesOnEscapeAndSaysSo)
{
    QWidget window;
    auto *anchor = new InkButton(QStringLiteral("選ぶ"), InkLook::plain(Kiv::font(12), {}, {}), &window);
    window.resize(300, 200);
    window.show();
    auto *popover = new Popover(anchor);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(14, 14, 14, 14);
    auto *edit = new QLineEdit(content);
    layout->addWidget(edit);
    popover->setContent(content);
    QSignalSpy dismissed(popover, &Popover::dismissed);

    popover->open();
    EXPECT_TRUE(popover->isVisible());
    // 28 is the content's left and right margins of 14 each around the line edit.
    EXPECT_GE(popover->width(), edit->sizeHint().width() + 28);
    QTest::keyClick(popover, Qt::Key_Escape);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(dismissed.size(), 1);
}

// Opened aside, a popover leaves the keyboard with the window beneath and
// closes on a click elsewhere or Escape there; opened again as a popover,
// it takes the keys.
TEST_F(ChoiceWidgetsTest, APopoverOpenedAsideLeavesTheKeysWhereTheyAre)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *anchor = new InkButton(QStringLiteral("選ぶ"), InkLook::plain(Kiv::font(12), {}, {}), &window);
    column->addWidget(field);
    column->addWidget(anchor);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    // The window must be active before the field takes focus, so that keys typed later reach the
    // field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    auto *popover = new Popover(anchor);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *inside = new InkButton(QStringLiteral("押す"), InkLook::plain(Kiv::font(12), {}, {}), content);
    layout->addWidget(inside);
    popover->setContent(content);
    QSignalSpy dismissed(popover, &Popover::dismissed);
    QSignalSpy pressed(inside, &InkButton::clicked);

    struct Case
    {
        const char *what;
        std::function<void()> closeIt;
    };
    // Given null, QTest::keyClick sends the key to the focused widget, here the field in the
    // window. The third case closes this popover by opening another one aside.
    const Case cases[] = {
        {"a click in the window", [&] { QTest::mouseClick(field, Qt::LeftButton); }},
        {"Escape in the window", [&] { QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape); }},
        {"another opened aside",
         [&] {
             auto *other = new Popover(field);
             other->setContent(new QWidget);
             other->openAside();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // dismissed is cleared each round, so each way of closing must emit exactly one dismissal.
        dismissed.clear();
        popover->openAside();
        ASSERT_TRUE(popover->isVisible());
        EXPECT_TRUE(popover->isAside());
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_FALSE(QApplication::activePopupWidget());
        // Keys typed while the popover is aside still go to the field; its text grows across
        // rounds, hence endsWith.
        QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("ab"));
        EXPECT_TRUE(field->hasFocus());
        EXPECT_TRUE(field->text().endsWith(QStringLiteral("ab")));
        c.closeIt();
        EXPECT_FALSE(popover->isVisible());
        EXPECT_EQ(dismissed.size(), 1);
    }

    // Its buttons take clicks.
    popover->openAside();
    QTest::mouseClick(inside, Qt::LeftButton);
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_TRUE(popover->isVisible());

    // open() while shown aside: the same popover, now a popup with the keys,
    // and no dismissal in between.
    dismissed.clear();
    // open() on a popover already shown aside turns it into a popup in place.
    popover->open();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_FALSE(popover->isAside());
    EXPECT_EQ(QApplication::activePopupWidget(), popover);
    EXPECT_EQ(dismissed.size(), 0);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(dismissed.size(), 1);
}

TEST_F(ChoiceWidgetsTest, ASegmentedControlChoosesOneByClickOrArrows)
{
    SegmentedControl control({QStringLiteral("予定"), QStringLiteral("したこと")});
    control.setAccessibleName(QStringLiteral("種類"));
    control.show();
    QSignalSpy changed(&control, &SegmentedControl::currentChanged);
    EXPECT_EQ(control.currentIndex(), 0);
    EXPECT_TRUE(control.segment(0)->isChecked());

    QTest::mouseClick(control.segment(1), Qt::LeftButton);
    EXPECT_EQ(control.currentIndex(), 1);
    EXPECT_TRUE(control.segment(1)->isChecked());
    EXPECT_FALSE(control.segment(0)->isChecked());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.constFirst().constFirst().toInt(), 1);

    QTest::mouseClick(control.segment(1), Qt::LeftButton);
    EXPECT_EQ(changed.size(), 1) << "choosing the chosen one changes nothing";

    // Left moves the choice and the focus to the previous segment and stops at the first rather
    // than wrapping.
    control.segment(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control.segment(1), Qt::Key_Left);
    EXPECT_EQ(control.currentIndex(), 0);
    EXPECT_EQ(control.focusWidget(), control.segment(0)) << "the focus moves with the choice";
    QTest::keyClick(control.segment(0), Qt::Key_Left);
    EXPECT_EQ(control.currentIndex(), 0) << "stops at the first";
    EXPECT_EQ(changed.size(), 2);

    // setCurrentIndex does not emit currentChanged, so the signal reports only the user's choices.
    control.setCurrentIndex(1);
    EXPECT_EQ(control.currentIndex(), 1);
    EXPECT_EQ(changed.size(), 2) << "a change by the program is not reported";
    // Only the chosen segment takes Tab focus; the others take focus only by click, so Tab enters
    // the control once.
    EXPECT_EQ(control.segment(1)->focusPolicy(), Qt::StrongFocus) << "Tab reaches the chosen segment";
    EXPECT_EQ(control.segment(0)->focusPolicy(), Qt::ClickFocus);
}

} // namespace
