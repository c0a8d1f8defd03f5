/*
 * Tests RunModel, which drives a PomodoroEngine for the screens. It covers beginning a run at once
 * while another is under way, start, pause, next and again, putting down or completing the taken
 * task within rounds, staying on a round's task, and the preparation step. It also checks which
 * changes emit changed rather than only remainingChanged, and how finely the clock ticks for the
 * viewers in sight. Each test builds a Rig that fakes the clock, store, bells and settings, in
 * English. Time moves only through rig.clock.advance; some tests advance by zero to let pending
 * effects run before they check.
 */
#include "ModelRig.h"
#include "model/RunModel.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

struct RunModelTest : InEnglish
{
};

// An hour run ten minutes in, then quick at once: the interrupted focus is stored as one
// 600-second uncompleted record, and quick starts running with no start bell.
TEST_F(RunModelTest, BeginningAtOnceRecordsTheInterruptedPhase)
{
    Rig rig;
    AppModel &model = rig.build();
    rig.engine().begin(Mode::hour, false, {});
    rig.clock.advance(10 * 60 * 1000);

    model.run().beginAtOnce(Mode::quick);
    ASSERT_EQ(rig.store.records().size(), 1);
    const SessionRecord interrupted = rig.store.records().first();
    EXPECT_EQ(interrupted.phase, Phase::focus);
    EXPECT_FALSE(interrupted.completed);
    EXPECT_EQ(interrupted.start.secsTo(interrupted.end), 600);
    EXPECT_EQ(rig.engine().mode(), Mode::quick);
    EXPECT_EQ(rig.engine().state(), RunState::running);
    // 1500 seconds is a fresh 25-minute quick focus, so nothing of the cut-off hour carries over.
    EXPECT_EQ(rig.engine().remaining(), 1500);
    EXPECT_TRUE(rig.bells.isEmpty()); // no start bell

    // A paused phase keeps its worked part too; an idle one has none.
    rig.clock.advance(60 * 1000);
    rig.engine().pause();
    // Quick paused after one minute still stores its worked minute, making two records.
    model.run().beginAtOnce(Mode::chore);
    EXPECT_EQ(rig.store.records().size(), 2);
    // After reset nothing has been worked, so switching to open stores nothing and the count stays
    // at two.
    rig.engine().reset();
    model.run().beginAtOnce(Mode::open);
    EXPECT_EQ(rig.store.records().size(), 2);
    EXPECT_EQ(rig.engine().mode(), Mode::open);
}

