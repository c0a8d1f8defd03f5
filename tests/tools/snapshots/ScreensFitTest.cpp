// Every screen and state of the picture tool, live at the main window's
// ideal and least sizes (its own windows at their sizes), at text scale 1.0
// and 1.6, in Japanese and English, walked by the layout check: nothing
// overlaps, leaves its parent, is squeezed or cut, and the window takes the
// size. One test per screen, so that they run side by side.
#include "snapshots/ScreenStage.h"
#include "tools/snapshots/ScreenParams.h"
#include "snapshots/Screens.h"
#include "snapshots/SnapshotRig.h"
#include "support/LayoutCheck.h"
#include "views/ink/StillPicture.h"

#include "app/RootView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct ScreensFit : ::testing::TestWithParam<std::string>
{
};

const Screen &screenNamed(const std::string &name)
{
    static const Screen none;
    const Screen *screen = ScreenParams::named(name);
    return screen ? *screen : none;
}

TEST_P(ScreensFit, AtEverySizeScaleAndLanguage)
{
    const Screen &screen = screenNamed(GetParam());
    ASSERT_TRUE(bool(screen.build));
    SnapshotRig rig;
    QStringList failures;
    for (bool japanese : {true, false})
        for (double scale : {1.0, 1.6}) {
            StillPicture::Applied applied({Kiv::Appearance::light, scale, japanese, 1.0});
            const QList<QSize> sizes = screen.inMainWindow() ? Screens::mainWindowSizes() : QList<QSize>{QSize()};
            for (const QSize size : sizes) {
                ScreenStage stage(screen, rig, ScreenStage::Form::live, size);
                QStringList found;
                if (!stage.refusedSize().isEmpty())
                    found << stage.refusedSize();
                found << LayoutCheck::findings(stage.widget());
                for (QWidget *window : stage.openedWindows())
                    found << LayoutCheck::findings(window);
                if (found.isEmpty())
                    continue;
                failures << QStringLiteral("%1 at %2×%3, scale %4, %5:")
                                .arg(screen.name)
                                .arg(stage.widget()->width())
                                .arg(stage.widget()->height())
                                .arg(scale, 0, 'f', 1)
                                .arg(japanese ? QStringLiteral("Japanese") : QStringLiteral("English"));
                for (const QString &line : found)
                    failures << QStringLiteral("  ") + line;
            }
        }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// The running column in every state and face, at the window's ideal and
// least sizes and at text scales 1.0 and 1.6: nothing scrolls and the clock
// shows. At scale 1.0 the face shows; where the window is short, the face
// gives way (down to its least height, then wholly) before the controls
// would leave the view. The walk between two rounds keeps the next round's
// line and the stay button whatever the room: in the least window at the
// largest text its column may scroll, with Pause in view.
TEST(RunningColumn, TheFaceGivesWayAndNothingScrolls)
{
    SnapshotRig rig;
    for (const Screen &screen : Screens::all()) {
        if (!screen.name.startsWith(QStringLiteral("root-running"))
            && screen.name != QStringLiteral("root-rounds-walk"))
            continue;
        for (bool japanese : {true, false})
            for (double scale : {1.0, 1.6}) {
                StillPicture::Applied applied({Kiv::Appearance::light, scale, japanese, 1.0});
                for (const QSize size : Screens::mainWindowSizes()) {
                    SCOPED_TRACE(QStringLiteral("%1 at %2×%3, scale %4, %5")
                                     .arg(screen.name)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(scale)
                                     .arg(japanese ? QStringLiteral("Japanese") : QStringLiteral("English"))
                                     .toStdString());
                    ScreenStage stage(screen, rig, ScreenStage::Form::live, size);
                    auto *scroll = stage.widget()->findChild<QScrollArea *>(QStringLiteral("timer.scroll"));
                    ASSERT_NE(scroll, nullptr);
                    QWidget *face = nullptr;
                    for (const char *name : {"timer.incense", "timer.ring", "timer.kinhin"})
                        if (auto *f = stage.widget()->findChild<QWidget *>(QString::fromLatin1(name));
                            f && f->isVisible())
                            face = f;
                    auto *clock = stage.widget()->findChild<QWidget *>(QStringLiteral("timer.clockDigits"));
                    ASSERT_NE(clock, nullptr);
                    EXPECT_TRUE(clock->isVisible());
                    if (screen.name == QStringLiteral("root-rounds-walk") && scale > 1.0) {
                        auto *primary = stage.widget()->findChild<QWidget *>(QStringLiteral("timer.primaryButton"));
                        ASSERT_NE(primary, nullptr);
                        const QRect seen(primary->mapTo(scroll->viewport(), QPoint(0, 0)), primary->size());
                        EXPECT_TRUE(scroll->viewport()->rect().contains(seen)) << "Pause is below the fold";
                    } else {
                        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
                    }
                    if (scale == 1.0) {
                        EXPECT_NE(face, nullptr) << "the face stays at the default text";
                    }
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensFit, ::testing::ValuesIn(ScreenParams::names()), ScreenParams::testName);

} // namespace
