// Where the shell puts the other windows on a screen with little room,
// through the real windows: the settings narrow to the room beside the
// timer rather than cover it, and open at their own width again where the
// room comes back.
#include "ShownApp.h"
#include "views/settings/SettingsView.h"

#include <QScreen>

namespace {

struct PlacedWindowsTest : ShownApp
{
    void SetUp() override
    {
        ShownApp::SetUp();
        open();
    }
};

TEST_F(PlacedWindowsTest, TheSettingsNarrowToTheRoomBesideTheTimerAndWidenAgain)
{
    PaperWindow *timer = main();
    const QRect screen = timer->screen()->availableGeometry();
    // The timer at the screen's left edge leaves less than the settings'
    // width at its right, more than their least.
    timer->move(screen.topLeft());
    settle();
    const int room = screen.right() - timer->frameGeometry().right();
    ASSERT_LT(room, SettingsView::kWidth);
    ASSERT_GE(room, SettingsView::kLeastWidth);
    app->openSettings();
    settle();
    PaperWindow *settings = app->window(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->frameGeometry().intersects(timer->frameGeometry()))
        << "the settings at " << settings->frameGeometry().x() << " over the timer";
    EXPECT_TRUE(screen.contains(settings->frameGeometry()));
    EXPECT_LE(settings->width(), room);
    EXPECT_GE(settings->width(), SettingsView::kLeastWidth);
    EXPECT_EQ(settings->height(), SettingsView::kHeight);
    EXPECT_EQ(settings->minimumSize(), settings->maximumSize()) << "the user still cannot resize them";

    // Closed, and opened again where the timer leaves room: their own width.
    settings->close();
    timer->resize(timer->minimumWidth(), timer->height());
    timer->move(screen.topLeft());
    settle();
    ASSERT_GE(screen.right() - timer->frameGeometry().right(), SettingsView::kWidth);
    app->openSettings();
    settle();
    EXPECT_EQ(settings->size(), QSize(SettingsView::kWidth, SettingsView::kHeight));
    EXPECT_FALSE(settings->frameGeometry().intersects(timer->frameGeometry()));
}

} // namespace
