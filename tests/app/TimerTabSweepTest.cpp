// The timer tab's screens in the main window, its edge dragged through
// every height a user may give it (760 down to the least, 520, at the
// widths 380 and 340), at text scales 1.0, 1.3 and 1.6. The running screen,
// under each face and in the walks: at each height it stands still while
// the clock ticks and when dragged a little to and fro, a face shows at the
// default text, and pausing puts
// Resume where Pause was (never Let go), and resuming Pause where Resume
// was. The preparation: its step row, hints and cancel button in view.
#include "app/ShownApp.h"
#include "core/PomodoroEngine.h"
#include "model/AppModel.h"
#include "support/LayoutCheck.h"
#include "views/ink/InkButton.h"
#include "model/RunModel.h"

#include <QScrollArea>
#include <QScrollBar>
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

struct TimerTabSweep : ShownApp, ::testing::WithParamInterface<std::tuple<double, int>>
{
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

    QString layout() const
    {
        QStringList parts;
        for (const char *name : kParts) {
            QWidget *w = find(name);
            if (!w || !w->isVisibleTo(main()))
                continue;
            const QRect r(w->mapTo(main(), QPoint(0, 0)), w->size());
            parts << QStringLiteral("%1 %2,%3 %4×%5")
                         .arg(QLatin1String(name))
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height());
        }
        auto *scroll = find<QScrollArea>("timer.scroll");
        if (scroll && scroll->verticalScrollBar()->isVisible())
            parts << QStringLiteral("scrolls to %1").arg(scroll->verticalScrollBar()->maximum());
        return parts.join(QLatin1Char('\n'));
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
        if (std::get<0>(GetParam()) == 1.0) {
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
        const double scale = std::get<0>(GetParam());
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
            ASSERT_EQ(primary->text(), QStringLiteral("Pause"));
            press(primary);
            ASSERT_EQ(engine().state(), RunState::paused);
            EXPECT_EQ(buttonAt(at), primary) << "Resume is not where Pause was";
            EXPECT_EQ(primary->text(), QStringLiteral("Resume"));
            auto *letGo = find<InkButton>("timer.putDownButton");
            ASSERT_TRUE(letGo->isVisibleTo(main()));
            EXPECT_NE(buttonAt(at), letGo) << "Let go is where Pause was";
            holdsStill("paused");
            looksRight("paused");

            press(primary);
            ASSERT_EQ(engine().state(), RunState::running);
            EXPECT_EQ(buttonAt(at), primary) << "Pause is not where Resume was";
            if (failures() > failed)
                ++faulty;
        }
    }
};

TEST_P(TimerTabSweep, EveryHeightStandsStillAndPauseStaysUnderThePointer)
{
    Lang::setForTesting(false);
    rig->settings.setTextScale(std::get<0>(GetParam()));
    open();
    for (Look look : {Look::incense, Look::ring, Look::walk, Look::roundsWalk}) {
        sweep(look, std::get<1>(GetParam()));
        if (HasFatalFailure())
            return;
    }
}

TEST_P(TimerTabSweep, ThePreparationKeepsItsControlsInViewAtEveryHeight)
{
    Lang::setForTesting(false);
    rig->settings.setTextScale(std::get<0>(GetParam()));
    rig->settings.setPrepares(true);
    open();
    engine().setTaskTitle(QStringLiteral("Write the spring letter to the neighbours"));
    rig->model->run().begin(Mode::quick);
    pause(4500); // the breath step: the breathing circle takes its place
    ASSERT_TRUE(rig->model->run().preparing());
    ASSERT_EQ(rig->model->run().preparing()->step, Preparation::breath);
    const int width = std::get<1>(GetParam());
    for (int height = 760; height >= RootView::kMinimumSize.height(); --height) {
        SCOPED_TRACE(
            QStringLiteral("%1×%2, text %3").arg(width).arg(height).arg(std::get<0>(GetParam())).toStdString());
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

// One entry per text scale and width, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(ScalesAndWidths, TimerTabSweep,
                         ::testing::Combine(::testing::Values(1.0, 1.3, 1.6), ::testing::Values(380, 340)),
                         [](const ::testing::TestParamInfo<std::tuple<double, int>> &info) {
                             return "scale" + std::to_string(int(std::get<0>(info.param) * 10)) + "width"
                                    + std::to_string(std::get<1>(info.param));
                         });

} // namespace
