// A key acts on what the user saw. Where Space or Return, or the run by
// itself, puts another control under the keyboard (the program moves the
// keyboard, or the control it is on comes to do something else): the same
// key again 150 to 900 ms later does nothing; after the user moved the
// keyboard themselves, 200 or 300 ms later, it acts at once. A control that
// kept its meaning (Pause through a phase change) takes the key at once.
// Keys reach the window as the desktop hands them over, on the program's
// clock.
#include "AtHand.h"
#include "stores/DayPlan.h"

#include <QMenu>

namespace {

struct KeyScene
{
    const char *name;
    // Brings the screen to the moment; gives the control the user put the
    // keyboard on.
    std::function<QWidget *(AtHand &)> prepare;
    Qt::Key key;
    // What changes the screen: the key on that control (none), or the run
    // by itself.
    std::function<void(AtHand &)> byItself;
};

// Let go puts the keyboard in the title field, where Space types: it is
// held only where it would press something.
const KeyScene kLetGo = {"LetGo",
                         [](AtHand &t) {
                             t.engine().begin(Mode::quick, false, {});
                             t.engine().pause();
                             t.settle();
                             return t.shown("timer.putDownButton");
                         },
                         Qt::Key_Space, nullptr};

const KeyScene kScenes[] = {
    {"Pause",
     [](AtHand &t) {
         t.engine().begin(Mode::quick, false, {});
         t.settle();
         return t.shown("timer.primaryButton");
     },
     Qt::Key_Space, nullptr},
    {"TheRunsEnd",
     [](AtHand &t) {
         t.sitOnATask(Mode::quick);
         t.endPhase();
         return t.shown("timer.encoreButton");
     },
     Qt::Key_Space, [](AtHand &t) { t.endPhase(); }},
    {"NextOnTheLastWalk",
     [](AtHand &t) {
         t.sitOnATask(Mode::quick);
         t.endPhase();
         return t.shown("timer.nextButton");
     },
     Qt::Key_Return, nullptr},
    {"SweepSetDown", [](AtHand &t) { return t.sweep("sweep.setDown"); }, Qt::Key_Space, nullptr},
    {"SweepKeep", [](AtHand &t) { return t.sweep("sweep.keep"); }, Qt::Key_Return, nullptr},
    {"PlaceHereCancel",
     [](AtHand &t) {
         t.rig->model->setTab(RootTab::day);
         t.settle();
         // The sheet opened from the keyboard, which goes back to its
         // opener as it closes.
         QWidget *opening = t.shown("day.opening");
         if (!opening)
             return static_cast<QWidget *>(nullptr);
         opening->setFocus(Qt::TabFocusReason);
         RealInput::key(Qt::Key_Space);
         t.pause(2000);
         return t.shown("place.cancel");
     },
     Qt::Key_Space, nullptr},
    {"CommandsMenu",
     [](AtHand &t) {
         t.rig->model->setTab(RootTab::tasks);
         t.settle();
         RealInput::key(Qt::Key_F10);
         t.pause(2000);
         return QApplication::activePopupWidget();
     },
     Qt::Key_Return, nullptr},
};

struct KeyAtHandTest : AtHand, ::testing::WithParamInterface<std::tuple<KeyScene, int>>
{
    // The user puts the keyboard on the scene's control (Tab brings it
    // there), then the key or the run changes the screen.
    void change(const KeyScene &scene)
    {
        openAtHand();
        QWidget *control = scene.prepare(*this);
        ASSERT_TRUE(control) << "the scene's control is not shown";
        if (!qobject_cast<QMenu *>(control)) {
            control->clearFocus();
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());
        }
        pause(2000);
        const std::string before = state();
        if (scene.byItself)
            scene.byItself(*this);
        else
            RealInput::key(scene.key);
        settle();
        ASSERT_NE(state(), before) << "the scene changed nothing";
    }
};

