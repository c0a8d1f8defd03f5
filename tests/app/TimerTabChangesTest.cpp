// The running screen through every change it makes by itself or after an
// action, in the main window at every height a user may give it (a few of
// the tallest desktops give, then 760 down to the least, 520, in steps of
// 4) and at every text size the settings
// offer, under both faces: where the main button stood, the next state's
// main button stands (or, once the run has finished, nothing that ends
// it), and Let go or Mark done never comes to stand there. Then, at the
// window sizes a user meets (the program's own 380 × 740, a laptop's 700
// with a panel, and 640 at the smaller texts): while a sitting runs or is
// paused, its face, clock, title field, the day's mind card, the rhythm
// strip and the controls are all in view.
#include "app/ShownApp.h"
#include "core/PomodoroEngine.h"
#include "model/AppModel.h"
#include "model/RunModel.h"
#include "support/LayoutCheck.h"
#include "support/RealInput.h"
#include "views/ink/InkButton.h"
#include "views/timer/CompleteTaskButton.h"
#include "views/timer/PutDownButton.h"

#include <QStyleHints>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

namespace {

struct RunningScreen : ShownApp
{
    PomodoroEngine &engine() { return rig->engine(); }
    std::optional<TodoItem> task; // the one the sittings are for

    void openWith(double scale, FocusVisual face)
    {
        Lang::setForTesting(false);
        rig->settings.setTextScale(scale);
        rig->settings.setFocusVisual(face);
        open();
    }
    void stopRun()
    {
        if (engine().mode()) {
            engine().reset();
            engine().stop();
        }
        engine().setTaskTitle(QString());
        rig->hub->setSelected(std::nullopt);
        settle();
    }
    InkButton *primary() const { return find<InkButton>("timer.primaryButton"); }
    QRect inWindow(QWidget *w) const { return {w->mapTo(main(), QPoint(0, 0)), w->size()}; }
    bool showing(QWidget *w) const { return w && w->isVisibleTo(main()) && w->width() > 0 && w->height() > 0; }
    // What a click at a point of the window reaches.
    InkButton *buttonAt(QPoint at) const
    {
        for (QWidget *w = main()->childAt(at); w; w = w->parentWidget())
            if (auto *button = qobject_cast<InkButton *>(w))
                return button;
        return nullptr;
    }
};

// The heights from 760 down to the least in steps of 4, in bands that run
// side by side.
struct TimerTabChanges : RunningScreen, ::testing::WithParamInterface<std::tuple<double, FocusVisual, int>>
{
    static constexpr int kBands = 3;
    void SetUp() override
    {
        RunningScreen::SetUp();
        openWith(std::get<0>(GetParam()), std::get<1>(GetParam()));
    }
    std::vector<int> heights() const
    {
        // A few of the tallest a desktop gives, then every small step.
        std::vector<int> all = {1400, 1080, 900};
        for (int height = 760; height >= RootView::kMinimumSize.height(); height -= 4)
            all.push_back(height);
        const std::size_t band = std::size_t(std::get<2>(GetParam()));
        const std::size_t size = (all.size() + kBands - 1) / kBands;
        return {all.begin() + std::ptrdiff_t(std::min(all.size(), band * size)),
                all.begin() + std::ptrdiff_t(std::min(all.size(), (band + 1) * size))};
    }
};

struct TimerTabParts : RunningScreen, ::testing::WithParamInterface<std::tuple<double, FocusVisual>>
{
    void SetUp() override
    {
        RunningScreen::SetUp();
        openWith(std::get<0>(GetParam()), std::get<1>(GetParam()));
    }
};

// One change of the screen: how the run is set up before it, and the change.
struct Change
{
    const char *name;
    std::function<void(RunningScreen &)> before;
    std::function<void(RunningScreen &)> change;
    bool ends = false; // the run has finished after it: no main button follows
};

void sitOnATask(RunningScreen &t, Mode mode)
{
    if (!t.task)
        t.task = t.rig->addTask(QStringLiteral("Write the spring letter to the neighbours"));
    t.rig->model->run().take(*t.task);
    t.engine().begin(mode, false, {});
    t.settle();
}

void roundsRun(RunningScreen &t)
{
    t.rig->model->run().beginRounds({QStringLiteral("Porch"), QStringLiteral("Letters to the neighbours")});
    t.settle();
}

void pauseIt(RunningScreen &t)
{
    t.engine().pause();
    t.settle();
}

// The phase's time runs out: the clock jumps to its end (as for a machine
// that slept) and the engine's next tick notices.
void endPhase(RunningScreen &t)
{
    const qint64 left = qint64(t.engine().remaining() * 1000) + 500;
    t.rig->clock.setNow(t.rig->clock.now().addMSecs(left));
    t.rig->clock.fireDue();
    t.settle();
}

void press(RunningScreen &t, const char *name)
{
    auto *button = t.find<InkButton>(name);
    ASSERT_TRUE(t.showing(button)) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    t.settle();
}

const Change kChanges[] = {
    {"the sitting ends by itself", [](RunningScreen &t) { sitOnATask(t, Mode::quick); }, endPhase},
    {"Next while sitting", [](RunningScreen &t) { sitOnATask(t, Mode::quick); },
     [](RunningScreen &t) { press(t, "timer.nextButton"); }},
    {"Next while paused",
     [](RunningScreen &t) {
         sitOnATask(t, Mode::quick);
         pauseIt(t);
     },
     [](RunningScreen &t) { press(t, "timer.nextButton"); }},
    {"Back while sitting",
     [](RunningScreen &t) {
         sitOnATask(t, Mode::hour);
         t.pause(3000);
     },
     [](RunningScreen &t) { press(t, "timer.resetButton"); }},
    {"Back while paused",
     [](RunningScreen &t) {
         sitOnATask(t, Mode::hour);
         t.pause(3000);
         pauseIt(t);
     },
     [](RunningScreen &t) { press(t, "timer.resetButton"); }},
    {"one more sitting chosen on the walk",
     [](RunningScreen &t) {
         sitOnATask(t, Mode::quick);
         endPhase(t);
     },
     [](RunningScreen &t) { press(t, "timer.encoreButton"); }},
    {"the walk ends into the sitting chosen",
     [](RunningScreen &t) {
         sitOnATask(t, Mode::quick);
         endPhase(t);
         t.engine().toggleEncore();
         t.settle();
     },
     endPhase},
    {"Next from a paused walk",
     [](RunningScreen &t) {
         sitOnATask(t, Mode::hour);
         endPhase(t);
         t.engine().toggleEncore();
         pauseIt(t);
     },
     [](RunningScreen &t) { press(t, "timer.nextButton"); }},
    {"the walk ends the run",
     [](RunningScreen &t) {
         sitOnATask(t, Mode::quick);
         endPhase(t);
     },
     endPhase, true},
    {"a round of a rounds run ends", roundsRun, endPhase},
    {"the walk between rounds ends",
     [](RunningScreen &t) {
         roundsRun(t);
         endPhase(t);
     },
     endPhase},
    {"the last round ends",
     [](RunningScreen &t) {
         roundsRun(t);
         endPhase(t);
         endPhase(t);
     },
     endPhase, true},
    {"a walk on the clock ends", [](RunningScreen &t) { sitOnATask(t, Mode::clock); }, endPhase},
};

TEST_P(TimerTabChanges, TheMainButtonKeepsItsPlaceThroughEveryChange)
{
    int faulty = 0;
    for (int height : heights()) {
        if (faulty >= 10)
            break;
        main()->resize(380, height);
        settle();
        ASSERT_EQ(main()->size(), QSize(380, height));
        for (const Change &c : kChanges) {
            SCOPED_TRACE(QStringLiteral("%1, 380×%2").arg(QLatin1String(c.name)).arg(height).toStdString());
            stopRun();
            c.before(*this);
            ASSERT_TRUE(engine().mode());
            ASSERT_TRUE(showing(primary()));
            const QRect was = inWindow(primary());
            const QString title = primary()->text();
            c.change(*this);
            // What stands where the main button stood, under its middle and
            // anywhere over it.
            InkButton *there = buttonAt(was.center());
            std::string found = there ? there->objectName().toStdString() : "nothing";
            if (c.ends) {
                ASSERT_EQ(engine().state(), RunState::finished);
                EXPECT_FALSE(qobject_cast<PutDownButton *>(there) || qobject_cast<CompleteTaskButton *>(there))
                    << found << " where " << title.toStdString() << " was";
            } else {
                ASSERT_NE(engine().state(), RunState::finished);
                EXPECT_EQ(there, primary())
                    << found << " where " << title.toStdString() << " was, now " << primary()->text().toStdString();
                EXPECT_EQ(inWindow(primary()), was) << "the main button moved";
            }
            for (auto *letGo : main()->findChildren<InkButton *>())
                if ((qobject_cast<PutDownButton *>(letGo) || qobject_cast<CompleteTaskButton *>(letGo))
                    && showing(letGo)) {
                    EXPECT_FALSE(inWindow(letGo).intersects(was))
                        << letGo->objectName().toStdString() << " stands where " << title.toStdString()
                        << " was: " << inWindow(letGo).y() << "+" << letGo->height() << " over " << was.y() << "+"
                        << was.height();
                }
            if (HasFailure())
                ++faulty;
        }
    }
}

// At the sizes a user meets, every part of a sitting is in view, running
// and paused, under the window's least text and its largest.
TEST_P(TimerTabParts, ASittingShowsAllItsPartsAtTheSizesUsersMeet)
{
    const double scale = std::get<0>(GetParam());
    const char *face = std::get<1>(GetParam()) == FocusVisual::ring ? "timer.ring" : "timer.incense";
    std::vector<int> heights = {900, 740, 720, 700};
    if (scale < 1.3)
        heights.insert(heights.end(), {680, 660, 640});
    for (int height : heights) {
        for (Mode mode : {Mode::quick, Mode::rounds}) {
            stopRun();
            if (mode == Mode::rounds)
                roundsRun(*this);
            else
                sitOnATask(*this, mode);
            main()->resize(380, height);
            settle();
            for (bool paused : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1 380×%2, %3")
                                 .arg(mode == Mode::rounds ? QStringLiteral("Junkō") : QStringLiteral("Ichiza"))
                                 .arg(height)
                                 .arg(paused ? QStringLiteral("paused") : QStringLiteral("running"))
                                 .toStdString());
                if (paused)
                    pauseIt(*this);
                QStringList missing;
                for (const char *name : {face, "timer.clockDigits", "timer.titleField", "timer.isshin", "timer.rhythm",
                                         "timer.resetButton", "timer.primaryButton", "timer.nextButton"})
                    if (!inView(find(name)))
                        missing << QString::fromLatin1(name);
                if (paused && !inView(find("timer.putDownButton")))
                    missing << QStringLiteral("timer.putDownButton");
                EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
                EXPECT_EQ(LayoutCheck::findings(main()).join(QLatin1Char('\n')).toStdString(), "");
            }
        }
    }
}

