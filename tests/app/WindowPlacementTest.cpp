// Where the program's other windows open beside the main window, without
// widgets (WindowPlacement): on the screens people have, at the text sizes
// they use, in every order of opening.
#include "app/WindowPlacement.h"
#include "views/reading/GlossaryView.h"
#include "views/reading/HistoryView.h"

#include <QList>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

// The other windows open beside the main window on the side with more
// room, the gap giving way where the room is short; where neither side has
// room they open over it, against the area's edge on the side with more
// room (its left on a tie), covering as little of it as they can; and never
// past the area (the screen less its panels, frames included).
TEST(WindowPlacementTest, BesideTheMainWindowWhereThereIsRoomElseOverIt)
{
    const QRect screen(0, 0, 1920, 1080);
    // Settings' frame: 440 × 560 within an X11 frame of 1 + 1 across and a
    // title bar of 28.
    const QSize settings(442, 589);
    const struct
    {
        const char *what;
        QRect main;
        QRect available;
        QSize window;
        QPoint at;
    } cases[] = {
        {"1920×1080 at 1.5: 450 free at each side, the gap gives way", QRect(450, 0, 380, 720), QRect(0, 0, 1280, 720),
         settings, QPoint(830 + 8, 0)},
        {"room at both sides, more at the right", QRect(760, 170, 400, 780), screen, settings, QPoint(1160 + 12, 170)},
        {"more room at the left", QRect(1300, 100, 380, 740), screen, settings, QPoint(1300 - 12 - 442, 100)},
        {"room for the frame and a pixel: a pixel apart", QRect(442, 0, 380, 720), QRect(0, 0, 1265, 720), settings,
         QPoint(823, 0)},
        {"1280×800 at 1.25 under a top panel: no room, over its left at the area's edge", QRect(322, 32, 380, 608),
         QRect(0, 32, 1024, 608), settings, QPoint(0, 32)},
        {"no room, more at the right: over its right at the area's edge", QRect(100, 50, 380, 500),
         QRect(0, 0, 1024, 640), QSize(600, 400), QPoint(1024 - 600, 50)},
        {"low on the screen: lifted into it", QRect(760, 700, 400, 780), screen, QSize(440, 560),
         QPoint(1172, 1080 - 560)},
        {"a panel at the right: a window too wide to go beside stops at it", QRect(50, 100, 380, 740),
         QRect(0, 0, 1872, 1080), QSize(1500, 600), QPoint(1872 - 1500, 100)},
        {"a screen beside another", QRect(1920 + 100, 50, 400, 780), QRect(1920, 0, 1280, 1024), QSize(440, 560),
         QPoint(1920 + 100 + 400 + 12, 50)},
        {"taller than the area: its top at the area's top", QRect(322, 32, 380, 608), QRect(0, 32, 1024, 608),
         QSize(600, 900), QPoint(0, 32)},
    };
    for (const auto &c : cases) {
        const QPoint at = WindowPlacement::beside(c.main, c.window, c.available);
        EXPECT_EQ(at, c.at) << c.what;
        const QRect frame(at, c.window);
        if (c.window.height() <= c.available.height()) {
            EXPECT_TRUE(c.available.contains(frame)) << c.what;
        }
        // Beside where a side has room: the main window stays in sight.
        const bool room =
            c.window.width() <= std::max(c.available.right() - c.main.right(), c.main.left() - c.available.left());
        EXPECT_EQ(frame.intersects(c.main), !room) << c.what;
    }
    // Larger than the screen: its top-left corner stays on it.
    EXPECT_EQ(WindowPlacement::beside(QRect(0, 0, 380, 740), QSize(2000, 1200), screen), QPoint(0, 0));

    // The history (460 wide, 420 at the least) where 450 are free at each
    // side: narrowed to stand beside, a pixel apart; one that cannot be as
    // narrow, or needs not be, keeps its width.
    const QRect centred(450, 0, 380, 720);
    const QRect small(0, 0, 1280, 720);
    EXPECT_EQ(WindowPlacement::besideWidth(centred, 462, 422, small), 449);
    EXPECT_EQ(WindowPlacement::besideWidth(centred, 462, 452, small), 462);
    EXPECT_EQ(WindowPlacement::besideWidth(centred, 442, 300, small), 442);
}

