// Presses and keys meant for what stood on the screen a moment before a
// change do not act on what the change put there: the end of a run under
// a click on "Keep sitting", a slow double click on "Begin with this", a
// Space meant for "Tap to begin now".
#include "ShownApp.h"
#include "core/PomodoroEngine.h"
#include "model/RunModel.h"
#include "model/SweepModel.h"
#include "stores/LocalTaskStore.h"
#include "support/RealInput.h"
#include "support/StampedClicks.h"
#include "views/ink/GuardMoment.h"
#include "views/ink/InkButton.h"
#include "views/timer/ModeRow.h"

#include <QStyleHints>
#include <utility>

namespace {

struct ChangeUnderTheHandTest : ShownApp
{
    StampedClicks clicks;
    int kept = 0;

    void SetUp() override
    {
        ShownApp::SetUp();
        Lang::setForTesting(false);
        kept = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        clicks.restart();
    }
    void TearDown() override
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(kept);
        ShownApp::TearDown();
    }
    PomodoroEngine &engine() { return rig->engine(); }

    // A press `after` ms after the last release, its release 40 ms later.
    void click(const QPoint &global, int after)
    {
        clicks.click(global, after, [] { settle(); });
    }
    static QPoint middle(QWidget *w) { return StampedClicks::middle(w); }
    // The phase's time runs out: the clock jumps to its end and the
    // engine's next tick notices.
    void endPhase()
    {
        const qint64 left = qint64(engine().remaining() * 1000) + 500;
        rig->clock.setNow(rig->clock.now().addMSecs(left));
        rig->clock.fireDue();
        settle();
    }
};

// The last walk of an Ichiza run ends as the user clicks "Keep sitting":
// the completion's buttons that now stand there do not take that click.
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
        app.reset();
        rig.reset();
        rig = std::make_unique<ModelRigs::Rig>();
        rig->settings.setTextScale(size.scale);
        open();
        main()->resize(size.window);
        settle();
        engine().begin(Mode::quick, false, {});
        settle();
        endPhase();
        auto *keepSitting = find<InkButton>("timer.encoreButton");
        ASSERT_TRUE(keepSitting && keepSitting->isVisible());
        const QPoint there = middle(keepSitting);

        endPhase();
        ASSERT_EQ(engine().state(), RunState::finished);
        click(there, 5000);
        EXPECT_EQ(engine().state(), RunState::finished) << "the click began a new run";
        EXPECT_TRUE(engine().mode()) << "the click let the run go";

        // A moment later a click there is the user's own.
        pause(GuardMoment::afterClick(GuardMoment::Stakes::startsOrEnds, kept));
        QWidget *now = QApplication::widgetAt(there);
        auto *button = now ? qobject_cast<InkButton *>(now) : nullptr;
        click(there, 5000);
        if (button && button->objectName() == QLatin1String("timer.againButton")) {
            EXPECT_EQ(engine().state(), RunState::running);
        }
        engine().stop();
        settle();
    }
}

// The same from the keyboard: Space on "Keep sitting" as the walk ends
// lands on the completion, which the keyboard went to; it does nothing
// there, and the completion's button takes the next Space.
TEST_F(ChangeUnderTheHandTest, SpaceOnKeepSittingAsTheWalkEndsNeitherBeginsAgainNorLetsGo)
{
    open();
    engine().begin(Mode::quick, false, {});
    settle();
    endPhase();
    auto *keepSitting = find<InkButton>("timer.encoreButton");
    ASSERT_TRUE(keepSitting && keepSitting->isVisible());
    RealInput::key(Qt::Key_Tab);
    keepSitting->setFocus(Qt::TabFocusReason);
    endPhase();
    ASSERT_EQ(engine().state(), RunState::finished);
    QWidget *landed = QApplication::focusWidget();
    ASSERT_TRUE(landed && find("timer.completion")->isAncestorOf(landed));
    RealInput::key(Qt::Key_Space);
    settle();
    EXPECT_EQ(engine().state(), RunState::finished) << "Space began a new run";
    EXPECT_TRUE(engine().mode()) << "Space let the run go";

    pause(GuardMoment::afterFocusMove(kept));
    const bool again = landed->objectName() == QLatin1String("timer.againButton");
    RealInput::key(Qt::Key_Space);
    settle();
    if (again) {
        EXPECT_EQ(engine().state(), RunState::running) << "Again took no Space after the moment";
    }
}

