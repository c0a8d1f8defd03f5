// How wide a popover's sheet opens and where: as its content wants where
// the window has room, else narrowed to the window's room (never below the
// content's least), and inside the window where it fits on a side of the
// anchor, else running past the window by no more than it must, always on
// the screen.
#include "views/ink/PopoverFit.h"

#include <gtest/gtest.h>

namespace {

using PopoverFit::kInset;

TEST(PopoverFitTest, ASheetNarrowsToItsWindowFirst)
{
    const QRect screen(0, 0, 1920, 1080);
    const struct
    {
        const char *what;
        QRect window;
        int wanted;
        int least;
        int width;
    } cases[] = {
        {"room enough: as wanted", QRect(770, 170, 380, 740), 342, 200, 342},
        {"at the largest text in the usual window", QRect(770, 170, 380, 740), 546, 300, 380 - 2 * kInset},
        {"at 1.25 with the largest text", QRect(274, 0, 475, 640), 546, 300, 475 - 2 * kInset},
        {"in the least window", QRect(0, 0, 340, 520), 430, 180, 340 - 2 * kInset},
        {"content that cannot be narrower: its least", QRect(770, 170, 380, 740), 546, 400, 400},
        {"a window partly off the screen: the part on it", QRect(1700, 0, 380, 740), 342, 150, 220 - 2 * kInset},
        {"no narrower than the least, no wider than the screen", QRect(0, 0, 380, 740), 3000, 2500, 1920},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PopoverFit::width(c.wanted, c.least, c.window, screen), c.width) << c.what;
}

TEST(PopoverFitTest, ASheetRunsPastItsWindowNoMoreThanItMust)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect window(700, 100, 380, 740); // 700..1079 × 100..839
    const struct
    {
        const char *what;
        QRect anchor;
        QSize size;
        Qt::Edge edge;
        QPoint at;
    } cases[] = {
        {"below, centred, moved in off the edge", QRect(1000, 300, 60, 24), QSize(300, 200), Qt::BottomEdge,
         QPoint(1080 - kInset - 300, 330)},
        {"no room below in the window: above", QRect(850, 760, 60, 24), QSize(300, 200), Qt::BottomEdge,
         QPoint(730, 554)},
        {"room on neither side: below, past the window by 90", QRect(850, 400, 60, 24), QSize(300, 500), Qt::BottomEdge,
         QPoint(730, 430)},
        {"room on neither side: above, past the window by 56", QRect(850, 550, 60, 24), QSize(300, 500), Qt::BottomEdge,
         QPoint(730, 44)},
        {"wider than the window: over it, past each edge alike where centred", QRect(860, 300, 60, 24), QSize(500, 200),
         Qt::BottomEdge, QPoint(640, 330)},
        {"wider than the window, the anchor at its right: no further right than it must", QRect(1000, 300, 60, 24),
         QSize(500, 200), Qt::BottomEdge, QPoint(700, 330)},
        {"to the right where the window has no room: the left", QRect(1000, 300, 60, 24), QSize(200, 150),
         Qt::RightEdge, QPoint(794, 237)},
    };
    for (const auto &c : cases) {
        const QPoint at = PopoverFit::placement(c.anchor, c.size, window, screen, c.edge);
        EXPECT_EQ(at, c.at) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, c.size))) << c.what;
        EXPECT_FALSE(QRect(at, c.size).intersects(c.anchor)) << c.what << ": the anchor stays in sight";
    }
}

} // namespace