// The main window on the screens people have, its frame (a title bar of
// 30) included: the ideal 380×740 where it fits, else what the area has,
// and never a title bar above the area or a bottom edge below it.
TEST(WindowPlacementTest, TheMainWindowOpensWholeOnTheScreen)
{
    const QSize ideal(380, 740 + 30);
    const struct
    {
        const char *what;
        QRect available;
        QRect frame;
    } cases[] = {
        {"1920×1080 at 1×: as wanted, centred", QRect(0, 0, 1920, 1080 - 40), QRect(770, 135, 380, 770)},
        {"1366×768 at 1×: as tall as the area", QRect(0, 0, 1366, 768), QRect(493, 0, 380, 768)},
        {"1280×800 at 1.25, a top panel of 32", QRect(0, 32, 1024, 640 - 32), QRect(322, 32, 380, 608)},
        {"1920×1080 at 1.5, a second screen", QRect(1920, 0, 1280, 720), QRect(1920 + 450, 0, 380, 720)},
        {"narrower than the window", QRect(0, 0, 300, 500), QRect(0, 0, 300, 500)},
    };
    for (const auto &c : cases) {
        const QRect frame = WindowPlacement::centred(ideal, c.available);
        EXPECT_EQ(frame, c.frame) << c.what;
        EXPECT_TRUE(c.available.contains(frame)) << c.what;
    }
}

