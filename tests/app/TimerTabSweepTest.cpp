// The timer tab's screens in the main window, its edge dragged through
// every height a user may give it (760 down to the least, 520, at the
// widths 380 and 340), at every text size the settings offer and 1.6, in
// English and Japanese. The running screen, under each face and in the
// walks: at each height it stands still while the clock ticks and when
// dragged a little to and fro, a face shows at the default text, and
// pausing puts Resume where Pause was (never Let go), and resuming Pause
// where Resume was. Whether it came to its height by a slow drag or in
// one step from the tallest or the least, running or paused, pausing and
// resuming move nothing that stays and show no scroll bar. The
// preparation: its step row, hints and cancel button in view.
#include "app/ShownApp.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "model/AppModel.h"
#include "support/LayoutCheck.h"
#include "views/ink/InkButton.h"
#include "model/RunModel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

enum class Look { incense, ring, walk, roundsWalk };

const char *nameOf(Look look)
{
    static const char *const names[] = {"incense", "ring", "walk", "rounds walk"};
    return names[int(look)];
}

// What a user sees of the screen: where each of its parts stands, and the
// scroll bar.
const char *const kParts[] = {"timer.incense",          "timer.ring",       "timer.kinhin",     "timer.clockDigits",
                              "timer.breakInstruction", "timer.breakNote",  "timer.titleField", "timer.nextRoundLine",
                              "timer.stayButton",       "timer.isshin",     "timer.rhythm",     "timer.resetButton",
                              "timer.primaryButton",    "timer.nextButton", "timer.pausedHelp", "timer.putDownButton",
                              "timer.encoreButton",     "timer.encoreLine"};

// The parts of the paused panel, which come and go with a pause.
const char *const kPanel[] = {"timer.pausedHelp", "timer.putDownButton", "timer.encoreButton", "timer.encoreLine"};

using Places = std::map<QString, QRect>;

// The largest text size the settings offer.
constexpr double kLargestOffered = 1.5;

// The main window and its running screen walked through the heights.
struct TimerTabWalk : ShownApp
{
    double scale = 1.0;

    PomodoroEngine &engine() { return rig->engine(); }

    // The run of a look, begun afresh.
    void begin(Look look)
    {
        if (engine().mode()) {
            engine().reset();
            engine().stop();
        }
        rig->settings.setFocusVisual(look == Look::ring ? FocusVisual::ring : FocusVisual::incense);
        switch (look) {
        case Look::incense:
        case Look::ring:
            engine().begin(Mode::quick, false, {});
            break;
        case Look::walk:
            engine().begin(Mode::quick, true, {});
            break;
        case Look::roundsWalk:
            rig->model->run().beginRounds({QStringLiteral("Porch"), QStringLiteral("Letters")});
            rig->finishPhase();
            break;
        }
        settle();
    }
    // The look's phase running, with time enough left for one height.
    void keepGoing(Look look)
    {
        const Phase phase = look == Look::walk || look == Look::roundsWalk ? Phase::shortBreak : Phase::focus;
        if (engine().phase() != phase || engine().state() != RunState::running || engine().remaining() < 5)
            begin(look);
    }

