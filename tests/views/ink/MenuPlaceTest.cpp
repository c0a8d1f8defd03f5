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

// A menu opened from a button on a panel never covers the panel: below it,
// else above, else beside it, within the window where it fits, else on the
// screen; over it only where the screen has no room anywhere around it.
TEST(MenuPlaceTest, AMenuFromAPanelOpensClearOfThePanel)
{
    const QRect screen(0, 0, 1366, 768);
    const QRect window(500, 20, 380, 700); // 500..879 × 20..719
    const QSize menu(200, 120);
    const struct
    {
        const char *what;
        QRect panel;
        QPoint at; // under the button
        QSize size;
        QPoint expected;
    } cases[] = {
        {"room below the panel", QRect(510, 100, 360, 240), QPoint(780, 330), menu, QPoint(879 + 1 - 200, 340)},
        {"the panel low in the window: above it", QRect(510, 400, 360, 240), QPoint(780, 630), menu,
         QPoint(680, 400 - 120)},
        {"the panel fills the window's height: beside it, on the screen", QRect(510, 30, 360, 680), QPoint(780, 300),
         menu, QPoint(870, 300)},
        {"no room anywhere around it: over it, within the window", QRect(0, 0, 1366, 700), QPoint(780, 300),
         QSize(200, 120), QPoint(879 + 1 - 200, 300)},
    };
    for (const auto &c : cases) {
        const QPoint at = MenuPlace::clearOf(c.at, c.size, c.panel, window, screen);
        EXPECT_EQ(at, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, c.size))) << c.what;
    }
}

} // namespace