// "Begin with this" on a plan's popover, clicked twice: the second click
// lands on the mode cards of the page that appeared, and begins nothing,
// however slow the double click is by the desktop's setting.
TEST_F(ChangeUnderTheHandTest, ASlowDoubleClickOnBeginWithThisBeginsNoMode)
{
    open();
    rig->local.add(QStringLiteral("Mend the gate"));
    DayPlan plan;
    plan.title = QStringLiteral("Walk");
    plan.startMinutes = 10 * 60;
    plan.minutes = 30;
    rig->plans().placePlan(plan, rig->clock.now());
    struct Case
    {
        int doubleClickInterval;
        int gap; // between the two presses
    };
    for (const Case c : {Case{400, 150}, Case{400, 500}, Case{700, 600}}) {
        SCOPED_TRACE(testing::Message() << c.gap << " ms apart, double-click interval " << c.doubleClickInterval);
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(c.doubleClickInterval);
        rig->model->setTab(RootTab::day);
        settle();
        QWidget *item = find("day.plan");
        ASSERT_TRUE(item);
        click(middle(item), 2000);
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        QWidget *begin = popup->findChild<QWidget *>(QStringLiteral("day.plan.begin"));
        ASSERT_TRUE(begin && begin->isVisible());
        const QPoint there = middle(begin);
        click(there, 2000);
        ASSERT_EQ(rig->model->tab(), RootTab::pomodoro);
        QWidget *under = QApplication::widgetAt(there);
        while (under && !qobject_cast<ModeRow *>(under))
            under = under->parentWidget();
        ASSERT_TRUE(under) << "no mode card stands where Begin with this was";
        const std::string card = under->objectName().toStdString();

        click(there, c.gap - 40);
        EXPECT_FALSE(engine().mode()) << "the second click began " << card;
        EXPECT_FALSE(rig->model->run().preparing());
        engine().stop();
        settle();
    }
}

// The preparation ends by itself and puts the keyboard on Pause: a Space
// meant for "Tap to begin now", up to 0.6 s late, does not pause the round
// that just began; a Space after that moment does.
TEST_F(ChangeUnderTheHandTest, SpaceJustAfterThePreparationEndsDoesNotPause)
{
    rig->settings.setPrepares(true);
    open();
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
    for (const int after : {100, 350, 600}) {
        pause(after - std::exchange(at, after));
        RealInput::key(Qt::Key_Space);
        settle();
        EXPECT_EQ(engine().state(), RunState::running) << "Space " << after << " ms after the end paused the round";
    }
    pause(GuardMoment::afterFocusMove(kept) - at);
    RealInput::key(Qt::Key_Space);
    settle();
    EXPECT_EQ(engine().state(), RunState::paused);
}

// The sweep asks about one quiet task after another with Keep and Set down
// where they stood: a double click on Set down sets down the task it was
// aimed at, not the next one that took its place; a later click answers
// that one.
TEST_F(ChangeUnderTheHandTest, ADoubleClickOnSetDownSetsDownOneTask)
{
    for (const char *title : {"Draft the spring letter", "Sort the photographs", "Oil the hinges"})
        rig->local.add(QString::fromLatin1(title));
    rig->clock.setNow(ModelRigs::at(19, 9));
    open();
    rig->model->setTab(RootTab::tasks);
    rig->model->sweep().begin();
    settle();
    for (const char *next : {"sweep.begin", "sweep.lookbackNext"}) {
        QWidget *button = find(next);
        ASSERT_TRUE(button && button->isVisible()) << next;
        click(middle(button), 2000);
    }
    QWidget *setDown = find("sweep.setDown");
    ASSERT_TRUE(setDown && setDown->isVisible());
    const QPoint there = middle(setDown);
    click(there, 2000);
    ASSERT_EQ(rig->local.setAside().size(), 1);
    ASSERT_EQ(QApplication::widgetAt(there), setDown) << "Set down moved: the case does not arise";

    click(there, 150);
    EXPECT_EQ(rig->local.setAside().size(), 1) << "the second half of a double click set down the next task";
    click(there, 2000);
    EXPECT_EQ(rig->local.setAside().size(), 2);
}

} // namespace