// A window that reaches past the area comes back whole: moved in, and cut
// at its bottom and right where it is larger, its title bar in reach.
TEST(WindowPlacementTest, AFrameIsBroughtWithinTheArea)
{
    const QRect area(0, 0, 1366, 768);
    const struct
    {
        const char *what;
        QRect frame;
        QRect fitted;
    } cases[] = {
        {"within: as it is", QRect(100, 100, 380, 600), QRect(100, 100, 380, 600)},
        {"past the bottom: lifted", QRect(493, 34, 380, 766), QRect(493, 2, 380, 766)},
        {"taller than the area: cut", QRect(493, 34, 380, 800), QRect(493, 0, 380, 768)},
        {"title bar above the area: lowered", QRect(40, -43, 380, 500), QRect(40, 0, 380, 500)},
        {"off the right edge", QRect(1200, 100, 380, 600), QRect(1366 - 380, 100, 380, 600)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowPlacement::fitted(c.frame, area), c.fitted) << c.what;
}

// The width of `other`'s title bar that `frame` (over it) leaves uncovered.
int titleInReach(const QRect &other, const QRect &frame, int titleBar)
{
    const QRect title(other.left(), other.top(), other.width(), titleBar);
    if (!title.intersects(frame))
        return other.width();
    return std::max({frame.left() - title.left(), title.right() - frame.right(), 0});
}

// Whether a frame of `size` has a place on the area that covers none of
// `inSight`, by trying every place.
bool hasFreePlace(const QSize &size, const QRect &available, const QList<QRect> &inSight)
{
    for (int y = available.top(); y + size.height() <= available.bottom() + 1; ++y)
        for (int x = available.left(); x + size.width() <= available.right() + 1; ++x) {
            const QRect frame(QPoint(x, y), size);
            if (std::none_of(inSight.begin(), inSight.end(), [&frame](const QRect &r) { return r.intersects(frame); }))
                return true;
        }
    return false;
}

// The most of every title bar in `inSight` that a frame of `size` can leave
// in reach anywhere on the area.
int mostTitleInReach(const QSize &size, const QRect &available, const QList<QRect> &inSight, int titleBar)
{
    int most = 0;
    for (int y = available.top(); y + size.height() <= available.bottom() + 1; ++y)
        for (int x = available.left(); x + size.width() <= available.right() + 1; ++x) {
            const QRect frame(QPoint(x, y), size);
            int least = std::numeric_limits<int>::max();
            for (const QRect &other : inSight)
                least = std::min(least, titleInReach(other, frame, titleBar));
            most = std::max(most, least);
        }
    return most;
}

// Two and three of the other windows opened one after another on the
// screens people have, at the largest text, with the main window in sight,
// minimised and closed: none covers another while the area has a free place
// for it; where none is left, every title bar it covers keeps a grip's
// width in reach, and no window stands over another without a title bar's
// height or a step between their corners.
TEST(WindowPlacementTest, WindowsOpenedTogetherKeepClearOfOneAnother)
{
    // Frames as the desktop draws them (a border of 1, a title bar of 28);
    // the windows as large as they ask to be at the largest text (the
    // glossary's least size grows with it), no larger than the area.
    const int titleBar = 28;
    const QSize around(2, titleBar + 1);
    const double largest = 1.6;
    const struct
    {
        const char *name;
        QSize wanted;
        int leastWidth;
    } windows[] = {
        {"settings", QSize(440, 560) + around, 440 + around.width()},
        {"history", QSize(460, 520) + around, 420 + around.width()},
        {"glossary", QSize(int(std::ceil(380 * largest)), int(std::ceil(420 * largest))) + around,
         int(std::ceil(380 * largest)) + around.width()},
    };
    const struct
    {
        const char *what;
        QRect available;
    } screens[] = {
        {"1366×768", QRect(0, 0, 1366, 768)},
        {"1920×1080 at 1.5, a bottom panel", QRect(0, 0, 1280, 720 - 30)},
        {"1280×800 at 1.25, a top panel", QRect(0, 32, 1024, 640 - 32)},
    };
    enum class Main { shown, minimised, closed };
    const QList<QList<int>> orders{{0, 1}, {1, 2}, {2, 1}, {0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    for (const auto &screen : screens)
        for (const Main state : {Main::shown, Main::minimised, Main::closed})
            for (const QList<int> &order : orders) {
                const QRect main = WindowPlacement::centred(QSize(380, 740) + around, screen.available);
                QList<QRect> inSight;
                if (state == Main::shown)
                    inSight << main;
                QList<QRect> opened;
                QString trace = QString::fromUtf8(screen.what)
                                + (state == Main::shown       ? QStringLiteral(", main in sight:")
                                   : state == Main::minimised ? QStringLiteral(", main minimised:")
                                                              : QStringLiteral(", main closed:"));
                for (const int index : order) {
                    trace += QLatin1Char(' ') + QString::fromLatin1(windows[index].name);
                    SCOPED_TRACE(trace.toStdString());
                    WindowPlacement::Opening opening;
                    opening.main = main;
                    opening.mainInSight = state == Main::shown;
                    opening.others = opened;
                    opening.available = screen.available;
                    opening.wanted = windows[index].wanted.boundedTo(screen.available.size());
                    opening.leastWidth = windows[index].leastWidth;
                    opening.titleBar = titleBar;
                    const QRect frame = WindowPlacement::open(opening);
                    EXPECT_TRUE(screen.available.contains(frame)) << frame.x() << "," << frame.y();
                    EXPECT_GE(frame.width(), std::min(windows[index].leastWidth, screen.available.width()));
                    if (hasFreePlace(frame.size(), screen.available, inSight)) {
                        for (const QRect &other : inSight)
                            EXPECT_FALSE(other.intersects(frame))
                                << "covers " << other.x() << "," << other.y() << " " << other.width() << "×"
                                << other.height() << " at " << frame.x() << "," << frame.y();
                    } else {
                        // The title bars it covers in reach: a grip's width,
                        // or as much as any place on the area leaves.
                        const int wanted = std::min(mostTitleInReach(frame.size(), screen.available, inSight, titleBar),
                                                    WindowPlacement::kTitleReach);
                        for (const QRect &other : inSight) {
                            EXPECT_GE(titleInReach(other, frame, titleBar), wanted)
                                << "hides the title of " << other.x() << "," << other.y() << " at " << frame.x() << ","
                                << frame.y();
                            if (other.intersects(frame)) {
                                EXPECT_TRUE(std::abs(frame.top() - other.top()) >= titleBar + WindowPlacement::kGap
                                            || std::abs(frame.left() - other.left()) >= WindowPlacement::kStep)
                                    << "not exactly over another";
                            }
                        }
                    }
                    opened << frame;
                    inSight << frame;
                }
            }
}

// Where the main window stands beside a free area, the first window goes
// beside it and the next at its other side; with the main window closed the
// next goes beside the first, not over it.
TEST(WindowPlacementTest, TheSecondOpensAtTheOtherSideThenBesideTheFirst)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect main(760, 170, 400, 780);
    WindowPlacement::Opening opening;
    opening.main = main;
    opening.available = screen;
    opening.wanted = QSize(440, 560);
    opening.leastWidth = 440;
    const QRect first = WindowPlacement::open(opening);
    EXPECT_EQ(first, QRect(QPoint(1160 + 12, 170), QSize(440, 560)));
    opening.others = {first};
    EXPECT_EQ(WindowPlacement::open(opening).topLeft(), QPoint(760 - 12 - 440, 170)) << "the other side";
    // Closed at the screen's left edge: the second beside the first.
    opening.main = QRect(0, 0, 380, 740);
    opening.mainInSight = false;
    opening.others = {QRect(WindowPlacement::beside(opening.main, opening.wanted, screen), opening.wanted)};
    ASSERT_EQ(opening.others.first().topLeft(), QPoint(392, 0));
    const QRect second = WindowPlacement::open(opening);
    EXPECT_FALSE(second.intersects(opening.others.first()));
    EXPECT_EQ(second.top(), 0);
}

// On the screens where a side's room is a few pixels short of a window's
// frame (1920×1080 at 1.5: openbox's borders of one device pixel count as a
// whole logical pixel each): the window narrowed to the free side's own room
// stands beside the main window; where no place is free, it goes over
// another window rather than over the main window (a pinned main window
// would stand over it), a title bar's height below that one's top.
TEST(WindowPlacementTest, AWindowGivesWayToTheFreeSideAndNeverCoversTheMainWindow)
{
    // 1920×1080 at 1.5, in logical pixels: the main window's frame 450–831
    // (448 free at its right, 450 at its left), the history 448 × 520
    // within a border of 1 and a title bar of 28, 420 wide at the least.
    const QRect available(0, 0, 1280, 720);
    const QRect main(450, 0, 382, 713);
    const QSize history(450, 549);
    const int least = 422;
    const QRect settingsLeft(0, 0, 442, 589);
    const QRect glossaryRight(838, 0, 442, 589);
    const struct
    {
        const char *what;
        QList<QRect> others;
        QRect expected; // where it is exactly known
    } cases[] = {
        {"the first: at the side with more room, a pixel apart", {}, QRect(0, 0, 449, 549)},
        {"the settings at the left: narrowed to the right's room", {settingsLeft}, QRect(833, 0, 447, 549)},
        {"the glossary at the right: at the left", {glossaryRight}, QRect(0, 0, 449, 549)},
        {"both sides taken: over one of them", {settingsLeft, glossaryRight}, QRect()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement::Opening opening;
        opening.main = main;
        opening.others = c.others;
        opening.available = available;
        opening.wanted = history;
        opening.leastWidth = least;
        opening.titleBar = 28;
        const QRect frame = WindowPlacement::open(opening);
        EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width();
        EXPECT_FALSE(frame.intersects(main)) << "over the main window at " << frame.x() << "," << frame.y();
        EXPECT_GE(frame.width(), least);
        if (!c.expected.isNull()) {
            EXPECT_EQ(frame, c.expected) << frame.x() << "," << frame.y() << " " << frame.width();
        }
        for (const QRect &other : c.others) {
            EXPECT_GE(titleInReach(other, frame, opening.titleBar), WindowPlacement::kTitleReach);
            if (frame.intersects(other)) {
                EXPECT_GE(std::abs(frame.top() - other.top()), opening.titleBar + WindowPlacement::kGap);
            }
        }
    }
}

// A laptop's 1280×800 at 1.25 (1024×640 logical pixels) with the timer in
// the middle leaves 321 free at each side: the glossary and then History,
// narrowed to their least widths in openbox's borders of one logical pixel,
// stand one at each side, neither over the timer nor over the other.
TEST(WindowPlacementTest, GlossaryAndHistoryBothStandBesideTheTimerOnALaptop)
{
    const QRect available(0, 0, 1024, 640);
    const QRect main = WindowPlacement::centred(QSize(382, 640), available);
    const int frames = 2;
    WindowPlacement::Opening glossary;
    glossary.main = main;
    glossary.available = available;
    glossary.wanted = QSize(475 + frames, 630);
    glossary.leastWidth = GlossaryView::kLeastWidth + frames;
    glossary.titleBar = 19;
    const QRect first = WindowPlacement::open(glossary);
    WindowPlacement::Opening history = glossary;
    history.others = {first};
    history.wanted = QSize(460 + frames, 540);
    history.leastWidth = HistoryView::kLeastWidth + frames;
    const QRect second = WindowPlacement::open(history);
    for (const QRect &frame : {first, second}) {
        EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width();
        EXPECT_FALSE(frame.intersects(main)) << "over the timer at " << frame.x() << "," << frame.y();
    }
    EXPECT_FALSE(first.intersects(second)) << "History at " << second.x() << "," << second.y() << " " << second.width();
}

} // namespace