TEST_P(KeyAtHandTest, TheKeyAgainDoesNothingForASecond)
{
    const auto [scene, gap] = GetParam();
    change(scene);
    const std::string after = state();
    pause(gap);
    RealInput::key(scene.key);
    settle();
    EXPECT_EQ(state(), after) << "the key " << gap << " ms later acted on what the program put under the keyboard";
}

std::string sceneName(const KeyScene &scene, int gap)
{
    return std::string(scene.name) + "After" + std::to_string(gap) + "ms";
}

INSTANTIATE_TEST_SUITE_P(IntoTheTitleField, KeyAtHandTest,
                         ::testing::Combine(::testing::Values(kLetGo), ::testing::Values(150, 300, 500, 700, 900)),
                         [](const auto &info) { return sceneName(std::get<0>(info.param), std::get<1>(info.param)); });

INSTANTIATE_TEST_SUITE_P(Scenes, KeyAtHandTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(150, 300, 500, 700, 900)),
                         [](const auto &info) { return sceneName(std::get<0>(info.param), std::get<1>(info.param)); });

struct KeyboardMovedTest : KeyAtHandTest
{
};

// The user moves the keyboard on and back (Tab, Shift+Tab): it is their
// choice now, and the key acts.
TEST_P(KeyboardMovedTest, TheKeyAfterTheUserMovedTheKeyboardActs)
{
    const auto [scene, gap] = GetParam();
    change(scene);
    const std::string after = state();
    QWidget *there = QApplication::focusWidget();
    ASSERT_TRUE(there);
    const std::string landed = there->objectName().toStdString();
    pause(gap / 3);
    RealInput::key(Qt::Key_Tab);
    pause(gap / 3);
    RealInput::key(Qt::Key_Backtab);
    QWidget *moved = QApplication::focusWidget();
    ASSERT_TRUE(moved);
    pause(gap - 2 * (gap / 3));
    RealInput::key(scene.key);
    settle();
    EXPECT_NE(state(), after) << "the key on " << moved->objectName().toStdString()
                              << ", where the user moved the keyboard, was held back (it had landed on " << landed
                              << ")";
}

INSTANTIATE_TEST_SUITE_P(Scenes, KeyboardMovedTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(200, 300)),
                         [](const auto &info) { return sceneName(std::get<0>(info.param), std::get<1>(info.param)); });

// The keyboard on Pause as the sitting ends and the walk begins, or as a
// round of a rounds run ends: Pause stays Pause, and Space pauses at once.
TEST_F(AtHand, SpaceOnPauseThroughAPhaseChangeIsTaken)
{
    struct Case
    {
        const char *name;
        std::function<void(AtHand &)> run;
    };
    const Case cases[] = {
        {"the sitting ends", [](AtHand &t) { t.sitOnATask(Mode::quick); }},
        {"a round ends",
         [](AtHand &t) {
             t.rig->model->run().beginRounds({QStringLiteral("Porch"), QStringLiteral("Letters")});
             t.settle();
         }},
    };
    openAtHand();
    for (const Case &c : cases) {
        for (const int gap : {150, 300, 700}) {
            SCOPED_TRACE(testing::Message() << c.name << ", Space " << gap << " ms after");
            engine().stop();
            settle();
            c.run(*this);
            QWidget *pause = shown("timer.primaryButton");
            ASSERT_TRUE(pause);
            pause->clearFocus();
            pause->setFocus(Qt::TabFocusReason);
            const QString meaning = static_cast<QAbstractButton *>(pause)->text();
            this->pause(2000);
            const Phase before = engine().phase();
            endPhase();
            ASSERT_NE(engine().phase(), before);
            ASSERT_EQ(QApplication::focusWidget(), shown("timer.primaryButton"));
            ASSERT_EQ(static_cast<QAbstractButton *>(QApplication::focusWidget())->text(), meaning);
            this->pause(gap);
            RealInput::key(Qt::Key_Space);
            settle();
            EXPECT_EQ(engine().state(), RunState::paused);
        }
    }
}

} // namespace
