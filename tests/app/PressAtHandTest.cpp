// A press acts on what the user saw. For each control whose press, or the
// run itself, puts another thing where it stood: a second press at the
// same place with the pointer still, 150 to 900 ms later, acts on nothing;
// a press after the pointer moved to another control, 200 or 300 ms later,
// is taken at once. Pointer moves and presses reach the windows as the
// desktop hands them over, on the program's clock.
#include "AtHand.h"
#include "stores/DayPlan.h"
#include "views/timer/TaskChooserView.h"

namespace {

struct Scene
{
    const char *name;
    // Brings the screen to the moment; gives the control the hand rests on.
    std::function<QWidget *(AtHand &)> prepare;
    // What changes the screen: a click on that control (none), or the run
    // by itself.
    std::function<void(AtHand &)> byItself;
    // Another control, once the screen has changed.
    QStringList elsewhere;
};

const QStringList kModes = {QStringLiteral("timer.mode.quick"), QStringLiteral("timer.mode.hour"),
                            QStringLiteral("timer.mode.chore"), QStringLiteral("timer.mode.clock")};
const QStringList kOpenings = {QStringLiteral("day.opening")};

QWidget *running(AtHand &t, const char *control)
{
    t.engine().begin(Mode::quick, false, {});
    t.settle();
    return t.shown(control);
}

// The "Place here" sheet of the day page, opened by a click on a free half
// hour.
QWidget *placeHere(AtHand &t, const char *control)
{
    t.rig->model->setTab(RootTab::day);
    t.settle();
    return t.through({"day.opening"}, control);
}

// A plan without a time, whose sheet sets one.
QWidget *planTime(AtHand &t, const char *control)
{
    DayPlan plan;
    plan.title = QStringLiteral("Mend the gate");
    plan.minutes = 30;
    plan.timed = false;
    t.rig->plans().placePlan(plan, t.rig->clock.now());
    t.rig->model->setTab(RootTab::day);
    t.settle();
    return t.through({"day.untimedPlan.setTime"}, control);
}

// A round done today, whose sheet asks whether to take it off the day.
QWidget *deed(AtHand &t, const char *control)
{
    t.engine().begin(Mode::chore, false, {});
    t.rig->clock.advance(4 * 60 * 1000);
    t.engine().stop();
    t.rig->model->setTab(RootTab::day);
    t.settle();
    return t.through({"day.deed"}, control);
}

QWidget *roundsPicker(AtHand &t, const char *control)
{
    t.rig->addTask(QStringLiteral("Porch"));
    t.settle();
    // One task to go round, chosen in the list.
    auto *list = static_cast<TaskChooserView *>(t.through({"timer.mode.rounds"}, "timer.roundsPicker.list"));
    if (!list)
        return nullptr;
    const QRect row = list->visualRect(list->model()->index(list->rowOf(QStringLiteral("Porch")), 0));
    t.hand->clickAt(list->viewport()->mapToGlobal(row.center()));
    t.pause(2000);
    return t.shown(control);
}

const Scene kScenes[] = {
    {"LetGo",
     [](AtHand &t) {
         running(t, "timer.primaryButton");
         t.engine().pause();
         t.settle();
         return t.shown("timer.putDownButton");
     },
     nullptr, kModes},
    {"Pause",
     [](AtHand &t) { return running(t, "timer.primaryButton"); },
     nullptr,
     {QStringLiteral("timer.putDownButton")}},
    {"TheRunsEnd",
     [](AtHand &t) {
         t.sitOnATask(Mode::quick);
         t.endPhase();
         return t.shown("timer.encoreButton");
     },
     [](AtHand &t) { t.endPhase(); },
     {QStringLiteral("timer.againButton"), QStringLiteral("timer.putDownButton")}},
    {"NextOnTheLastWalk",
     [](AtHand &t) {
         t.sitOnATask(Mode::quick);
         t.endPhase();
         return t.shown("timer.nextButton");
     },
     nullptr,
     {QStringLiteral("timer.againButton"), QStringLiteral("timer.putDownButton")}},
    {"BeginWithThis",
     [](AtHand &t) {
         DayPlan plan;
         plan.title = QStringLiteral("Walk");
         plan.startMinutes = 10 * 60;
         plan.minutes = 30;
         t.rig->plans().placePlan(plan, t.rig->clock.now());
         t.rig->model->setTab(RootTab::day);
         t.settle();
         t.hand->clickAt(Hand::middle(t.shown("day.plan")));
         t.pause(2000);
         return t.shown("day.plan.begin");
     },
     nullptr, kModes},
    {"SweepSetDown", [](AtHand &t) { return t.sweep("sweep.setDown"); }, nullptr, {QStringLiteral("sweep.keep")}},
    {"SweepKeep", [](AtHand &t) { return t.sweep("sweep.keep"); }, nullptr, {QStringLiteral("sweep.setDown")}},
    {"PlaceHereCancel", [](AtHand &t) { return placeHere(t, "place.cancel"); }, nullptr, kOpenings},
    {"PlaceHereOk",
     [](AtHand &t) {
         QWidget *place = placeHere(t, "place.placeDraft");
         QWidget *draft = t.shown("place.draft");
         if (!draft)
             return static_cast<QWidget *>(nullptr);
         draft->setFocus(Qt::TabFocusReason);
         RealInput::type(QStringLiteral("Tea"), 80, [&t](int ms) { t.pause(ms); });
         t.pause(2000);
         return place;
     },
     nullptr, kOpenings},
    {"PlanTimeCancel", [](AtHand &t) { return planTime(t, "day.planEditor.cancel"); }, nullptr, kOpenings},
    {"PlanTimeOk", [](AtHand &t) { return planTime(t, "day.planEditor.ok"); }, nullptr, kOpenings},
    {"DeedCancel", [](AtHand &t) { return deed(t, "day.removeDeed.cancel"); }, nullptr, kOpenings},
    {"DeedRemove", [](AtHand &t) { return deed(t, "day.removeDeed.remove"); }, nullptr, kOpenings},
    {"RoundsCancel", [](AtHand &t) { return roundsPicker(t, "timer.roundsPicker.cancel"); }, nullptr, kModes},
    {"RoundsOk",
     [](AtHand &t) { return roundsPicker(t, "timer.roundsPicker.confirm"); },
     nullptr,
     {QStringLiteral("timer.primaryButton")}},
    {"HowToClose",
     [](AtHand &t) {
         t.hand->clickAt(Hand::middle(t.shown("footer.howTo")));
         t.pause(2000);
         return t.shown("sheet.close");
     },
     nullptr, kModes},
    {"CommandsMenu",
     [](AtHand &t) {
         t.hand->clickAt(Hand::middle(t.shown("root.commands")));
         t.pause(2000);
         auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
         if (!menu || menu->actions().isEmpty())
             return static_cast<QWidget *>(nullptr);
         // Its first command, as the hand comes to it.
         t.hand->moveTo(menu->mapToGlobal(menu->actionGeometry(menu->actions().constFirst()).center()));
         t.pause(2000);
         return static_cast<QWidget *>(menu);
     },
     nullptr,
     {QStringLiteral("timer.primaryButton"), QStringLiteral("timer.putDownButton")}},
};

struct PressAtHandTest : AtHand, ::testing::WithParamInterface<std::tuple<Scene, int>>
{
    // Rests the hand on the scene's control and changes the screen.
    void change(const Scene &scene)
    {
        openAtHand();
        QWidget *control = scene.prepare(*this);
        ASSERT_TRUE(control) << "the scene's control is not shown";
        if (!qobject_cast<QMenu *>(control))
            hand->moveTo(Hand::middle(control));
        pause(2000);
        const std::string before = state();
        if (scene.byItself) {
            scene.byItself(*this);
        } else {
            hand->click();
            pause(0);
        }
        ASSERT_NE(state(), before) << "the scene changed nothing";
    }
};

TEST_P(PressAtHandTest, ASecondPressWithThePointerStillActsOnNothing)
{
    const auto [scene, gap] = GetParam();
    change(scene);
    const std::string after = state();
    // From the first press (a click's release comes 50 ms after it), or
    // from the change the run made.
    hand->wait(scene.byItself ? gap : gap - 50);
    hand->click();
    EXPECT_EQ(state(), after) << "a press " << gap << " ms later, the pointer still, acted";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PressAtHandTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(150, 300, 500, 700, 900)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "After"
                                    + std::to_string(std::get<1>(info.param)) + "ms";
                         });

struct AimedAnewTest : PressAtHandTest
{
};

TEST_P(AimedAnewTest, APressAfterThePointerMovedToAnotherControlIsTaken)
{
    const auto [scene, gap] = GetParam();
    change(scene);
    const std::string after = state();
    QWidget *other = farthest(scene.elsewhere, hand->place());
    ASSERT_TRUE(other) << "no other control in view";
    const int moving = (scene.byItself ? gap : gap - 50) - 30;
    hand->wait(30);
    hand->moveTo(Hand::middle(other), moving);
    hand->click();
    EXPECT_NE(state(), after) << "a press aimed at " << other->objectName().toStdString() << " " << gap
                              << " ms later was held back";
}

INSTANTIATE_TEST_SUITE_P(Scenes, AimedAnewTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(200, 300)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "After"
                                    + std::to_string(std::get<1>(info.param)) + "ms";
                         });

} // namespace
