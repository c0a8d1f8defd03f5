/*
 * Drives PomodoroEngine on a FakeClock and checks the ordered log of its signals, each tagged with
 * the step index the engine stands at when it is emitted. FixedSettings supplies phase lengths.
 * EngineTest installs the fake clock as the current Clock before the engine is built, and removes
 * it after the engine is destroyed. Tests move time with advance, which lets due ticks run in
 * order, or jump with setNow and then call fireDue to imitate waking from sleep. Cases cover each
 * mode's sequence, tick rates, sleeping through an end, encores, sub-second phases, clock mode
 * tied to the half hour, and which signals fire only on real changes.
 */
#include "core/PomodoroEngine.h"
#include "platform/fakes/FakeClock.h"

#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The user's minutes: 25, 5 and 15, as the settings give them by default.
class FixedSettings : public PomodoroConfiguring
{
public:
    // Kept as a public field so a test can change the focus length mid-test and check that an idle
    // engine picks it up.
    double focusMinutes = 25;
    // Returns seconds: the focus minutes times 60 (1500 by default), 300 for a short break and 900
    // for a long break.
    double duration(Phase phase) const override
    {
        switch (phase) {
        case Phase::focus:
            return focusMinutes * 60;
        case Phase::shortBreak:
            return 300;
        case Phase::longBreak:
            return 900;
        }
        // Reached only by a value outside the three listed phases.
        return 0;
    }
    bool autoStartBreak() const override { return true; }
    bool autoStartFocus() const override { return false; }
};

// Milliseconds are shown only when they are nonzero, so log lines read HH:mm:ss unless a time
// falls between whole seconds.
QString timeText(const QDateTime &at)
{
    // at() builds local times, so converting back to local time prints the same clock reading.
    const QDateTime local = at.toLocalTime();
    return local.time().msec() ? local.toString(QStringLiteral("HH:mm:ss.zzz"))
                               : local.toString(QStringLiteral("HH:mm:ss"));
}

const char *stateName(RunState state)
{
    switch (state) {
    case RunState::idle:
        return "idle";
    case RunState::running:
        return "running";
    case RunState::paused:
        return "paused";
    case RunState::finished:
        return "finished";
    }
    return "";
}

// Every test works on one fixed day, in local time, so log texts compare as plain clock readings.
QDateTime at(int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, 4), QTime(h, m, s, ms));
}

// Drives an engine on a fake clock and writes every end signal into one log,
// each with the step the engine stands at when it is emitted.
struct EngineTest : ::testing::Test
{
    // Starts at 09:00, so any run begun without moving the clock starts at 09:00, as the expected
    // logs show.
    FakeClock clock{at(9, 0)};
    FixedSettings settings;
    std::unique_ptr<PomodoroEngine> engine;
    std::vector<std::string> log;
    std::vector<SessionRecord> records;

    void SetUp() override
    {
        // Installed before the engine is created, so any time the engine reads comes from the fake
        // clock.
        Clock::setCurrent(&clock);
        engine = std::make_unique<PomodoroEngine>(settings);
        // Records are kept whole for field checks. The step index in each log line shows the
        // record is emitted before the engine moves to the next step.
        QObject::connect(engine.get(), &PomodoroEngine::sessionFinished, [this](const SessionRecord &r) {
            records.push_back(r);
            log.push_back(QStringLiteral("record %1 %2 %3-%4 %5 @%6")
                              .arg(rawValue(r.phase), r.title, timeText(r.start), timeText(r.end),
                                   r.completed ? QStringLiteral("done") : QStringLiteral("cut"))
                              .arg(engine->stepIndex())
                              .toStdString());
        });
        QObject::connect(engine.get(), &PomodoroEngine::phaseCompleted, [this](Phase p) {
            log.push_back(QStringLiteral("completed %1 @%2").arg(rawValue(p)).arg(engine->stepIndex()).toStdString());
        });
        QObject::connect(engine.get(), &PomodoroEngine::runChanged, [this](Phase p, RunState s) {
            log.push_back(QStringLiteral("run %1 %2 @%3")
                              .arg(rawValue(p), QLatin1String(stateName(s)))
                              .arg(engine->stepIndex())
                              .toStdString());
        });
        QObject::connect(engine.get(), &PomodoroEngine::planCompleted,
                         [this](Mode m) { log.push_back(QStringLiteral("plan %1").arg(rawValue(m)).toStdString()); });
    }
    void TearDown() override
    {
        // The engine is destroyed while the fake clock is still current; only then is the clock
        // removed.
        engine.reset();
        Clock::setCurrent(nullptr);
    }
    // Advances by the gap instead of setting the time, so every tick between now and then runs in
    // order.
    void advanceTo(const QDateTime &when) { clock.advance(clock.now().msecsTo(when)); }
    // Returns the log so far and leaves it empty, letting a test compare only what one action
    // emitted.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

// Each timed mode, begun at 09:00 and left alone until well past its end.
struct ModeCase
{
    const char *name;
    Mode mode;
    QStringList rounds;
    Log expected;
};

// Test names carry the case name; printing the case itself adds nothing.
void PrintTo(const ModeCase &c, std::ostream *out)
{
    *out << c.name;
}

// Each case gets a fresh EngineTest fixture with its clock at 09:00.
class ModeSequence : public EngineTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ModeSequence, RunsItsStepsAndReportsInOrder)
{
    const ModeCase &c = GetParam();
    // The title has surrounding spaces and a newline; the records show it trimmed to 書く.
    engine->setTaskTitle(QStringLiteral("  書く\n"));
    engine->begin(c.mode, false, c.rounds);
    // Four hours is well past the end of every mode in the table.
    clock.advance(4LL * 3600 * 1000);
    EXPECT_EQ(log, c.expected);
    // The mode is still reported after the run finishes.
    EXPECT_EQ(engine->state(), RunState::finished);
    EXPECT_EQ(engine->mode(), c.mode);
    EXPECT_EQ(engine->remaining(), 0.0);
    EXPECT_EQ(clock.pendingCount(), 0) << "the ticker stops with the run";
}