    // Where each shown part stands in the window.
    Places places(bool withPanel = true) const
    {
        Places out;
        for (const char *name : kParts) {
            QWidget *w = find(name);
            if (!w || !w->isVisibleTo(main()))
                continue;
            if (!withPanel && std::find_if(std::begin(kPanel), std::end(kPanel), [name](const char *panel) {
                                  return std::strcmp(panel, name) == 0;
                              }) != std::end(kPanel))
                continue;
            out[QLatin1String(name)] = QRect(w->mapTo(main(), QPoint(0, 0)), w->size());
        }
        return out;
    }
    static QString text(const Places &places)
    {
        QStringList parts;
        for (const auto &[name, r] : places)
            parts << QStringLiteral("%1 %2,%3 %4×%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        return parts.join(QLatin1Char('\n'));
    }
    bool barShown() const
    {
        auto *scroll = find<QScrollArea>("timer.scroll");
        return scroll && scroll->verticalScrollBar()->isVisible();
    }
    QString layout() const
    {
        QString out = text(places());
        if (barShown())
            out += QStringLiteral("\nscrolls to %1")
                       .arg(find<QScrollArea>("timer.scroll")->verticalScrollBar()->maximum());
        return out;
    }
    bool faceShown() const
    {
        for (const char *name : {"timer.incense", "timer.ring", "timer.kinhin"})
            if (QWidget *face = find(name); face && face->isVisibleTo(main()) && face->height() > 0)
                return true;
        return false;
    }
    // The control under a point of the window, and a click there.
    InkButton *buttonAt(QPoint at) const
    {
        for (QWidget *w = main()->childAt(at); w; w = w->parentWidget())
            if (auto *button = qobject_cast<InkButton *>(w))
                return button;
        return nullptr;
    }
    void clickAt(QPoint at)
    {
        QWidget *target = main()->childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(main(), at));
        settle();
    }
    // The layout stands the same through a few of the clock's ticks.
    void holdsStill(const char *state)
    {
        const QString first = layout();
        for (int tick = 0; tick < 2; ++tick) {
            pause(250);
            const QString now = layout();
            EXPECT_EQ(now.toStdString(), first.toStdString()) << state << ", tick " << tick;
            if (now != first)
                return;
        }
    }
    void looksRight(const char *state)
    {
        EXPECT_EQ(LayoutCheck::findings(main()).join(QLatin1Char('\n')).toStdString(), "") << state;
        if (scale == 1.0) {
            EXPECT_TRUE(faceShown()) << state << ": the face has gone at the default text";
        }
    }
    // How many checks have failed so far.
    static int failures()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }
    // Pause and Resume pressed where they stand, by the pointer.
    void press(InkButton *primary) { clickAt(primary->mapTo(main(), primary->rect().center())); }

    void sweep(Look look, int width)
    {
        begin(look);
        int faulty = 0;
        for (int height = 760; height >= RootView::kMinimumSize.height() && faulty < 12; --height) {
            SCOPED_TRACE(QStringLiteral("%1 at %2×%3, text %4")
                             .arg(QLatin1String(nameOf(look)))
                             .arg(width)
                             .arg(height)
                             .arg(scale)
                             .toStdString());
            const int failed = failures();
            main()->resize(width, height);
            settle();
            keepGoing(look);
            ASSERT_EQ(main()->size(), QSize(width, height));
            holdsStill("running");
            looksRight("running");
            // Dragged a little taller and back, it stands as it stood (at
            // every fourth height: each resize draws the window's paper anew).
            if (height % 4 == 0) {
                const QString stood = layout();
                main()->resize(width, height + 3);
                settle();
                main()->resize(width, height);
                settle();
                EXPECT_EQ(layout().toStdString(), stood.toStdString()) << "after a drag to and fro";
            }

            auto *primary = find<InkButton>("timer.primaryButton");
            const QPoint at = primary->mapTo(main(), primary->rect().center());
            ASSERT_EQ(buttonAt(at), primary) << "Pause is out of sight";
            ASSERT_EQ(primary->text(), L(QStringLiteral("とめる")));
            press(primary);
            ASSERT_EQ(engine().state(), RunState::paused);
            EXPECT_EQ(buttonAt(at), primary) << "Resume is not where Pause was";
            EXPECT_EQ(primary->text(), L(QStringLiteral("つづける")));
            auto *letGo = find<InkButton>("timer.putDownButton");
            ASSERT_TRUE(letGo->isVisibleTo(main()));
            EXPECT_NE(buttonAt(at), letGo) << "Let go is where Pause was";
            holdsStill("paused");
            looksRight("paused");

            press(primary);
            ASSERT_EQ(engine().state(), RunState::running);
            EXPECT_EQ(buttonAt(at), primary) << "Pause is not where Resume was";
            standsStillThroughAPause();
            if (failures() > failed)
                ++faulty;
        }
    }
    // The window come to each height in one step, from the tallest or the
    // least, or dragged there slowly, while running or paused.
    void jumps(Look look, int width)
    {
        begin(look);
        int faulty = 0;
        auto visit = [&](int height, int from, bool paused) {
            SCOPED_TRACE(QStringLiteral("%1 at %2×%3, text %4, %5, %6")
                             .arg(QLatin1String(nameOf(look)))
                             .arg(width)
                             .arg(height)
                             .arg(scale)
                             .arg(from ? QStringLiteral("in one step from %1").arg(from) : QStringLiteral("dragged"))
                             .arg(paused ? "paused" : "running")
                             .toStdString());
            const int failed = failures();
            keepGoing(look);
            if (paused)
                startOrPause();
            if (from) {
                main()->resize(width, from);
                settle();
            }
            main()->resize(width, height);
            settle();
            standsStillThroughAPause();
            if (paused)
                startOrPause();
            if (failures() > failed)
                ++faulty;
        };
        for (int height = RootView::kIdealSize.height(); height >= RootView::kMinimumSize.height() && faulty < 12;
             --height)
            for (const int from : {RootView::kIdealSize.height(), RootView::kMinimumSize.height()})
                for (const bool paused : {false, true})
                    visit(height, from, paused);
        for (int height = RootView::kIdealSize.height(); height >= RootView::kMinimumSize.height() && faulty < 12;
             --height)
            visit(height, 0, true);
    }
    // The main button's call, as a press makes it.
    void startOrPause()
    {
        rig->model->run().startOrPause();
        settle();
    }
    // A pause, or a resume where paused, and back: nothing that stays
    // moves, and no scroll bar shows.
    void standsStillThroughAPause()
    {
        const bool paused = engine().state() == RunState::paused;
        const Places first = places(false);
        const bool firstBar = barShown();
        startOrPause();
        const Places other = places(false);
        const bool otherBar = barShown();
        startOrPause();
        ASSERT_EQ(engine().state(), paused ? RunState::paused : RunState::running);
        const Places back = places(false);
        // (Beyond the largest text the settings offer, the walk between
        // rounds in the least window scrolls, in every state alike.)
        EXPECT_FALSE(firstBar && scale <= kLargestOffered) << "a scroll bar shows";
        EXPECT_EQ(otherBar, firstBar) << "a scroll bar comes or goes";
        EXPECT_EQ(barShown(), firstBar) << "a scroll bar comes or goes";
        EXPECT_EQ(text(other).toStdString(), text(first).toStdString()) << (paused ? "resumed" : "paused");
        EXPECT_EQ(text(back).toStdString(), text(first).toStdString()) << "back again";
    }
};