// With preparation on, beginRounds enters the preparing step instead of starting; the bells are
// cleared so later checks see only new ones.
TEST_F(RunModelTest, BeginningAtOnceAbandonsThePreparation)
{
    Rig rig;
    rig.settings.setPrepares(true);
    AppModel &model = rig.build();
    model.run().beginRounds({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_TRUE(model.run().preparing());
    rig.bells.clear();

    model.run().beginAtOnce(Mode::rounds);
    EXPECT_FALSE(model.run().preparing());
    EXPECT_EQ(rig.engine().mode(), Mode::rounds);
    EXPECT_TRUE(rig.engine().rounds().isEmpty()); // the menu carries no round titles
    // Kept to show that the preparation's pending steps do not move the engine on once it is
    // abandoned.
    const int step = rig.engine().stepIndex();

    // The abandoned steps never begin a second run.
    rig.clock.advance(20000);
    EXPECT_EQ(rig.engine().mode(), Mode::rounds);
    EXPECT_TRUE(rig.engine().rounds().isEmpty());
    EXPECT_EQ(rig.engine().stepIndex(), step);
    EXPECT_TRUE(rig.bells.isEmpty());
    EXPECT_TRUE(rig.store.records().isEmpty());
}

TEST_F(RunModelTest, StartPauseNextAndAgain)
{
    Rig rig;
    AppModel &model = rig.build();
    PomodoroEngine &engine = rig.engine();
    RunModel &run = model.run();

    // Nothing to drive without a mode.
    run.startOrPause();
    run.next();
    run.again();
    // With no mode, all three calls are no-ops.
    EXPECT_FALSE(engine.mode());

    engine.begin(Mode::quick, false, {});
    // begin leaves the engine running, so the first toggle pauses and the second resumes.
    run.startOrPause();
    EXPECT_EQ(engine.state(), RunState::paused);
    run.startOrPause();
    EXPECT_EQ(engine.state(), RunState::running);

    // A timed phase skipped is not completed; an open-ended one ended is.
    rig.clock.advance(5000);
    // Skipping the quick focus after five seconds moves to the short break and stores record 0 as
    // not completed.
    run.next();
    EXPECT_EQ(engine.phase(), Phase::shortBreak);
    engine.begin(Mode::open, false, {});
    rig.clock.advance(5000);
    // Ending the open-ended run stores record 1 as completed and leaves the engine finished.
    run.next();
    ASSERT_EQ(rig.store.records().size(), 2);
    EXPECT_FALSE(rig.store.records().at(0).completed);
    EXPECT_TRUE(rig.store.records().at(1).completed);

    // A finished run: start, next and pause leave it; again begins its mode anew.
    ASSERT_EQ(engine.state(), RunState::finished);
    run.startOrPause();
    run.next();
    EXPECT_EQ(engine.state(), RunState::finished);
    EXPECT_EQ(rig.store.records().size(), 2);
    // Again restarts the finished run's own mode, open, running.
    run.again();
    EXPECT_EQ(engine.mode(), Mode::open);
    EXPECT_EQ(engine.state(), RunState::running);
}

// Crosses put down and completed with a middle round and the last one, over two tasks A and B run
// as rounds.
TEST_F(RunModelTest, PuttingDownAndCompletingMoveOnOrStop)
{
    struct Case
    {
        const char *name;
        bool complete;
        bool lastRound;
    };
    for (const Case &c : {Case{"put down, rounds left", false, false}, Case{"done, rounds left", true, false},
                          Case{"put down, last round", false, true}, Case{"done, last round", true, true}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        AppModel &model = rig.build();
        const TodoItem a = rig.addTask(QStringLiteral("A"));
        rig.addTask(QStringLiteral("B"));
        model.run().beginRounds({QStringLiteral("A"), QStringLiteral("B")});
        if (c.lastRound) {
            // Two phase ends take the run to the last round, whose task is the hub's second item.
            rig.finishPhase();
            rig.finishPhase();
        }
        const TodoItem current = c.lastRound ? rig.hub->items().at(1) : a;
        model.run().take(current);
        // Thirty seconds of work before the action, so a record is stored.
        rig.clock.advance(30000);
        if (c.complete)
            model.run().completeTask();
        else
            model.run().putDown();
        // A zero advance lets deferred effects settle before the store and the task are read.
        rig.clock.advance(0);

        const SessionRecord last = rig.store.records().last();
        EXPECT_EQ(last.completed, c.complete) << "the history shows a round marked done without “let go”";
        EXPECT_EQ(rig.local.task(QUuid::fromString(current.ref.id))->completedAt.has_value(), c.complete);
        // On the last round the run stops, the engine's title is cleared and the hub selects
        // nothing; otherwise it moves on to B's focus.
        if (c.lastRound) {
            EXPECT_FALSE(rig.engine().mode());
            EXPECT_TRUE(rig.engine().taskTitle().isEmpty());
            EXPECT_FALSE(rig.hub->selected());
        } else {
            EXPECT_EQ(rig.engine().mode(), Mode::rounds);
            EXPECT_EQ(rig.engine().phase(), Phase::focus);
            EXPECT_EQ(rig.engine().taskTitle(), QStringLiteral("B"));
        }
    }
}

// The task is titled "A " with a trailing space, and the round title comes back as "A"; stay still
// selects the hub item "A ", runs quick on "A", and switches from the day tab to pomodoro.
TEST_F(RunModelTest, StayingLeavesTheRoundsForAQuickRunOnTheTask)
{
    Rig rig;
    AppModel &model = rig.build();
    rig.local.setAllTasks({LocalTask::create(QStringLiteral("A ")), LocalTask::create(QStringLiteral("B"))});
    rig.hub->reload();
    model.setTab(RootTab::day);
    model.run().beginRounds({QStringLiteral("A "), QStringLiteral("B")});
    rig.finishPhase();
    ASSERT_EQ(rig.engine().lastRoundTitle(), QStringLiteral("A"));

    model.run().stay(*rig.engine().lastRoundTitle());
    EXPECT_EQ(rig.engine().mode(), Mode::quick);
    EXPECT_EQ(rig.engine().state(), RunState::running);
    EXPECT_EQ(rig.engine().taskTitle(), QStringLiteral("A"));
    ASSERT_TRUE(rig.hub->selected());
    EXPECT_EQ(rig.hub->selected()->title, QStringLiteral("A "));
    EXPECT_EQ(model.tab(), RootTab::pomodoro);
}

TEST_F(RunModelTest, TheTickMovesOnlyTheClock)
{
    Rig rig;
    AppModel &model = rig.build();
    RunModel &run = model.run();
    rig.clock.advance(0); // the task list read at start
    QSignalSpy changed(&run, &RunModel::changed);
    QSignalSpy ticked(&run, &RunModel::remainingChanged);

    run.beginAtOnce(Mode::quick);
    EXPECT_GE(changed.count(), 1);
    // One second gets the phase under way; the spies are cleared so the start's own signals do not
    // count.
    rig.clock.advance(1000); // under way
    changed.clear();
    ticked.clear();

    // A phase running on: the clock ticks, the look stays.
    rig.clock.advance(5000);
    // Five more seconds bring at least four ticks and no changed; remaining is 1500 − 1 − 5 =
    // 1494.
    EXPECT_GE(ticked.count(), 4);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_DOUBLE_EQ(run.now().remaining, 1494);

    // Each change the screens show but the clock is told by changed().
    struct Case
    {
        const char *name;
        std::function<void()> change;
    };
    const TodoItem task = rig.addTask(QStringLiteral("A"));
    for (const Case &c : {
             Case{"paused", [&] { run.startOrPause(); }},
             Case{"task taken", [&] { run.take(task); }},
             Case{"face chosen", [&] { rig.settings.setFocusVisual(FocusVisual::ring); }},
             Case{"seconds in the tray",
                  [&] { rig.settings.setShowSecondsInMenuBar(!rig.settings.showSecondsInMenuBar()); }},
             Case{"next phase", [&] { run.next(); }},
         }) {
        SCOPED_TRACE(c.name);
        changed.clear();
        c.change();
        // A zero advance flushes any deferred change before counting.
        rig.clock.advance(0);
        EXPECT_GE(changed.count(), 1);
    }
    // The cases leave their mark: next moved to the short break, A is linked and the face is the
    // ring.
    EXPECT_EQ(run.now().phase, Phase::shortBreak);
    EXPECT_EQ(run.linkedTask()->title, QStringLiteral("A"));
    EXPECT_EQ(run.now().face, FocusVisual::ring);
}

// With preparation on, begin enters the body step and gives the engine no mode; skipping starts
// quick; cancelling hour's preparation leaves nothing started even after 60 seconds.
TEST_F(RunModelTest, ThePreparationIsToldByItsStep)
{
    Rig rig;
    rig.settings.setPrepares(true);
    AppModel &model = rig.build();
    RunModel &run = model.run();
    QSignalSpy changed(&run, &RunModel::changed);

    run.begin(Mode::quick);
    ASSERT_EQ(run.preparing(), (RunModel::Preparing{Mode::quick, Preparation::body}));
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(run.now().mode);

    changed.clear();
    run.skipPreparation();
    EXPECT_FALSE(run.preparing());
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(run.now().mode, Mode::quick);

    run.stop();
    run.begin(Mode::hour);
    run.cancelPreparation();
    rig.clock.advance(60000);
    EXPECT_FALSE(run.preparing());
    EXPECT_FALSE(run.now().mode);
}

// The tick rate follows the finest viewer in sight: none gives step ends, the tray item or the
// timer screen's seconds give seconds, and the tray menu or the timer screen give fine ticks.
TEST_F(RunModelTest, TheClockTicksAsFinelyAsItsFinestViewer)
{
    using Viewer = RunModel::ClockViewer;
    using Ticks = PomodoroEngine::Ticks;
    struct Case
    {
        const char *name;
        QList<Viewer> inSight;
        Ticks ticks;
    };
    for (const Case &c : {
             Case{"nobody", {}, Ticks::stepEnd},
             Case{"the tray item", {Viewer::trayItem}, Ticks::seconds},
             Case{"the incense", {Viewer::timerScreenSeconds}, Ticks::seconds},
             Case{"the tray menu", {Viewer::trayMenu, Viewer::trayItem}, Ticks::fine},
             Case{"the ring", {Viewer::timerScreen, Viewer::trayItem}, Ticks::fine},
         }) {
        SCOPED_TRACE(c.name);
        Rig rig;
        RunModel &run = rig.build().run();
        // The timer screen is turned off first so each case starts from its own viewers alone.
        run.setClockInSight(Viewer::timerScreen, false);
        for (const Viewer viewer : c.inSight)
            run.setClockInSight(viewer, true);
        EXPECT_EQ(rig.engine().ticks(), c.ticks);
    }
}

} // namespace
