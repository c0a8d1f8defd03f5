// The timer tab's screens at every text size the
// settings offer, in the main window's ideal size, a shorter one and its
// least, in Japanese and English, walked by the spacing check: what a user
// reads or presses stands clear of the rest by the screen's gap and of the
// window's sides by its margin, and nothing spans the window.
#include "snapshots/ScreenStage.h"
#include "tools/snapshots/ScreenParams.h"
#include "snapshots/Screens.h"
#include "snapshots/SnapshotRig.h"
#include "support/DrawnText.h"
#include "support/LayoutSpacing.h"
#include "views/ink/StillPicture.h"

#include "app/RootView.h"
#include "views/settings/AppearanceChoices.h"
#include "views/timer/BreathMark.h"
#include "views/timer/RunningFit.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *screen;
    const char *page; // the screen's page in the window, walked without the shell around it
    LayoutSpacing::Rules rules;
    bool gapGrows = false; // the gap grows with the text size
    // In the least window at the largest text the rows close to the
    // hairline (never touching): the walk between rounds keeps its next
    // round's line and stay button, and its controls stand where the
    // sitting's stand, so it has nothing more to give there.
    bool hairlineAtLeastLargest = false;
};

// The least gap between two rows of the running column and the completion,
// growing with the text size (the rows of a short window close up no
// further: 4 at the default size, 9 at the largest), and the margin of the
// header; the parts
// that keep a spacing of their own (the bar of back and the mode's name,
// the clock with a break's lines, the title field with its dot and list
// button, the next round's caption over its title, the list at the end of
// a rounds run, whose spacings grow with the text) count as one.
const LayoutSpacing::Rules kTimer{
    0, 14, {"TimerHeader", "timer.clock", "TaskTitleField", "timer.nextRoundLine", "timer.roundsDwellList"}, {}};
// The preparation sets some lines closer than that (a word
// and its reading 6 apart, the preparation's hints 4): there they only
// never touch; the step's word counts by what it draws.
const LayoutSpacing::Rules kPreparation{4, 14, {}, {"timer.preparation.word"}};

const Case kCases[] = {
    {"root-running-incense", "timer.running", kTimer, true},
    {"root-running-incense-paused", "timer.running", kTimer, true},
    {"root-running-walk", "timer.running", kTimer, true},
    {"root-running-walk-paused", "timer.running", kTimer, true},
    {"root-running-ring", "timer.running", kTimer, true},
    {"root-running-ring-paused", "timer.running", kTimer, true},
    {"root-preparation-body", "timer.preparation", kPreparation},
    {"root-preparation-breath", "timer.preparation", kPreparation},
    {"root-preparation-mind", "timer.preparation", kPreparation},
    {"root-rounds-walk", "timer.running", kTimer, true, true},
    {"root-finished", "timer.running", kTimer, true},
    {"root-running-open", "timer.running", kTimer, true},
    {"root-finished-rounds", "timer.running", kTimer, true},
};

const QSize kSizes[] = {RootView::kIdealSize, QSize(380, 640), RootView::kMinimumSize};

struct ScreensSpacing : ::testing::TestWithParam<Case>
{
};

TEST_P(ScreensSpacing, ClearOfEachOtherAndTheSidesAtEveryTextSize)
{
    const Case &c = GetParam();
    const Screen *screen = ScreenParams::named(c.screen);
    ASSERT_NE(screen, nullptr);
    SnapshotRig rig;
    QStringList failures;
    ScreenParams::atEveryTextSize(
        *screen, rig, kSizes, [&](const ScreenStage &stage, double scale, const QString &where) {
            LayoutSpacing::Rules rules = c.rules;
            if (c.gapGrows)
                rules.gap = RunningFit::closedGapAt(scale);
            if (c.hairlineAtLeastLargest && stage.widget()->size() == RootView::kMinimumSize && scale >= 1.5)
                rules.gap = RunningFit::kClosedGap;
            QWidget *page = stage.widget()->findChild<QWidget *>(QString::fromLatin1(c.page));
            ASSERT_NE(page, nullptr) << c.page;
            const QStringList found = LayoutSpacing::findings(page, rules);
            if (found.isEmpty())
                return;
            failures << where + QLatin1Char(':');
            for (const QString &line : found)
                failures << QStringLiteral("  ") + line;
        });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// The breathing circle swells to the edges of its band: at its fullest it
// stays as far from the lines above and below it (the step's reading, the
// instruction) as rows of the text size stand apart, in every window.
TEST(PreparationSpacing, TheBreathingCircleAtItsFullestKeepsItsGap)
{
    const Screen *screen = ScreenParams::named("root-preparation-breath");
    ASSERT_NE(screen, nullptr);
    SnapshotRig rig;
    QStringList failures;
    ScreenParams::atEveryTextSize(
        *screen, rig, kSizes, [&](const ScreenStage &stage, double scale, const QString &where) {
            QWidget *window = stage.widget();
            auto *breath = window->findChild<BreathMark *>(QStringLiteral("timer.preparation.breath"));
            ASSERT_NE(breath, nullptr);
            const double side = breath->fullSide();
            const QPointF centre = QRectF(breath->mapTo(window, QPoint(0, 0)), breath->size()).center();
            const QRectF circle(centre.x() - side / 2, centre.y() - side / 2, side, side);
            const int gap = RunningFit::closedGapAt(scale);
            auto inked = [window](const char *name) {
                QRectF box;
                auto *w = window->findChild<QWidget *>(QString::fromLatin1(name));
                if (w && w->isVisible())
                    for (const DrawnText::Run &run : DrawnText::of(w))
                        box |= run.box.translated(w->mapTo(window, QPoint(0, 0)));
                return box;
            };
            const QRectF reading = inked("timer.preparation.reading");
            const QRectF instruction = inked("timer.preparation.instruction");
            if (!reading.isEmpty() && circle.top() - reading.bottom() < gap)
                failures << where + QStringLiteral(": %1 px under the reading").arg(circle.top() - reading.bottom());
            if (!instruction.isEmpty() && instruction.top() - circle.bottom() < gap)
                failures
                    << where + QStringLiteral(": %1 px over the instruction").arg(instruction.top() - circle.bottom());
        });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return ScreenParams::testName({info.param.screen, info.index});
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensSpacing, ::testing::ValuesIn(kCases), caseName);

} // namespace