// From the keyboard: after each action the keyboard is on the control a
// user presses next, the main button, so that Space again pauses (or
// begins) what the action made instead of ending, undoing or turning back
// something more; also where the control it was on goes by itself (the
// offer at the walk's end). The program put it there: a Space that follows
// at once (a key pressed twice, or on its way) does nothing for a second.
TEST_F(RunningScreen, AfterEachActionTheKeyboardIsOnTheMainButton)
{
    openWith(1.0, FocusVisual::incense);
    struct Case
    {
        const char *name;
        std::function<void(RunningScreen &)> before;
        const char *control; // focused, then Space; none: the change comes by itself
        std::function<void(RunningScreen &)> byItself;
        Phase phase;                        // after the action, and still after a second Space
        RunState second = RunState::paused; // after the second Space: the main button's own action
    };
    const Case cases[] = {
        {"Next", [](RunningScreen &t) { sitOnATask(t, Mode::quick); }, "timer.nextButton", nullptr, Phase::shortBreak},
        {"Back",
         [](RunningScreen &t) {
             sitOnATask(t, Mode::quick);
             t.pause(3000);
         },
         "timer.resetButton", nullptr, Phase::focus, RunState::running},
        {"one more sitting",
         [](RunningScreen &t) {
             sitOnATask(t, Mode::quick);
             endPhase(t);
         },
         "timer.encoreButton", nullptr, Phase::shortBreak},
        {"let go between rounds",
         [](RunningScreen &t) {
             t.rig->model->run().beginRounds(
                 {QStringLiteral("Porch"), QStringLiteral("Letters"), QStringLiteral("Shed")});
             endPhase(t);
         },
         "timer.putDownButton", nullptr, Phase::focus},
        {"stay with the round just ended",
         [](RunningScreen &t) {
             roundsRun(t);
             endPhase(t);
         },
         "timer.stayButton", nullptr, Phase::focus},
        {"the walk ends into the sitting chosen",
         [](RunningScreen &t) {
             sitOnATask(t, Mode::quick);
             endPhase(t);
             t.engine().toggleEncore();
             t.settle();
         },
         "timer.encoreButton", endPhase, Phase::focus},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stopRun();
        c.before(*this);
        auto *control = find<InkButton>(c.control);
        ASSERT_TRUE(showing(control));
        if (c.byItself) {
            // The keyboard came to the control, then the change came.
            RealInput::key(Qt::Key_Tab);
            control->setFocus(Qt::TabFocusReason);
            c.byItself(*this);
        } else {
            control->setFocus(Qt::TabFocusReason);
            RealInput::key(Qt::Key_Space);
            settle();
        }
        ASSERT_TRUE(engine().mode());
        EXPECT_EQ(engine().phase(), c.phase);
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus, primary()) << (focus ? focus->objectName().toStdString() : "nothing") << " has the keyboard";
        const int step = engine().stepIndex();
        const RunState before = engine().state();
        pause(300);
        RealInput::key(Qt::Key_Space);
        settle();
        EXPECT_EQ(engine().state(), before) << "a Space meant for what went pressed the main button";
        pause(1000);
        RealInput::key(Qt::Key_Space);
        settle();
        EXPECT_EQ(engine().stepIndex(), step) << "a second Space moved the run on";
        EXPECT_EQ(engine().state(), c.second) << "a second Space did not press the main button";
    }
}

std::string scaleAndFace(double scale, FocusVisual face)
{
    return "scale" + std::to_string(std::lround(scale * 100)) + (face == FocusVisual::ring ? "ring" : "incense");
}

INSTANTIATE_TEST_SUITE_P(ScalesFacesAndHeights, TimerTabChanges,
                         ::testing::Combine(::testing::Values(1.0, 1.15, 1.3, 1.5),
                                            ::testing::Values(FocusVisual::incense, FocusVisual::ring),
                                            ::testing::Range(0, TimerTabChanges::kBands)),
                         [](const auto &info) {
                             return scaleAndFace(std::get<0>(info.param), std::get<1>(info.param)) + "band"
                                    + std::to_string(std::get<2>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(ScalesAndFaces, TimerTabParts,
                         ::testing::Combine(::testing::Values(1.0, 1.15, 1.3, 1.5),
                                            ::testing::Values(FocusVisual::incense, FocusVisual::ring)),
                         [](const auto &info) {
                             return scaleAndFace(std::get<0>(info.param), std::get<1>(info.param));
                         });

} // namespace
