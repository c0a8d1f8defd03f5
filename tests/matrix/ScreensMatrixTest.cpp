// Every screen of the picture tool walked by the layout check over the
// sizes and scales people have: at one device pixel ratio (the process's
// QT_SCALE_FACTOR, set by each test entry), text scales 1.0, 1.5 and 1.6,
// Japanese and English, and the main window's screens in one class of
// window size (QM_MATRIX_SIZES): "ideal" (380×740), "least" (340×520), or
// the largest window a 1366×768 ("laptop") or 1920×1080 ("desktop") screen
// allows at that ratio, its title bar taken off. The other windows are
// checked at their own sizes, in the "ideal" entry. A finding is overlap,
// clipping, a squeezed or cut text, or a primary control out of view.
// Where a screen leaves the window less than its least size, the window
// takes what there is (as the program makes it) and its pages scroll.
// What is found and not mended yet is listed below (kOpen) and skipped
// with its reason.
#include "snapshots/ScreenStage.h"
#include "tools/snapshots/ScreenParams.h"
#include "snapshots/Screens.h"
#include "snapshots/SnapshotRig.h"
#include "support/LayoutCheck.h"
#include "views/ink/StillPicture.h"

#include "app/RootView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A desktop's title bar, in logical pixels at any scale.
constexpr int kTitleBar = 30;

double pixelRatio()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// The largest main window a screen of `pixels` allows at `ratio`.
QSize largestOn(QSize pixels, double ratio)
{
    return QSize(int(std::floor(pixels.width() / ratio)), int(std::floor(pixels.height() / ratio)) - kTitleBar);
}

QString sizeClass()
{
    const QString named = qEnvironmentVariable("QM_MATRIX_SIZES");
    return named.isEmpty() ? QStringLiteral("ideal") : named;
}

QList<QSize> mainWindowSizes()
{
    const QString named = sizeClass();
    if (named == QLatin1String("least"))
        return {RootView::kMinimumSize};
    if (named == QLatin1String("laptop"))
        return {largestOn(QSize(1366, 768), pixelRatio())};
    if (named == QLatin1String("desktop"))
        return {largestOn(QSize(1920, 1080), pixelRatio())};
    return {RootView::kIdealSize};
}

// What the check still finds and is not mended yet: skipped by name, with
// why, so that the skip shows in the entry's output.
struct Open
{
    const char *screen; // the start of the screens' names
    double ratio;
    const char *sizes;
    const char *why;
};
const char *const kBelowLeast = "a 1366×768 screen at a ratio of 2 leaves the main window 683×354, below its least "
                                "height: at text scale 1.5 and 1.6 this screen is squeezed there instead of scrolling";
const char *const kScrollsBelowLeast =
    "a 1366×768 screen at a ratio of 2 leaves the main window 683×354, below its least height: at text scale 1.5 "
    "and 1.6 the running column has given way as far as it can and scrolls, Let go or the encore below the fold";
const Open kOpen[] = {
    {"root-tasks", 2, "laptop", kBelowLeast},
    {"root-running", 2, "laptop", kScrollsBelowLeast},
    {"root-rounds-walk", 2, "laptop", kScrollsBelowLeast},
    {"root-sweep-finished", 2, "laptop", kBelowLeast},
    {"root-notice-pinned", 2, "laptop", kBelowLeast},
    {"root-rounds-picker", 2, "",
     "at a ratio of 2 the rounds picker's summary is cut with an ellipsis beside its buttons at text scale 1.5 and "
     "1.6"},
    {"root-rounds-walk", 2, "desktop",
     "a 1920×1080 screen at a ratio of 2 leaves the main window 960×510, below its least height: at text scale 1.6 "
     "the walk between rounds keeps its next round's line and stay button, its rows as far apart as that text needs, "
     "and its column scrolls with Let go below the fold"},
    {"root-rounds-walk", 1.5, "laptop",
     "a 1366×768 screen at a ratio of 1.5 leaves the main window 910×482, below its least height: at text scale "
     "1.6 the walk between rounds keeps its next round's line and stay button, and its column scrolls with Let go "
     "below the fold"},
};

const Open *openFault(const std::string &screen)
{
    for (const Open &open : kOpen)
        if (QString::fromStdString(screen).startsWith(QLatin1String(open.screen))
            && std::abs(open.ratio - pixelRatio()) < 0.01 && (!*open.sizes || sizeClass() == QLatin1String(open.sizes)))
            return &open;
    return nullptr;
}

struct ScreensMatrix : ::testing::TestWithParam<std::string>
{
};

TEST_P(ScreensMatrix, FitsAtThisRatioEveryTextScaleAndLanguage)
{
    const Screen *screen = ScreenParams::named(GetParam());
    ASSERT_NE(screen, nullptr);
    // Windows of their own size are checked once, with the ideal entry.
    if (!screen->inMainWindow() && sizeClass() != QLatin1String("ideal"))
        GTEST_SKIP() << "checked at its own size in the ideal entry";
    if (const Open *open = openFault(GetParam()))
        GTEST_SKIP() << "open: " << open->why;
    SnapshotRig rig;
    QStringList failures;
    for (bool japanese : {true, false})
        for (double scale : {1.0, 1.5, 1.6}) {
            StillPicture::Applied applied({Kiv::Appearance::light, scale, japanese, pixelRatio()});
            const QList<QSize> sizes = screen->inMainWindow() ? mainWindowSizes() : QList<QSize>{QSize()};
            for (const QSize size : sizes) {
                ScreenStage stage(*screen, rig, ScreenStage::Form::live, size);
                QStringList found;
                // A screen too short for the least window: the window takes
                // what the screen has, as the program makes it (RootView::setRoom).
                auto *root = qobject_cast<RootView *>(stage.widget());
                if (!root)
                    root = stage.widget()->findChild<RootView *>();
                if (root && size.isValid() && !size.expandedTo(RootView::kMinimumSize).boundedTo(size).isEmpty()
                    && (size.width() < RootView::kMinimumSize.width()
                        || size.height() < RootView::kMinimumSize.height())) {
                    root->setRoom(size);
                    stage.widget()->window()->resize(size);
                    for (int i = 0; i < 4; ++i)
                        QCoreApplication::processEvents();
                    if (stage.widget()->window()->size() != size)
                        found << QStringLiteral("the window cannot be %1×%2 on its screen")
                                     .arg(size.width())
                                     .arg(size.height());
                } else if (!stage.refusedSize().isEmpty()) {
                    found << stage.refusedSize();
                }
                found << LayoutCheck::findings(stage.widget());
                for (QWidget *window : stage.openedWindows())
                    found << LayoutCheck::findings(window);
                if (found.isEmpty())
                    continue;
                failures << QStringLiteral("%1 at %2×%3, ratio %4, scale %5, %6:")
                                .arg(screen->name)
                                .arg(stage.widget()->width())
                                .arg(stage.widget()->height())
                                .arg(pixelRatio())
                                .arg(scale, 0, 'f', 1)
                                .arg(japanese ? QStringLiteral("Japanese") : QStringLiteral("English"));
                for (const QString &line : found)
                    failures << QStringLiteral("  ") + line;
            }
        }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensMatrix, ::testing::ValuesIn(ScreenParams::names()), ScreenParams::testName);

} // namespace
