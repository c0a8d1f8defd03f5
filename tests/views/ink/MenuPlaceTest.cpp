// Where menus open: inside the window of what opened them where they fit.
#include "views/ink/MenuPlace.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuPlaceTest, AMenuStaysInsideItsWindowWhereItFitsElseOnTheScreen)
{
    const QRect screen(0, 0, 1366, 768);
    const QRect window(500, 20, 380, 700);
    const struct
    {
        const char *what;
        QPoint at;
        int flipAt;
        QSize size;
        QPoint expected;
    } cases[] = {
        {"room enough: where it was asked", QPoint(600, 200), 176, QSize(180, 120), QPoint(600, 200)},
        {"a button near the right edge: moved in", QPoint(840, 200), 176, QSize(180, 120), QPoint(880 - 180, 200)},
        {"near the bottom: above the button", QPoint(600, 660), 636, QSize(180, 120), QPoint(600, 636 - 120)},
        {"wider than the window: on the screen only", QPoint(840, 200), 176, QSize(420, 120), QPoint(840, 200)},
        {"wider still: kept on the screen", QPoint(1200, 200), 176, QSize(420, 120), QPoint(1366 - 420, 200)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MenuPlace::within(c.at, c.flipAt, c.size, window, screen), c.expected) << c.what;
}

} // namespace