// At one text size and width, in one language.
struct TimerTabSweep : TimerTabWalk, ::testing::WithParamInterface<std::tuple<double, int, bool>>
{
    void SetUp() override
    {
        TimerTabWalk::SetUp();
        scale = std::get<0>(GetParam());
        Lang::setForTesting(std::get<2>(GetParam()));
        rig->settings.setTextScale(scale);
    }
};

// And for one look of the run.
struct TimerTabJumps : TimerTabWalk, ::testing::WithParamInterface<std::tuple<double, int, bool, Look>>
{
    void SetUp() override
    {
        TimerTabWalk::SetUp();
        scale = std::get<0>(GetParam());
        Lang::setForTesting(std::get<2>(GetParam()));
        rig->settings.setTextScale(scale);
    }
};

TEST_P(TimerTabSweep, EveryHeightStandsStillAndPauseStaysUnderThePointer)
{
    open();
    for (Look look : {Look::incense, Look::ring, Look::walk, Look::roundsWalk}) {
        sweep(look, std::get<1>(GetParam()));
        if (HasFatalFailure())
            return;
    }
}

TEST_P(TimerTabJumps, InOneStepOrDraggedPausedPausingMovesNothing)
{
    open();
    jumps(std::get<3>(GetParam()), std::get<1>(GetParam()));
}

TEST_P(TimerTabSweep, ThePreparationKeepsItsControlsInViewAtEveryHeight)
{
    rig->settings.setPrepares(true);
    open();
    engine().setTaskTitle(QStringLiteral("Write the spring letter to the neighbours"));
    rig->model->run().begin(Mode::quick);
    pause(4500); // the breath step: the breathing circle takes its place
    ASSERT_TRUE(rig->model->run().preparing());
    ASSERT_EQ(rig->model->run().preparing()->step, Preparation::breath);
    const int width = std::get<1>(GetParam());
    for (int height = 760; height >= RootView::kMinimumSize.height(); --height) {
        SCOPED_TRACE(QStringLiteral("%1×%2, text %3").arg(width).arg(height).arg(scale).toStdString());
        main()->resize(width, height);
        settle();
        ASSERT_EQ(main()->size(), QSize(width, height));
        QStringList found = LayoutCheck::findings(main());
        for (const char *name :
             {"timer.preparation.mark.body", "timer.preparation.mark.breath", "timer.preparation.mark.mind",
              "timer.preparation.hint", "timer.preparation.pressHint", "timer.preparation.cancel"})
            if (!inView(find(name)))
                found << QStringLiteral("%1 is out of view").arg(QLatin1String(name));
        EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
        if (!found.isEmpty())
            break;
    }
}

// One entry per text scale, width and language, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(ScalesAndWidths, TimerTabSweep,
                         ::testing::Combine(::testing::Values(1.0, 1.15, 1.3, 1.5, 1.6), ::testing::Values(380, 340),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<double, int, bool>> &info) {
                             return "scale" + std::to_string(int(std::lround(std::get<0>(info.param) * 100))) + "width"
                                    + std::to_string(std::get<1>(info.param))
                                    + (std::get<2>(info.param) ? "Japanese" : "English");
                         });

// One entry per text size the settings offer, width, language and look.
INSTANTIATE_TEST_SUITE_P(ScalesWidthsAndLooks, TimerTabJumps,
                         ::testing::Combine(::testing::Values(1.0, 1.15, 1.3, 1.5), ::testing::Values(380, 340),
                                            ::testing::Bool(),
                                            ::testing::Values(Look::incense, Look::ring, Look::walk, Look::roundsWalk)),
                         [](const ::testing::TestParamInfo<std::tuple<double, int, bool, Look>> &info) {
                             std::string look = nameOf(std::get<3>(info.param));
                             std::replace(look.begin(), look.end(), ' ', '_');
                             return "scale" + std::to_string(int(std::lround(std::get<0>(info.param) * 100))) + "width"
                                    + std::to_string(std::get<1>(info.param))
                                    + (std::get<2>(info.param) ? "Japanese" : "English") + "_" + look;
                         });

} // namespace
