// A click that changes the screen, and a second press right behind it
// (a double click): the control that took the first one's place is not
// pressed by the second.
#include "platform/fakes/FakeClock.h"
#include "support/StampedClicks.h"
#include "views/ViewTest.h"
#include "views/ink/ClickGuard.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

namespace {

// How the second control comes to stand where the first was.
enum class Takes {
    appearing, // shown in its place ("Tap to begin now" and the Pause after it)
    slidingIn, // moved up from below (the next row of a list, one row gone)
};

struct ClickGuardTest : ViewTest, ::testing::WithParamInterface<Takes>
{
    QWidget window;
    QPushButton *first = new QPushButton(QStringLiteral("first"), &window);
    QPushButton *second = new QPushButton(QStringLiteral("second"), &window);

    void SetUp() override
    {
        ViewTest::SetUp();
        ClickGuard::install();
        ClickGuard::guard(first);
        ClickGuard::guard(second);
        window.resize(200, 160);
        first->setGeometry(20, 20, 160, 60);
        if (GetParam() == Takes::appearing) {
            second->setGeometry(20, 20, 160, 60);
            second->hide();
        } else {
            second->setGeometry(20, 90, 160, 60);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The first control goes and the second takes its place.
    void replace()
    {
        first->hide();
        if (GetParam() == Takes::appearing)
            second->show();
        else
            second->move(20, 20);
    }

    QPoint centre() const { return QPoint(100, 50); }
};

TEST_P(ClickGuardTest, TheSecondPressOfADoubleClickDoesNotPressWhatTheFirstBroughtUp)
{
    QObject::connect(first, &QPushButton::clicked, second, [this] { replace(); });
    QSignalSpy firstClicks(first, &QPushButton::clicked);
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(firstClicks.size(), 1);
    EXPECT_TRUE(second->geometry().contains(centre()));
    EXPECT_EQ(secondClicks.size(), 0) << "the double click's second press pressed the new control";
    EXPECT_FALSE(second->isDown());

    // A click of its own, later than a double click, presses it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(secondClicks.size(), 1);
}

TEST_P(ClickGuardTest, AControlThatCameWithoutAClickTakesADoubleClicksPresses)
{
    // Brought by the program (a timer, the model), not by a click.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    replace();
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(secondClicks.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Controls, ClickGuardTest, ::testing::Values(Takes::appearing, Takes::slidingIn),
                         [](const auto &info) { return info.param == Takes::appearing ? "Appearing" : "SlidingIn"; });

// Clicks sent with times of their own, as the desktop stamps them.
struct TimedClicks : ViewTest
{
    StampedClicks clicks;

    void SetUp() override
    {
        ViewTest::SetUp();
        ClickGuard::install();
    }
    // Starts the clicks' times after every click before.
    void startTimes() { clicks.restart(); }
    // A press `after` ms after the last release, its release 40 ms later.
    void click(const QPoint &global, int after)
    {
        clicks.click(global, after, [] { QCoreApplication::processEvents(); });
    }
    static int interval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }
};

// A window over the main one that closes when its button is clicked (a
// popover whose task is picked, a sheet whose OK is pressed), and the
// control under it in the main window (a mode card, the timeline).
struct UncoveredTest : TimedClicks, ::testing::WithParamInterface<Qt::WindowType>
{
    QWidget window;
    QPushButton *under = new QPushButton(QStringLiteral("under"), &window);
    QWidget cover{&window, GetParam() | Qt::FramelessWindowHint};
    QPushButton *pick = new QPushButton(QStringLiteral("pick"), &cover);

    void SetUp() override
    {
        TimedClicks::SetUp();
        window.resize(300, 200);
        under->setGeometry(20, 20, 260, 160);
        // Only a press takes the keyboard to it.
        under->setFocusPolicy(Qt::ClickFocus);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ClickGuard::guardCover(&cover);
        QObject::connect(pick, &QPushButton::clicked, &cover, &QWidget::close);
        pick->setGeometry(0, 0, 120, 60);
        cover.setGeometry(QRect(window.mapToGlobal(QPoint(60, 60)), QSize(120, 60)));
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        startTimes();
    }
};

TEST_P(UncoveredTest, AClickRightAfterOneThatClosedAWindowDoesNotPressWhatItUncovered)
{
    QSignalSpy picks(pick, &QPushButton::clicked);
    QSignalSpy unders(under, &QPushButton::clicked);
    const QPoint onPick = pick->mapToGlobal(pick->rect().center());
    click(onPick, 0);
    ASSERT_EQ(picks.size(), 1);
    ASSERT_FALSE(cover.isVisible());

    // The second half of a double click, and a third click as quick.
    click(onPick, interval() / 2 - 40);
    EXPECT_EQ(unders.size(), 0) << "the second click pressed the control the closed window had covered";
    EXPECT_FALSE(under->isDown());
    EXPECT_NE(window.focusWidget(), under) << "the swallowed press took the keyboard to the control";

    // Outside the place the window held, a quick click is the user's own.
    click(window.mapToGlobal(QPoint(30, 30)), 20);
    EXPECT_EQ(unders.size(), 1);

    // So is one there once the double-click interval has passed.
    click(onPick, interval() + 10);
    EXPECT_EQ(unders.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, UncoveredTest, ::testing::Values(Qt::Popup, Qt::Dialog, Qt::ToolTip),
                         [](const auto &info) {
                             switch (info.param) {
                             case Qt::Popup:
                                 return "Popover";
                             case Qt::Dialog:
                                 return "Sheet";
                             default:
                                 return "AsidePopover";
                             }
                         });

// A page that a click brings up, whose control begins or ends something (a
// mode card after "Begin with this", Pause after "Tap to begin now"),
// standing where the click was; and a control that never said it can
// come up under a click.
struct PageAfterClickTest : TimedClicks
{
    QWidget window;
    QPushButton *open = new QPushButton(QStringLiteral("open"), &window);
    QPushButton *start = new QPushButton(QStringLiteral("start"), &window);
    QPushButton *plain = new QPushButton(QStringLiteral("plain"), &window);
    int kept = 0;

    void SetUp() override
    {
        TimedClicks::SetUp();
        kept = interval();
        ClickGuard::guard(start, GuardMoment::Stakes::startsOrEnds);
        window.resize(300, 200);
        for (QPushButton *b : {open, start, plain})
            b->setGeometry(20, 20, 200, 80);
        start->hide();
        plain->hide();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        startTimes();
    }
    void TearDown() override
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(kept);
        TimedClicks::TearDown();
    }
    QPoint at(int dx = 0) const { return window.mapToGlobal(QPoint(120 + dx, 60)); }
    // A click on "open" brings `next` up in its place.
    void openInto(QPushButton *next)
    {
        QObject::connect(open, &QPushButton::clicked, next, [this, next] {
            open->hide();
            next->show();
        });
        click(at(), 0);
        ASSERT_TRUE(next->isVisible());
    }
};

TEST_F(PageAfterClickTest, AStartThatAClickBroughtUpTakesNoPressForASlowDoubleClick)
{
    struct Case
    {
        int doubleClickInterval;
        int gap; // from the first click's press to the second's
        int dx;  // how far from the first click
        bool taken;
    };
    const Case cases[] = {
        {400, 150, 0, false}, {400, 500, 0, false}, {400, 300, 60, false},
        {700, 600, 0, false}, {400, 600, 0, true},  {700, 800, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.doubleClickInterval << ", " << c.gap << " ms, " << c.dx
                                        << " px away");
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(c.doubleClickInterval);
        open->show();
        start->hide();
        QObject::disconnect(open, nullptr, nullptr, nullptr);
        clicks.wait(2000);
        openInto(start);
        QSignalSpy starts(start, &QPushButton::clicked);
        // The first click's release was 40 ms after its press.
        click(at(c.dx), c.gap - 40);
        EXPECT_EQ(starts.size(), c.taken ? 1 : 0);
        EXPECT_FALSE(start->isDown());
    }
}

TEST_F(PageAfterClickTest, AControlThatNeverSaidSoCarriesNothingAndLosesNoPress)
{
    openInto(plain);
    EXPECT_FALSE(plain->property(ClickGuard::kShownAfter).isValid());
    QSignalSpy plains(plain, &QPushButton::clicked);
    click(at(), 100);
    EXPECT_EQ(plains.size(), 1) << "the guard held back a press on a control it was not asked to guard";
}

// The program, by itself, puts a control that begins or ends something
// where another guarded control stood (the end of a run puts Again where
// "Keep sitting" was): a press there a moment later was aimed at what
// went.
TEST_F(PageAfterClickTest, AStartThatTheProgramPutWhereAnotherControlStoodTakesNoPressForAMoment)
{
    FakeClock clock;
    Clock::setCurrent(&clock);
    const auto restore = qScopeGuard([] { Clock::setCurrent(nullptr); });
    ClickGuard::guard(open);
    clock.advance(5000);
    open->hide();
    start->show();
    QSignalSpy starts(start, &QPushButton::clicked);
    clock.advance(300);
    click(at(), 5000);
    EXPECT_EQ(starts.size(), 0) << "the press meant for the control that went pressed the one in its place";

    // Once the moment has passed, the press is the user's own.
    clock.advance(GuardMoment::afterClick(GuardMoment::Stakes::startsOrEnds, interval()));
    click(at(), 5000);
    EXPECT_EQ(starts.size(), 1);

    // A plain control in that place takes the press at once.
    start->hide();
    plain->show();
    QSignalSpy plains(plain, &QPushButton::clicked);
    click(at(), 5000);
    EXPECT_EQ(plains.size(), 1);
}

} // namespace
