// Where a sheet stands in its window: hung from the top, centred across,
// as wide as it would like or the window's room, ending above the bottom.
#include "views/ink/SheetFit.h"

#include <gtest/gtest.h>

namespace {

using SheetFit::kInset;

TEST(SheetFitTest, ASheetHangsFromItsWindowsTopWithinItsWidth)
{
    const struct
    {
        const char *what;
        QSize window;
        int wanted;
        int height;
        QRect frame;
    } cases[] = {
        {"room enough: as wide as it would like, centred", QSize(600, 800), 400, 300, QRect(100, 0, 400, 300)},
        {"the usual window at text 1.0", QSize(380, 777), 400, 300, QRect(kInset, 0, 380 - 2 * kInset, 300)},
        {"at the largest text over the usual window", QSize(380, 777), 600, 300,
         QRect(kInset, 0, 380 - 2 * kInset, 300)},
        {"the least window", QSize(340, 520), 400, 200, QRect(kInset, 0, 340 - 2 * kInset, 200)},
        {"taller than the window: it ends above the bottom", QSize(380, 500), 400, 930,
         QRect(kInset, 0, 380 - 2 * kInset, 500 - kInset)},
        {"an odd room: the spare pixel on the right", QSize(601, 800), 400, 10, QRect(100, 0, 400, 10)},
        {"a window with no room at all still holds it", QSize(10, 10), 400, 100, QRect(4, 0, 1, 10 - kInset)},
    };
    for (const auto &c : cases) {
        const int width = SheetFit::width(c.wanted, c.window.width());
        EXPECT_EQ(SheetFit::frame(c.window, width, c.height), c.frame) << c.what;
    }
}

// What it holds never moves it: a taller content only makes it longer, and
// its place follows the window's width alone.
TEST(SheetFitTest, ContentGrowingOrShrinkingNeverMovesIt)
{
    for (const QSize window : {QSize(380, 777), QSize(475, 640), QSize(1200, 900)}) {
        const int width = SheetFit::width(465, window.width());
        const QPoint at = SheetFit::frame(window, width, 120).topLeft();
        for (const int height : {1, 240, 600, 2000})
            EXPECT_EQ(SheetFit::frame(window, width, height).topLeft(), at) << height;
    }
}

} // namespace
