// The changes of the timer under a still hand at every size: the end of
// the walk under a pointer left on "Keep sitting" (whatever control the
// completion puts there at that size), the end of the preparation under the
// keyboard, and a double click slower than a second on a desktop set so.
#include "AtHand.h"
#include "stores/DayPlan.h"
#include "views/ink/InkButton.h"

#include <QSignalSpy>
#include <QStyleHints>
#include <optional>
#include <utility>

namespace {

struct ChangeUnderTheHandTest : AtHand
{
};

// The last walk of an Ichiza run ends as the user, the pointer on "Keep
// sitting", clicks: whatever the completion puts there takes no press
// until the pointer moves or a second has passed.
TEST_F(ChangeUnderTheHandTest, AClickOnKeepSittingAsTheWalkEndsNeitherBeginsAgainNorLetsGo)
{
    struct Size
    {
        double scale;
        QSize window;
    };
    const Size sizes[] = {{1.0, {380, 740}}, {1.5, {380, 740}}, {1.5, {380, 640}}, {1.0, RootView::kMinimumSize}};
    for (const Size &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.scale << " in " << size.window.width() << "×" << size.window.height());
        hand.reset();
        app.reset();
        rig.reset();
        rig = std::make_unique<ModelRigs::Rig>();
        rig->settings.setTextScale(size.scale);
        openAtHand();
        main()->resize(size.window);
        settle();
        sitOnATask(Mode::quick);
        endPhase();
        QWidget *keepSitting = shown("timer.encoreButton");
        ASSERT_TRUE(keepSitting);
        hand->moveTo(Hand::middle(keepSitting));
        pause(1500);

        endPhase();
        ASSERT_EQ(engine().state(), RunState::finished);
        hand->wait(510);
        hand->click();
        EXPECT_EQ(engine().state(), RunState::finished) << "a click 0.51 s after the end began a new run";
        EXPECT_TRUE(engine().mode()) << "a click 0.51 s after the end let the run go";
        hand->wait(150); // its release came 50 ms after its press
        hand->click();
        EXPECT_EQ(engine().state(), RunState::finished) << "a click 0.71 s after the end began a new run";
        EXPECT_TRUE(engine().mode()) << "a click 0.71 s after the end let the run go";

        // Past a second after the end, a click there is the user's own
        // (on Let go, Mark done or nothing, by the size).
        QWidget *there = QApplication::widgetAt(hand->place());
        while (there && !qobject_cast<InkButton *>(there))
            there = there->parentWidget();
        std::optional<QSignalSpy> clicks;
        if (there)
            clicks.emplace(static_cast<InkButton *>(there), &QAbstractButton::clicked);
        hand->wait(400);
        hand->click();
        if (clicks) {
            EXPECT_EQ(clicks->size(), 1) << there->objectName().toStdString() << " took no click after the moment";
        }
        engine().stop();
        settle();
    }
}

// The preparation ends by itself and puts the keyboard on Pause: a Space
// meant for "Tap to begin now", up to 0.9 s late, does not pause the round
// that just began; a Space after that moment does.
TEST_F(ChangeUnderTheHandTest, SpaceJustAfterThePreparationEndsDoesNotPause)
{
    rig->settings.setPrepares(true);
    openAtHand();
    QWidget *card = find("timer.mode.quick");
    ASSERT_TRUE(card);
    card->setFocus(Qt::TabFocusReason);
    RealInput::key(Qt::Key_Space);
    settle();
    ASSERT_TRUE(rig->model->run().preparing());
    rig->clock.advance(14000);
    settle();
    ASSERT_FALSE(rig->model->run().preparing());
    ASSERT_EQ(engine().state(), RunState::running);
    ASSERT_EQ(QApplication::focusWidget(), find("timer.primaryButton"));
    int at = 0;
    for (const int after : {100, 350, 600, 900}) {
        pause(after - std::exchange(at, after));
        RealInput::key(Qt::Key_Space);
        settle();
        EXPECT_EQ(engine().state(), RunState::running) << "Space " << after << " ms after the end paused the round";
    }
    pause(1000 - at);
    RealInput::key(Qt::Key_Space);
    settle();
    EXPECT_EQ(engine().state(), RunState::paused);
}

// A desktop whose double click is slower than the moment a change holds a
// press: the second half of a double click on "Begin with this" still
// begins nothing, however late within that interval it comes.
TEST_F(ChangeUnderTheHandTest, ADoubleClickSlowerThanASecondIsStillOneAct)
{
    const int kept = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const auto restore = qScopeGuard([kept] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(kept); });
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(1500);
    openAtHand();
    DayPlan plan;
    plan.title = QStringLiteral("Walk");
    plan.startMinutes = 10 * 60;
    plan.minutes = 30;
    rig->plans().placePlan(plan, rig->clock.now());
    rig->model->setTab(RootTab::day);
    settle();
    hand->clickAt(Hand::middle(shown("day.plan")));
    pause(2000);
    QWidget *begin = shown("day.plan.begin");
    ASSERT_TRUE(begin);
    hand->moveTo(Hand::middle(begin));
    pause(1000);
    hand->click();
    ASSERT_EQ(rig->model->tab(), RootTab::pomodoro);
    hand->wait(1300);
    hand->click();
    EXPECT_FALSE(engine().mode()) << "the second half of a slow double click began a round";
}

} // namespace
