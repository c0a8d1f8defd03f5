// The running screen opened at every height of the main window from its
// least to its ideal, at its ideal and least widths, at every text size the
// settings offer, in Japanese and English, running and paused as it opens:
// a pause (or a resume) and back moves nothing that stays (the face, the
// clock, the round's title, the day's mind card, the rhythm strip, the
// controls) and shows no scroll bar. (A window come to its height by a drag
// or in one step is walked by TimerTabSweepTest.)
#include "snapshots/ScreenStage.h"
#include "snapshots/Screens.h"
#include "snapshots/SnapshotRig.h"
#include "tools/snapshots/ScreenParams.h"
#include "views/ink/StillPicture.h"

#include "app/RootView.h"
#include "core/PomodoroEngine.h"
#include "model/AppCollaborators.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// What stays through a pause, each by its place in the window.
const char *const kStays[] = {
    "timer.incense",     "timer.ring",       "timer.kinhin",          "timer.clockDigits", "timer.titleField",
    "timer.isshinCard",  "timer.rhythm",     "timer.nextRoundLine",   "timer.stayButton",  "timer.primaryButton",
    "timer.resetButton", "timer.nextButton", "timer.breakInstruction"};

struct Look
{
    std::map<QString, QRect> places;
    bool bar = false;

    QString text() const
    {
        QStringList out;
        for (const auto &[name, r] : places)
            out << QStringLiteral("%1 %2,%3 %4×%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        if (bar)
            out << QStringLiteral("a scroll bar");
        return out.join(QStringLiteral("; "));
    }
    bool operator==(const Look &) const = default;
};

void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

Look lookOf(QWidget *window)
{
    Look look;
    for (const char *name : kStays) {
        auto *w = window->findChild<QWidget *>(QString::fromLatin1(name));
        if (w && w->isVisible())
            look.places[QString::fromLatin1(name)] = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("timer.scroll"));
    look.bar = scroll && scroll->verticalScrollBar()->isVisible();
    return look;
}

// The window as it opened, its state changed to the other and back: the
// findings, if any.
QStringList pauseAndBack(QWidget *window, PomodoroEngine &engine)
{
    auto toggle = [&engine] {
        if (engine.state() == RunState::paused)
            engine.start();
        else
            engine.pause();
        settle();
    };
    const Look first = lookOf(window);
    toggle();
    const Look other = lookOf(window);
    toggle();
    const Look back = lookOf(window);
    QStringList found;
    if (first.bar || other.bar || back.bar)
        found << QStringLiteral("a scroll bar shows");
    if (other != first)
        found << QStringLiteral("the other state moves it:\n    as opened %1\n    changed   %2")
                     .arg(first.text(), other.text());
    if (back != first)
        found << QStringLiteral("back again it moves:\n    as opened %1\n    back      %2")
                     .arg(first.text(), back.text());
    return found;
}

struct Case
{
    const char *running;
    const char *paused; // the same run, paused as it opens
    double scale;
    int width;
};

struct RunningOpenedAtEveryHeight : ::testing::TestWithParam<Case>
{
};

TEST_P(RunningOpenedAtEveryHeight, PausingMovesNothingAndNoScrollBarShows)
{
    const Case &c = GetParam();
    SnapshotRig rig;
    PomodoroEngine &engine = rig.collaborators().engine();
    QStringList failures;
    for (bool japanese : {true, false}) {
        StillPicture::Applied applied({Kiv::Appearance::light, c.scale, japanese, 1.0});
        for (int height = RootView::kMinimumSize.height(); height <= RootView::kIdealSize.height(); ++height)
            for (const char *name : {c.running, c.paused}) {
                const Screen *screen = ScreenParams::named(name);
                ASSERT_NE(screen, nullptr) << name;
                ScreenStage stage(*screen, rig, ScreenStage::Form::live, QSize(c.width, height));
                const QStringList found = pauseAndBack(stage.widget(), engine);
                if (found.isEmpty())
                    continue;
                failures << QStringLiteral("%1 opened at %2×%3, %4:\n  ")
                                    .arg(QLatin1String(name))
                                    .arg(c.width)
                                    .arg(height)
                                    .arg(japanese ? QStringLiteral("Japanese") : QStringLiteral("English"))
                                + found.join(QStringLiteral("\n  "));
            }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " findings, the first:\n"
                                    << failures.mid(0, 12).join(QLatin1Char('\n')).toStdString();
}

std::vector<Case> cases()
{
    std::vector<Case> out;
    const std::pair<const char *, const char *> screens[] = {
        {"root-running-incense", "root-running-incense-paused"},
        {"root-running-ring", "root-running-ring-paused"},
        {"root-running-walk", "root-running-walk-paused"},
    };
    for (const auto &[running, paused] : screens)
        for (double scale : {1.0, 1.15, 1.3, 1.5})
            for (const int width : {RootView::kIdealSize.width(), RootView::kMinimumSize.width()})
                out.push_back({running, paused, scale, width});
    return out;
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name = info.param.running;
    std::replace(name.begin(), name.end(), '-', '_');
    return name + "_at_" + std::to_string(int(std::lround(info.param.scale * 100))) + "_width"
           + std::to_string(info.param.width);
}

INSTANTIATE_TEST_SUITE_P(Screens, RunningOpenedAtEveryHeight, ::testing::ValuesIn(cases()), caseName);

} // namespace