// Lengths follow from the logs. Chore is one 10-minute focus. Quick is a 25-minute focus and a
// 5-minute break. Hour is 50 and 10. Rounds alternate a 10-minute focus under each title with
// 1-minute breaks, and end on the last focus. Rounds with no titles run one focus under the set
// title. Each break records as 経行. A completed step is followed by the next phase going idle, then
// running, at the next index. The last step shows finished one index past it.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSequence,
    ::testing::Values(ModeCase{"chore",
                               Mode::chore,
                               {},
                               {"run focus running @0", "record focus 書く 09:00:00-09:10:00 done @0",
                                "completed focus @0", "run focus finished @1", "plan chore"}},
                      ModeCase{"quick",
                               Mode::quick,
                               {},
                               {"run focus running @0", "record focus 書く 09:00:00-09:25:00 done @0",
                                "completed focus @0", "run shortBreak idle @1", "run shortBreak running @1",
                                "record shortBreak 経行 09:25:00-09:30:00 done @1", "completed shortBreak @1",
                                "run shortBreak finished @2", "plan quick"}},
                      ModeCase{"hour",
                               Mode::hour,
                               {},
                               {"run focus running @0", "record focus 書く 09:00:00-09:50:00 done @0",
                                "completed focus @0", "run shortBreak idle @1", "run shortBreak running @1",
                                "record shortBreak 経行 09:50:00-10:00:00 done @1", "completed shortBreak @1",
                                "run shortBreak finished @2", "plan hour"}},
                      ModeCase{"roundsOfThree",
                               Mode::rounds,
                               {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                               {"run focus running @0",
                                "record focus A 09:00:00-09:10:00 done @0",
                                "completed focus @0",
                                "run shortBreak idle @1",
                                "run shortBreak running @1",
                                "record shortBreak 経行 09:10:00-09:11:00 done @1",
                                "completed shortBreak @1",
                                "run focus idle @2",
                                "run focus running @2",
                                "record focus B 09:11:00-09:21:00 done @2",
                                "completed focus @2",
                                "run shortBreak idle @3",
                                "run shortBreak running @3",
                                "record shortBreak 経行 09:21:00-09:22:00 done @3",
                                "completed shortBreak @3",
                                "run focus idle @4",
                                "run focus running @4",
                                "record focus C 09:22:00-09:32:00 done @4",
                                "completed focus @4",
                                "run focus finished @5",
                                "plan rounds"}},
                      ModeCase{"roundsWithoutTitlesKeepsTheTitle",
                               Mode::rounds,
                               {},
                               {"run focus running @0", "record focus 書く 09:00:00-09:10:00 done @0",
                                "completed focus @0", "run focus finished @1", "plan rounds"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Away from sight the ticker wakes only at the clock's whole seconds, or
// only towards a phase's end: the steps, their records and their order are
// the same to the millisecond.
TEST_P(ModeSequence, RunsTheSameStepsOnFewerTicks)
{
    const ModeCase &c = GetParam();
    // Both coarse tick rates run on the same engine, one after the other.
    for (PomodoroEngine::Ticks ticks : {PomodoroEngine::Ticks::seconds, PomodoroEngine::Ticks::stepEnd}) {
        SCOPED_TRACE(int(ticks));
        // The clock and log go back to the start before each pass, because the previous pass left
        // the run finished at a later time.
        clock.setNow(at(9, 0));
        log.clear();
        engine->setTicks(ticks);
        engine->setTaskTitle(QStringLiteral("  書く\n"));
        engine->begin(c.mode, false, c.rounds);
        clock.advance(4LL * 3600 * 1000);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(engine->state(), RunState::finished);
        EXPECT_EQ(clock.pendingCount(), 0) << "the ticker stops with the run";
        // Stopped before the next pass begins anew.
        engine->stop();
    }
}

TEST_F(EngineTest, AwayFromSightTheClockTicksOncePerShownSecondAndCatchesUpWhenSeen)
{
    engine->begin(Mode::quick);
    // At quarter-second ticks, 300 ms gives one tick at 250 ms, so the countdown reads 1500 −
    // 0.25.
    clock.advance(300);
    EXPECT_DOUBLE_EQ(engine->remaining(), 1499.75) << "fine ticks every quarter second";

    engine->setTicks(PomodoroEngine::Ticks::seconds);
    // Switching to seconds updates the countdown at once to the true 0.3 s elapsed.
    EXPECT_DOUBLE_EQ(engine->remaining(), 1499.7) << "turning coarse ticks at once";
    std::vector<double> seen;
    QObject::connect(engine.get(), &PomodoroEngine::remainingChanged, [&] { seen.push_back(engine->remaining()); });
    // From 1499.7, the countdown reaches 1499.0 after 0.7 s and 1490.0 after 9.7 s: ten whole
    // seconds inside the ten that pass.
    clock.advance(10'000);
    // One tick for each whole second the countdown falls to, none skipped,
    // each found a little after its second has begun.
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(std::ceil(seen[i]), 1499.0 - double(i)) << i;
        EXPECT_GT(seen[i], 1498.9 - double(i)) << i;
    }

    // Seen again between two whole seconds: up to date at once, then every
    // quarter second.
    clock.advance(500);
    seen.clear();
    engine->setTicks(PomodoroEngine::Ticks::fine);
    EXPECT_DOUBLE_EQ(engine->remaining(), 1489.2);
    clock.advance(1000);
    EXPECT_EQ(seen.size(), 5u);

    // With nothing showing the clock, a few ticks a minute until the end,
    // and the clock up to date once something shows it again.
    engine->setTicks(PomodoroEngine::Ticks::stepEnd);
    seen.clear();
    clock.advance(60'000);
    EXPECT_LE(seen.size(), 7u);
    // Elapsed time is 10.8 + 1 + 60 + 0.3 = 72.1 s, so 1500 − 72.1 = 1427.9.
    clock.advance(300);
    engine->setTicks(PomodoroEngine::Ticks::seconds);
    EXPECT_DOUBLE_EQ(engine->remaining(), 1427.9);

    // Paused, nothing ticks; an open-ended phase counts up a second at a
    // time, and not at all with nothing showing it.
    engine->setTicks(PomodoroEngine::Ticks::seconds);
    engine->pause();
    // No tick is pending while paused, even at the seconds rate.
    EXPECT_EQ(clock.pendingCount(), 0);
    // A new open run replaces the paused one and counts up from zero.
    engine->begin(Mode::open);
    seen.clear();
    clock.advance(3'500);
    // In 3.5 s, counting up at whole seconds gives ticks at 1, 2 and 3.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::floor(seen.back()), 3.0);
    engine->setTicks(PomodoroEngine::Ticks::stepEnd);
    seen.clear();
    clock.advance(60'000);
    EXPECT_TRUE(seen.empty()) << "an open-ended phase has no end to wait for";
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(EngineTest, OpenFocusCountsUpAndEndsWhenFinished)
{
    engine->begin(Mode::open);
    // For an open run, remaining counts the time elapsed upward from zero.
    EXPECT_EQ(engine->remaining(), 0.0);
    EXPECT_TRUE(engine->isOpenEnded());
    clock.advance(250);
    EXPECT_DOUBLE_EQ(engine->remaining(), 0.25);
    clock.advance(750'000 - 250);
    // The expected values match elapsed time modulo the 1500 s focus length, taken over that
    // length: 750 / 1500 = 0.5. At 1800 s, 300 / 1500 = 0.2.
    EXPECT_DOUBLE_EQ(engine->progress(), 0.5);
    clock.advance(1'050'000);
    EXPECT_NEAR(engine->progress(), 0.2, 1e-9);
    EXPECT_EQ(engine->state(), RunState::running) << "an open focus never ends by itself";

    takeLog();
    // An open-ended phase is finished as completed, so the record says done. It runs 09:00–09:30
    // under the engine's default title 味わう, and the run ends with it.
    engine->finishPhase(engine->isOpenEnded());
    EXPECT_EQ(takeLog(), (Log{"record focus 味わう 09:00:00-09:30:00 done @0", "completed focus @0",
                              "run focus finished @1", "plan open"}));
    EXPECT_DOUBLE_EQ(engine->focusSecondsInRun(), 1800);
}

// An open-ended round left running for years (or through a clock set years
// ahead) records no more than a record can hold: its last year, ending when
// it was finished, and it reads back from the file like any other.
TEST_F(EngineTest, AnOpenRoundLeftRunningForYearsKeepsItsLastYear)
{
    // 365 and 366 days fit within a record's longest length. For 367 days and three years, the
    // start moves forward so the record ends at the finish and spans kLongestMsecs.
    for (const int days : {365, 366, 367, 3 * 365}) {
        SCOPED_TRACE(days);
        records.clear();
        engine->begin(Mode::open);
        const QDateTime from = clock.now();
        clock.setNow(from.addDays(days));
        engine->finishPhase(engine->isOpenEnded());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].end, from.addDays(days));
        EXPECT_EQ(records[0].start.msecsTo(records[0].end),
                  std::min(from.msecsTo(from.addDays(days)), SessionRecord::kLongestMsecs));
        // The clipped record passes the length check fromJson applies and reads back equal.
        EXPECT_EQ(SessionRecord::fromJson(records[0].toJson()), records[0]);
        // Resets between passes so each one begins an open run from idle.
        engine->reset();
    }
}

TEST_F(EngineTest, PauseInsideFocusKeepsOnlyTheRunningTime)
{
    engine->begin(Mode::quick);
    // After 10 of 25 minutes, 900 s remain, and they stay at 900 through ten paused minutes.
    clock.advance(600'000);
    engine->pause();
    EXPECT_DOUBLE_EQ(engine->remaining(), 900);
    EXPECT_EQ(clock.pendingCount(), 0) << "no ticks while paused outside clock mode";
    clock.advance(600'000);
    EXPECT_DOUBLE_EQ(engine->remaining(), 900);
    engine->start();
    clock.advance(900'000);
    ASSERT_EQ(records.size(), 1u);
    // The record ends when the time ran out (09:35) and starts 1500 running seconds earlier
    // (09:10). The paused gap is left out; the moment the focus began is not kept.
    EXPECT_EQ(timeText(records[0].start), "09:10:00");
    EXPECT_EQ(timeText(records[0].end), "09:35:00");
    EXPECT_EQ(records[0].duration(), 1500);
    EXPECT_EQ(engine->phase(), Phase::shortBreak);
}

TEST_F(EngineTest, SleptThroughPhaseCountsItsPlannedLengthEndingAtItsEndDate)
{
    engine->begin(Mode::quick);
    clock.advance(60'000);
    // setNow jumps without running the ticks in between; fireDue then runs those now due.
    clock.setNow(at(11, 0)); // the machine slept through 09:25
    clock.fireDue();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(timeText(records[0].start), "09:00:00");
    // The focus counts its planned 25 minutes, ending at its planned end of 09:25, not at the
    // wake-up time of 11:00.
    EXPECT_EQ(timeText(records[0].end), "09:25:00");
    EXPECT_TRUE(records[0].completed);
    EXPECT_DOUBLE_EQ(engine->focusSecondsInRun(), 1500);
    // The break starts when the machine woke and runs its full length.
    EXPECT_EQ(engine->phase(), Phase::shortBreak);
    EXPECT_EQ(engine->state(), RunState::running);
    EXPECT_DOUBLE_EQ(engine->remaining(), 300);
}

// A focus slept through and ended by hand on waking, before any tick noticed
// it: the record still spans the planned length and ends at the end date.
struct WakingCase
{
    const char *name;
    std::function<void(PomodoroEngine &)> end;
    bool completed;
};

void PrintTo(const WakingCase &c, std::ostream *out)
{
    *out << c.name;
}

class EndedOnWaking : public EngineTest, public ::testing::WithParamInterface<WakingCase>
{
};

TEST_P(EndedOnWaking, CountsNoMoreThanThePlannedLength)
{
    // The first round's focus is 10 minutes, planned to end at 09:10. The engine is then woken at
    // 10:00 and ended by each case's action.
    engine->begin(Mode::rounds, false, {QStringLiteral("A"), QStringLiteral("B")});
    clock.setNow(at(10, 0)); // asleep through 09:10
    GetParam().end(*engine);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].duration(), 600);
    EXPECT_EQ(timeText(records[0].start), "09:00:00");
    EXPECT_EQ(timeText(records[0].end), "09:10:00");
    // Only nextRound(true) marks the cut-short focus completed. Stop and skip record it as cut.
    EXPECT_EQ(records[0].completed, GetParam().completed);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndedOnWaking,
                         ::testing::Values(WakingCase{"stop", [](PomodoroEngine &e) { e.stop(); }, false},
                                           WakingCase{"skip", [](PomodoroEngine &e) { e.finishPhase(false); }, false},
                                           WakingCase{"nextRound", [](PomodoroEngine &e) { e.nextRound(true); }, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, EncoreRepeatsTheRhythmAndCanBeTakenBack)
{
    engine->begin(Mode::quick);
    // The encore is offered only during a break, and only while the run has not finished.
    EXPECT_FALSE(engine->canEncore()) << "no encore during a focus";
    clock.advance(1'500'000);
    ASSERT_EQ(engine->phase(), Phase::shortBreak);
    EXPECT_TRUE(engine->canEncore());
    // Quick ends after its break, so the break has no next step.
    EXPECT_EQ(engine->phaseAt(engine->stepIndex() + 1), std::nullopt);

    takeLog();
    engine->toggleEncore();
    EXPECT_EQ(engine->encores(), 1);
    EXPECT_EQ(engine->phaseAt(engine->stepIndex() + 1), Phase::focus);
    engine->toggleEncore();
    EXPECT_EQ(engine->encores(), 0);
    EXPECT_EQ(engine->phaseAt(engine->stepIndex() + 1), std::nullopt);
    // Each toggle re-emits runChanged with the unchanged phase and state, without a record.
    EXPECT_EQ(takeLog(), (Log{"run shortBreak running @1", "run shortBreak running @1"}));

    engine->toggleEncore();
    // The rest of the break, then the encore's 25-minute focus and 5-minute break: four records,
    // and the run finishes.
    clock.advance(300'000 + 1'500'000 + 300'000);
    std::vector<Phase> phases;
    for (const SessionRecord &r : records)
        phases.push_back(r.phase);
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::focus, Phase::shortBreak, Phase::focus, Phase::shortBreak}));
    EXPECT_EQ(engine->state(), RunState::finished);
    EXPECT_FALSE(engine->canEncore()) << "no encore once the run is over";
}

// Stretches under a second never become records, however the step ends.
struct ShortCase
{
    const char *name;
    std::function<void(PomodoroEngine &)> end;
};

void PrintTo(const ShortCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShortPhase : public EngineTest, public ::testing::WithParamInterface<ShortCase>
{
};

// 400 ms, a pause, then 500 ms more gives 900 ms of running time. That is under a second, so none
// of the four ways of ending it makes a record.
TEST_P(ShortPhase, MakesNoRecord)
{
    engine->begin(Mode::quick);
    clock.advance(400);
    engine->pause();
    engine->start();
    clock.advance(500);
    GetParam().end(*engine);
    EXPECT_TRUE(records.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, ShortPhase,
                         ::testing::Values(ShortCase{"stop", [](PomodoroEngine &e) { e.stop(); }},
                                           ShortCase{"skip", [](PomodoroEngine &e) { e.finishPhase(false); }},
                                           ShortCase{"reset", [](PomodoroEngine &e) { e.reset(); }},
                                           ShortCase{"beginAgain", [](PomodoroEngine &e) { e.begin(Mode::chore); }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, BeginDropsThePhaseUnderWayAndStopRecordsIt)
{
    engine->begin(Mode::quick);
    clock.advance(300'000);
    // Beginning hour over a running quick run drops its 5 minutes unrecorded. The new run starts
    // with hour's 50-minute focus (3000 s).
    engine->begin(Mode::hour);
    EXPECT_TRUE(records.empty()) << "begin drops the worked time";
    EXPECT_EQ(engine->mode(), Mode::hour);
    EXPECT_DOUBLE_EQ(engine->remaining(), 3000);

    clock.advance(120'000);
    takeLog();
    engine->stop();
    // Stop records the 2 minutes worked since 09:05 as cut and stays at step 0, idle.
    EXPECT_EQ(takeLog(), (Log{"record focus 味わう 09:05:00-09:07:00 cut @0", "run focus idle @0"}));
    EXPECT_EQ(engine->mode(), std::nullopt);
    EXPECT_EQ(engine->phase(), Phase::focus);
    EXPECT_EQ(engine->state(), RunState::idle);
    // Stop clears the mode and the run's focus total.
    EXPECT_DOUBLE_EQ(engine->focusSecondsInRun(), 0);
    settings.focusMinutes = 40;
    // With no mode, the idle engine takes the settings' new 40 minutes: 40 × 60 = 2400.
    engine->applyDurationChangeIfIdle();
    EXPECT_DOUBLE_EQ(engine->remaining(), 2400) << "with no mode the user's minutes apply";
}

TEST_F(EngineTest, ResetKeepsTheStepAndStartRunsItInFull)
{
    engine->begin(Mode::quick);
    // 25 minutes of focus finish the first step, then 100 s run into the break.
    clock.advance(1'500'000 + 100'000); // 100 s into the break
    takeLog();
    engine->reset();
    // Reset stays on the break step and only turns it idle.
    EXPECT_EQ(takeLog(), (Log{"run shortBreak idle @1"}));
    EXPECT_EQ(records.size(), 1u) << "the break's worked time is dropped";
    EXPECT_DOUBLE_EQ(engine->remaining(), 300);
    // An idle step does not count down, however long the clock runs.
    clock.advance(1'000'000);
    EXPECT_EQ(engine->state(), RunState::idle);
    engine->start();
    // After start, the break runs its full 300 s: still running at 299 s, finished at 300 s.
    clock.advance(299'000);
    EXPECT_EQ(engine->state(), RunState::running);
    clock.advance(1'000);
    EXPECT_EQ(engine->state(), RunState::finished);
    EXPECT_EQ(records.back().duration(), 300);
}

TEST_F(EngineTest, EndingAFinishedRunOrNoRunDoesNothing)
{
    // With no run begun, ending a phase or round emits nothing.
    engine->finishPhase(true);
    engine->nextRound(true);
    EXPECT_TRUE(log.empty());

    engine->begin(Mode::chore);
    clock.advance(600'000);
    ASSERT_EQ(engine->state(), RunState::finished);
    takeLog();
    // Once a run has finished, none of these calls emits a bell, record or end of run.
    engine->finishPhase(true);
    engine->reset();
    engine->start();
    engine->pause();
    EXPECT_TRUE(log.empty()) << "no second bell, record or end of run";

    engine->begin(Mode::rounds, false, {QStringLiteral("A")});
    clock.advance(600'000);
    takeLog();
    // A single round has no next round once its focus is over.
    engine->nextRound(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, RoundsTitlesFollowTheRoundsAndNextRoundSkipsAhead)
{
    // The task title follows the current round.
    engine->begin(Mode::rounds, false, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(engine->taskTitle(), "A");
    EXPECT_TRUE(engine->hasNextRound());
    clock.advance(600'000);
    ASSERT_EQ(engine->phase(), Phase::shortBreak);
    // In a round's break, the last round's title is the one just done and the next round's title
    // is the one to come.
    EXPECT_EQ(engine->lastRoundTitle(), "A");
    EXPECT_EQ(engine->nextRoundTitle(), "B");

    // Putting the break's round down goes to B's focus at once.
    clock.advance(30'000);
    takeLog();
    // From a break, the break is recorded as cut, and the next round's focus starts at once at
    // step 2.
    engine->nextRound(false);
    EXPECT_EQ(takeLog(),
              (Log{"record shortBreak 経行 09:10:00-09:10:30 cut @1", "run focus idle @2", "run focus running @2"}));
    EXPECT_EQ(engine->taskTitle(), "B");

    clock.advance(120'000);
    // From a focus, nextRound(true) records it as done, emits no phaseCompleted, and skips that
    // round's break, jumping from step 2 to step 4.
    engine->nextRound(true);
    EXPECT_EQ(takeLog(), (Log{"record focus B 09:10:30-09:12:30 done @2", "run focus idle @4", "run focus running @4"}))
        << "no phase-completed call, and B's break is skipped";
    EXPECT_EQ(engine->taskTitle(), "C");
    EXPECT_FALSE(engine->hasNextRound());

    clock.advance(60'000);
    engine->nextRound(false);
    // Cutting the last round ends the run at step 6, two steps per round.
    EXPECT_EQ(takeLog(), (Log{"record focus C 09:12:30-09:13:30 cut @4", "run focus finished @6", "plan rounds"}));
    EXPECT_EQ(engine->state(), RunState::finished);
}

// Clock mode ---------------------------------------------------------------------

TEST_F(EngineTest, ClockFollowsTheHalfHourWithoutEnd)
{
    // At 10:10, the clock calls for focus until 10:25. That leaves 900 s, and progress is 600 s
    // into a 1500 s focus, which is 0.4.
    advanceTo(at(10, 10));
    engine->begin(Mode::clock);
    EXPECT_DOUBLE_EQ(engine->remaining(), 900);
    EXPECT_NEAR(engine->progress(), 0.4, 1e-9);
    advanceTo(at(11, 0));
    // Only the first focus is short (10:10–10:25). After it, phases follow fixed marks: focus from
    // :00 to :25 and :30 to :55, breaks until :30 and :00, with no end to the run.
    EXPECT_EQ(log, (Log{"run focus running @0", "record focus 味わう 10:10:00-10:25:00 done @0", "completed focus @0",
                        "run shortBreak idle @1", "run shortBreak running @1",
                        "record shortBreak 経行 10:25:00-10:30:00 done @1", "completed shortBreak @1",
                        "run focus idle @2", "run focus running @2", "record focus 味わう 10:30:00-10:55:00 done @2",
                        "completed focus @2", "run shortBreak idle @3", "run shortBreak running @3",
                        "record shortBreak 経行 10:55:00-11:00:00 done @3", "completed shortBreak @3",
                        "run focus idle @4", "run focus running @4"}));
}

TEST_F(EngineTest, ClockBegunAnywhereStartsWithTheRestOfThePhaseTheClockCallsFor)
{
    struct Case
    {
        QDateTime begun;
        Phase phase;
        double remaining;
    };
    // A begin exactly on a mark gets the whole phase that starts there. Between marks it gets the
    // rest: 10:27:30 leaves 150 s of break until 10:30, and 10:54:59.750 leaves 0.25 s of focus.
    const Case cases[] = {
        {at(10, 27, 30), Phase::shortBreak, 150}, {at(10, 0), Phase::focus, 1500},
        {at(10, 30), Phase::focus, 1500},         {at(10, 25), Phase::shortBreak, 300},
        {at(10, 55), Phase::shortBreak, 300},     {at(10, 54, 59, 750), Phase::focus, 0.25},
    };
    for (const Case &c : cases) {
        clock.setNow(c.begun);
        engine->begin(Mode::clock);
        const std::string when = timeText(c.begun).toStdString();
        EXPECT_EQ(engine->phase(), c.phase) << when;
        EXPECT_DOUBLE_EQ(engine->remaining(), c.remaining) << when;
        // Stopping lets the next case begin afresh at its own time.
        engine->stop();
    }
}

TEST_F(EngineTest, ClockPhaseEndsExactlyAtItsMarkWhenTicksFallBetween)
{
    // Begun a third of a tick past the minute, so no tick lands on a mark.
    advanceTo(at(10, 24, 0, 80));
    engine->begin(Mode::clock);
    advanceTo(at(10, 31));
    ASSERT_EQ(records.size(), 2u);
    // Each phase still ends exactly on its mark, not at the first tick after it.
    EXPECT_EQ(timeText(records[0].end), "10:25:00");
    EXPECT_EQ(records[1].phase, Phase::shortBreak);
    EXPECT_EQ(timeText(records[1].end), "10:30:00");
    EXPECT_EQ(engine->phase(), Phase::focus);
    EXPECT_EQ(engine->stepIndex(), 2) << "each phase ran once";
}

TEST_F(EngineTest, ClockSleptThroughMarksEndsAtTheFirstAndFollowsTheClockOnWaking)
{
    advanceTo(at(10, 10));
    engine->begin(Mode::clock);
    // Asleep from 10:10 to 11:40, across several marks.
    clock.setNow(at(11, 40));
    clock.fireDue();
    ASSERT_EQ(records.size(), 1u);
    // Only the phase under way is recorded, ending at its first mark. The marks slept through make
    // no records.
    EXPECT_EQ(timeText(records[0].end), "10:25:00");
    EXPECT_EQ(records[0].duration(), 900);
    EXPECT_EQ(engine->phase(), Phase::focus) << "11:40 is focus time";
    // On waking, the phase fits the time: 11:40 falls in the 11:30–11:55 focus, which leaves 900
    // s.
    EXPECT_DOUBLE_EQ(engine->remaining(), 900);
}

TEST_F(EngineTest, ClockPausedAcrossAMarkTurnsPausedThenResumesToTheNextMark)
{
    advanceTo(at(10, 10));
    engine->begin(Mode::clock);
    advanceTo(at(10, 20));
    engine->pause();
    takeLog();
    advanceTo(at(10, 26));
    // The focus record ends at the mark and spans its 10 running minutes (10:10–10:20), so it
    // reads 10:15–10:25. The break then stands paused.
    EXPECT_EQ(takeLog(), (Log{"record focus 味わう 10:15:00-10:25:00 done @0", "completed focus @0",
                              "run shortBreak idle @1", "run shortBreak paused @1"}));
    EXPECT_EQ(engine->state(), RunState::paused);
    EXPECT_DOUBLE_EQ(engine->remaining(), 240) << "the paused break counts down to 10:30";

    advanceTo(at(10, 28));
    engine->start();
    advanceTo(at(10, 30, 1));
    // After resuming at 10:28, the break records only its running time from 10:28 to the 10:30
    // mark.
    EXPECT_EQ(takeLog(), (Log{"run shortBreak running @1", "record shortBreak 経行 10:28:00-10:30:00 done @1",
                              "completed shortBreak @1", "run focus idle @2", "run focus running @2"}));
}

TEST_F(EngineTest, ClockLeftPausedTurnsEachPhaseWithoutRecords)
{
    advanceTo(at(10, 20));
    engine->begin(Mode::clock);
    engine->pause();
    // Paused at once at 10:20, the focus turns at 10:25 with nothing to record. Taking the log
    // half a second later leaves only the next turn to check.
    advanceTo(at(10, 25, 0, 500));
    takeLog();
    advanceTo(at(10, 31));
    EXPECT_EQ(takeLog(), (Log{"completed shortBreak @1", "run focus idle @2", "run focus paused @2"}));
    EXPECT_EQ(engine->state(), RunState::paused);
    // At 10:31, the paused focus counts down to 10:55: 24 minutes.
    EXPECT_DOUBLE_EQ(engine->remaining(), 24 * 60);
}

TEST_F(EngineTest, ObservablePropertiesSignalOnlyRealChanges)
{
    engine->begin(Mode::quick);
    QSignalSpy remaining(engine.get(), &PomodoroEngine::remainingChanged);
    QSignalSpy phase(engine.get(), &PomodoroEngine::phaseChanged);
    QSignalSpy title(engine.get(), &PomodoroEngine::taskTitleChanged);
    clock.advance(1000);
    // One second at quarter-second ticks gives four changes.
    EXPECT_EQ(remaining.count(), 4) << "one per tick while the time moves";
    engine->setTaskTitle(QStringLiteral("x"));
    engine->setTaskTitle(QStringLiteral("x"));
    // Setting the same title again emits nothing.
    EXPECT_EQ(title.count(), 1);
    engine->pause();
    engine->pause();
    // Pausing changes the run state, not the phase, and a second pause changes nothing.
    EXPECT_EQ(phase.count(), 0);
    EXPECT_EQ(engine->displayTitle(), "x");
}

} // namespace

// A counting-down phase changes a few times a second, its look only at its
// steps: beginning, its first second (it can be reset), pausing, a new
// title, a new phase.
TEST_F(EngineTest, TheLookChangesAtTheRunsStepsNotWithItsClock)
{
    int changes = 0;
    int looks = 0;
    // changed follows every tick; lookChanged only the run's steps.
    QObject::connect(engine.get(), &PomodoroEngine::changed, [&] { ++changes; });
    QObject::connect(engine.get(), &PomodoroEngine::lookChanged, [&] { ++looks; });
    engine->begin(Mode::quick);
    EXPECT_GT(looks, 0);
    // The first second is excluded, since the look still changes then.
    clock.advance(1'000);
    looks = 0;
    changes = 0;
    clock.advance(60'000);
    // A minute of quarter-second ticks is 240 ticks, so changed must follow at least most of them.
    EXPECT_GE(changes, 200);
    EXPECT_EQ(looks, 0) << "a minute of the clock alone";

    engine->pause();
    EXPECT_GT(looks, 0);
    looks = 0;
    engine->start();
    EXPECT_GT(looks, 0);
    looks = 0;
    engine->setTaskTitle(QStringLiteral("Letters"));
    EXPECT_GT(looks, 0);
    looks = 0;
    // Well past the 25-minute focus, so the phase turns to the break.
    clock.advance(1500'000);
    EXPECT_EQ(engine->phase(), Phase::shortBreak);
    EXPECT_GT(looks, 0) << "the focus ended";
}

// A step that ends and starts the next at once passes through idle (the
// run's signals say so), but what the screens follow, the look, goes from
// one steady state to the next without it: a screen that renamed its main
// button for the instant between two phases made a screen reader say
// "Begin" at every phase change.
TEST_F(EngineTest, TheLookNeverStandsIdleBetweenTwoSteps)
{
    struct Case
    {
        const char *what;
        std::function<void()> before;
        std::function<void()> act;
        RunState after;
    };
    // Each case names the state the look must settle in after the act.
    const std::vector<Case> cases = {
        {"a phase whose time ran out", [this] { engine->begin(Mode::quick); }, [this] { clock.advance(26 * 60'000); },
         RunState::running},
        {"a phase ended by hand", [this] { engine->begin(Mode::quick); }, [this] { engine->finishPhase(false); },
         RunState::running},
        {"a paused phase ended by hand",
         [this] {
             engine->begin(Mode::quick);
             engine->pause();
         },
         [this] { engine->finishPhase(false); }, RunState::running},
        {"the next round",
         [this] {
             engine->begin(Mode::rounds, false, {"A", "B"});
         },
         [this] { engine->nextRound(true); }, RunState::running},
        {"a new run over one under way", [this] { engine->begin(Mode::quick); }, [this] { engine->begin(Mode::hour); },
         RunState::running},
        {"a clock phase turned while paused",
         [this] {
             advanceTo(at(10, 20));
             engine->begin(Mode::clock);
             engine->pause();
         },
         [this] { advanceTo(at(10, 26)); }, RunState::paused},
        {"the last step", [this] { engine->begin(Mode::chore); }, [this] { engine->finishPhase(true); },
         RunState::finished},
        {"a reset, which waits idle", [this] { engine->begin(Mode::quick); }, [this] { engine->reset(); },
         RunState::idle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each case, so no earlier run or connection carries over.
        engine = std::make_unique<PomodoroEngine>(settings);
        c.before();
        std::vector<std::string> looks;
        // Connected only after the setup, so only looks caused by the act are counted.
        QObject::connect(engine.get(), &PomodoroEngine::lookChanged,
                         [&] { looks.push_back(stateName(engine->state())); });
        c.act();
        ASSERT_FALSE(looks.empty());
        EXPECT_EQ(looks.back(), stateName(c.after));
        // The reset case waits idle by design, so only its last look is checked.
        if (c.after != RunState::idle) {
            EXPECT_EQ(std::count(looks.begin(), looks.end(), std::string("idle")), 0);
        }
    }
}
