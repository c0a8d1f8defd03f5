/*
 * Runs AppModel end to end over the Rig's fakes: its clock, notification center, calendars,
 * ambience, bells and local stores. Settings are set on the rig before rig.build(), and then
 * model.run() begins a mode, while rig.finishPhase and clock advances move the engine through its
 * phases. Each test reads back what that path leaves behind: session records and their file,
 * calendar events, the task's notes, notices on screen, pending notification ids, bells rung, tray
 * titles and the selected tab. The tests cover preparation steps, plan notices and their taps,
 * archive import, notice timing, sound previews and start-up preferences.
 */
#include "core/AppSettings.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "model/AppModel.h"
#include "model/RunModel.h"
#include "model/SettingsModel.h"
#include "platform/audio/AudioFileDecoder.h"
#include "platform/time/Clock.h"
#include "platform/fakes/FakeAudioOutput.h"
#include "platform/fakes/FakeCalendarStore.h"
#include "platform/fakes/FakeNotificationCenter.h"
#include "platform/files/Preferences.h"
#include "sound/Ambience.h"
#include "sound/Chime.h"
#include "sources/CalendarService.h"
#include "sources/NoticeRoute.h"
#include "sources/Notifier.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "support/LanguageFixtures.h"
#include "support/ScopedDirs.h"
#include "sync/Archive.h"
#include "sync/SyncBundle.h"
#include "platform/files/DataFile.h"
#include "ModelRig.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace ModelRigs;

struct AppModelTest : InEnglish
{
    // A 30-minute plan at 9:00 for a new local task "Letters".
    static DayPlan lettersAtNine(Rig &rig)
    {
        // The task is added to the local store first so the plan points at a stored task;
        // startMinutes counts minutes from midnight, so 9 * 60 = 540 is 9:00.
        DayPlan nine;
        nine.taskID = rig.local.add(QStringLiteral("Letters"))->id;
        nine.title = QStringLiteral("Letters");
        nine.startMinutes = 9 * 60;
        nine.minutes = 30;
        return nine;
    }
};

TEST_F(AppModelTest, QuickRoundEndToEnd)
{
    Rig rig;
    // Calendar writing is switched on and aimed at "rounds" before build, so the first finished
    // focus becomes an event in that calendar.
    rig.settings.setCalendarEnabled(true);
    rig.settings.setCalendarIdentifier(QStringLiteral("rounds"));
    AppModel &model = rig.build();
    const TodoItem task = rig.addTask(QStringLiteral("Write letters"));
    model.run().take(task);

    model.run().begin(Mode::quick);
    ASSERT_EQ(rig.engine().state(), RunState::running);
    EXPECT_EQ(rig.engine().taskTitle(), QStringLiteral("Write letters"));
    // Notifications are scheduled only once the fake center grants authorization; the pending
    // phase-end id checked below depends on it.
    rig.center.answerAuthorization(true);
    ASSERT_TRUE(rig.notifier.authorized());
    EXPECT_TRUE(rig.ambience.isPlaying());
    ASSERT_TRUE(model.scheduledEnd());
    EXPECT_TRUE(rig.pendingIDs().contains(Notifier::kPhaseEnd));

    rig.finishPhase(); // focus ends, the walking break begins
    // A zero advance lets the write-back due now run before the store, the calendar and the notes
    // are read.
    rig.clock.advance(0);
    ASSERT_EQ(rig.store.records().size(), 1);
    const SessionRecord focus = rig.store.records().first();
    EXPECT_EQ(focus.phase, Phase::focus);
    EXPECT_EQ(focus.taskRef, task.ref);
    ASSERT_TRUE(focus.calendarEventID);
    ASSERT_EQ(rig.calendars.storedEvents().size(), 1);
    EXPECT_EQ(rig.calendars.storedEvents().first().calendarId, QStringLiteral("rounds"));
    EXPECT_EQ(model.run().lastRunEnded(), focus.end);

    // The task's notes carry the day's progress line.
    const std::optional<LocalTask> stored = rig.local.task(QUuid::fromString(task.ref.id));
    ASSERT_TRUE(stored && stored->notes);
    EXPECT_TRUE(stored->notes->contains(QStringLiteral("⏱"))) << stored->notes->toStdString();
    // The file holds the record.
    QFile file(rig.store.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The record's id is looked for as the file writes it: upper case without braces.
    EXPECT_TRUE(file.readAll().contains(focus.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));

    EXPECT_EQ(rig.engine().phase(), Phase::shortBreak);
    EXPECT_FALSE(rig.ambience.isPlaying()); // the ambience follows the run

    rig.finishPhase(); // the walking break ends the run
    EXPECT_EQ(rig.engine().state(), RunState::finished);
    // Three bells ring over the run, in this order, ending with the small bell as the walking
    // break ends.
    EXPECT_EQ(rig.bells, (QList<ChimeBell>{ChimeBell::temple, ChimeBell::temple, ChimeBell::small}));
    // The walk's end is the run's end: the run's notice tells it.
    EXPECT_EQ(rig.onScreen(), (QStringList{QStringLiteral("Ichiza finished / You spent 25 min with it.")}));
    EXPECT_FALSE(model.scheduledEnd());
    EXPECT_FALSE(rig.pendingIDs().contains(Notifier::kPhaseEnd));
    // Once finished, the tray shows the done form with no time left.
    EXPECT_EQ(model.run().trayTitle(), QStringLiteral("◯ Done"));
    // Breaks are kept in the history but not sent to the calendar.
    EXPECT_EQ(rig.store.records().size(), 2);
    EXPECT_EQ(rig.calendars.storedEvents().size(), 1);
}

TEST_F(AppModelTest, EachEndingShowsOneNoticeAndOnlyAWalkAheadSendsTheUserWalking)
{
    // The walk prompt that only a break ahead should bring up.
    const QString walk = QStringLiteral("Savor finished / A sit has ended. Stand, and walk a little.");
    {
        SCOPED_TRACE("Shōza: one sit, no walk");
        Rig rig;
        AppModel &model = rig.build();
        model.run().begin(Mode::chore);
        rig.center.answerAuthorization(true);
        // The count is taken just before the end, so the check below sees only the bell of that
        // ending.
        const qsizetype bells = rig.bells.size();
        rig.finishPhase();
        ASSERT_EQ(rig.engine().state(), RunState::finished);
        EXPECT_EQ(rig.onScreen(), (QStringList{QStringLiteral("Shōza finished / You spent 10 min with it.")}));
        EXPECT_FALSE(rig.shownSoFar().contains(walk)) << rig.shownSoFar().join(u'\n').toStdString();
        EXPECT_EQ(rig.bells.size(), bells + 1) << "the bell still rings";
    }
    {
        SCOPED_TRACE("Ninnun: ended by the user");
        Rig rig;
        AppModel &model = rig.build();
        model.run().begin(Mode::open);
        rig.center.answerAuthorization(true);
        // 120 000 ms is 2 minutes, which is what the notice reports after the user ends the phase.
        rig.clock.advance(120 * 1000);
        // The phase is ended from the engine as the user ends it, rather than by running out.
        rig.engine().finishPhase(true);
        rig.clock.advance(0);
        EXPECT_EQ(rig.onScreen(), (QStringList{QStringLiteral("Ninnun finished / You spent 2 min with it.")}));
        EXPECT_FALSE(rig.shownSoFar().contains(walk));
    }
    {
        SCOPED_TRACE("Ichiza: a sit, then a walk");
        Rig rig;
        AppModel &model = rig.build();
        model.run().begin(Mode::quick);
        rig.center.answerAuthorization(true);
        rig.finishPhase();
        ASSERT_EQ(rig.engine().phase(), Phase::shortBreak);
        // The walk prompt takes the place of the phase-end notice due then.
        EXPECT_EQ(rig.onScreen(), (QStringList{walk}));
        EXPECT_TRUE(rig.pendingIDs().contains(Notifier::kPhaseEnd)) << "the walk's own end is scheduled";
    }
}

TEST_F(AppModelTest, BreaksReachTheCalendarOnlyWhenAsked)
{
    // Two phase ends give a focus record and a break record either way; only the break's calendar
    // event and its event id depend on the setting.
    for (bool recordBreaks : {false, true}) {
        SCOPED_TRACE(recordBreaks);
        Rig rig;
        rig.settings.setCalendarEnabled(true);
        rig.settings.setRecordBreaks(recordBreaks);
        rig.build().run().begin(Mode::quick);
        rig.finishPhase();
        rig.finishPhase();
        EXPECT_EQ(rig.store.records().size(), 2);
        EXPECT_EQ(rig.calendars.storedEvents().size(), recordBreaks ? 2 : 1);
        EXPECT_EQ(rig.store.records().last().calendarEventID.has_value(), recordBreaks);
    }
}

TEST_F(AppModelTest, MissingCalendarAccessWarnsOnce)
{
    Rig rig;
    // Access is denied before build, so the first focus end finds the calendar closed.
    rig.calendars.setAuthorization(CalendarAccess::Denied);
    rig.settings.setCalendarEnabled(true);
    AppModel &model = rig.build();
    model.run().begin(Mode::quick);
    rig.finishPhase();
    EXPECT_EQ(model.notice(), QStringLiteral("Couldn’t write to the calendar — access isn’t allowed. You can allow "
                                             "it in Settings."));
    // Clearing the notice by hand shows that the next phase end does not set it again.
    model.setNotice(std::nullopt);
    rig.finishPhase();
    EXPECT_FALSE(model.notice());
    // Both phases are still kept in the history even though the calendar refused them.
    EXPECT_EQ(rig.store.records().size(), 2);
}

TEST_F(AppModelTest, PreparationStepsAndTheirBells)
{
    Rig rig;
    rig.settings.setPrepares(true);
    AppModel &model = rig.build();
    // Body lasts 4000 ms, breath 6000 ms and mind 4000 ms, each checked one millisecond before and
    // at its change; the engine stays idle until all 14 000 ms are over.
    model.run().begin(Mode::hour);
    using P = RunModel::Preparing;
    EXPECT_EQ(model.run().preparing(), (P{Mode::hour, Preparation::body}));
    EXPECT_EQ(rig.bells, QList<ChimeBell>{ChimeBell::temple});
    rig.clock.advance(3999);
    EXPECT_EQ(model.run().preparing(), (P{Mode::hour, Preparation::body}));
    rig.clock.advance(1);
    EXPECT_EQ(model.run().preparing(), (P{Mode::hour, Preparation::breath}));
    rig.clock.advance(5999);
    EXPECT_EQ(model.run().preparing()->step, Preparation::breath);
    rig.clock.advance(1);
    EXPECT_EQ(model.run().preparing(), (P{Mode::hour, Preparation::mind}));
    // The temple bell marks the start of preparation and an inkin bell each later step.
    EXPECT_EQ(rig.bells, (QList<ChimeBell>{ChimeBell::temple, ChimeBell::inkin, ChimeBell::inkin}));
    EXPECT_EQ(rig.engine().state(), RunState::idle);
    rig.clock.advance(4000);
    EXPECT_FALSE(model.run().preparing());
    EXPECT_EQ(rig.engine().state(), RunState::running);
    EXPECT_EQ(rig.engine().mode(), Mode::hour);
    EXPECT_EQ(rig.bells.size(), 3); // no bell as the run begins
}

TEST_F(AppModelTest, PreparationFollowsTheLastRecordedPhaseBy300Seconds)
{
    // Gaps in milliseconds: a preparation only beyond 300 s, a fraction counting.
    for (qint64 gap : {300000, 300500, 301000}) {
        SCOPED_TRACE(gap);
        Rig rig;
        AppModel &model = rig.build();
        model.run().begin(Mode::quick);
        rig.clock.advance(60000);
        rig.engine().stop(); // records the partial phase
        ASSERT_TRUE(model.run().lastRunEnded());
        // Preparation is switched on only after the first run stopped, so that first begin ran at
        // once and left a recorded end to measure the gap from.
        rig.settings.setPrepares(true);
        rig.clock.advance(gap);
        model.run().begin(Mode::hour);
        EXPECT_EQ(model.run().preparing().has_value(), gap > 300000);
        EXPECT_EQ(rig.engine().state() == RunState::running, gap == 300000);
    }
}

TEST_F(AppModelTest, SkipCancelAndANewBeginEndThePreparation)
{
    Rig rig;
    rig.settings.setPrepares(true);
    AppModel &model = rig.build();
    int begins = 0;
    // Each modeChanged emission counts as one begin of the engine.
    QObject::connect(&rig.engine(), &PomodoroEngine::modeChanged, [&] { ++begins; });

    // Skipping during the breath step begins once; the woken flow begins nothing more.
    model.run().begin(Mode::hour);
    // 5000 ms falls inside the breath step, which runs from 4000 to 10 000 ms.
    rig.clock.advance(5000);
    model.run().skipPreparation();
    EXPECT_EQ(rig.engine().mode(), Mode::hour);
    // 20 000 ms carries past where the skipped preparation would have ended; begins staying at 1
    // shows that its timer started nothing.
    rig.clock.advance(20000);
    EXPECT_EQ(begins, 1);
    rig.engine().stop();

    // Cancelling keeps the engine as it is; a later beginRounds replaces the titles.
    rig.clock.advance(400000);
    model.run().beginRounds({QStringLiteral("old")});
    model.run().cancelPreparation();
    rig.clock.advance(20000);
    EXPECT_FALSE(model.run().preparing());
    EXPECT_EQ(rig.engine().state(), RunState::idle);
    // The empty and blank titles are dropped and "  A " is trimmed, leaving a single round.
    model.run().beginRounds({QStringLiteral("  A "), QString(), QStringLiteral(" ")});
    model.run().skipPreparation();
    EXPECT_EQ(rig.engine().rounds(), QStringList{QStringLiteral("A")});
    const int bellsBefore = int(rig.bells.size());
    // Every title here is blank, including U+3000, so no round remains and nothing begins.
    model.run().beginRounds({QStringLiteral(" "), QStringLiteral("\u3000")});
    EXPECT_EQ(rig.bells.size(), bellsBefore); // nothing begins, no bell
    rig.engine().stop();

    // A begin that needs no preparation abandons the one still running, so
    // the old preparation never starts a second run.
    rig.clock.advance(400000);
    model.run().begin(Mode::hour);
    ASSERT_TRUE(model.run().preparing());
    // With preparation off, the next begin needs none and has to drop the preparation still
    // running.
    rig.settings.setPrepares(false);
    model.run().begin(Mode::quick);
    EXPECT_FALSE(model.run().preparing());
    EXPECT_EQ(rig.engine().mode(), Mode::quick);
    const int beginsNow = begins;
    rig.clock.advance(20000);
    EXPECT_EQ(rig.engine().mode(), Mode::quick);
    EXPECT_EQ(begins, beginsNow);
}

TEST_F(AppModelTest, TakingDwellingAndTheLinkedTask)
{
    Rig rig;
    AppModel &model = rig.build();
    const TodoItem a = rig.addTask(QStringLiteral("A"));
    rig.addTask(QStringLiteral("C"));
    // The tab is moved away first so that the switch to the timer made by take can be seen.
    model.setTab(RootTab::day);

    model.run().take(a);
    EXPECT_EQ(rig.hub->selected(), a);
    EXPECT_EQ(model.tab(), RootTab::pomodoro);

    // Only a trailing blank may differ between the title and the task.
    rig.engine().setTaskTitle(QStringLiteral("A "));
    EXPECT_EQ(model.run().linkedTask(), a);
    EXPECT_EQ(model.run().pausedHelp(), QStringLiteral("Let go = stop here for now  /  Mark done = finish this task"));
    // A change of case breaks the link, and the paused help then drops the "Mark done" choice.
    rig.engine().setTaskTitle(QStringLiteral("a"));
    EXPECT_FALSE(model.run().linkedTask());
    EXPECT_EQ(model.run().pausedHelp(), QStringLiteral("Let go = stop here for now"));

    // Only A and C exist as tasks, so B is left out and the second A is listed once, in first-seen
    // order.
    model.run().beginRounds({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")});
    EXPECT_EQ(model.run().roundsToDwell(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));

    // Taking a task while running changes only the title and the selection.
    const TodoItem c = rig.hub->items().last();
    model.run().take(c);
    EXPECT_EQ(rig.engine().state(), RunState::running);
    EXPECT_EQ(rig.engine().taskTitle(), QStringLiteral("C"));

    // A title that matches no task stops the run, clears the selection and keeps the title as
    // typed.
    model.run().dwell(QStringLiteral("nothing like it"));
    EXPECT_EQ(rig.engine().state(), RunState::idle);
    EXPECT_FALSE(rig.hub->selected());
    EXPECT_EQ(rig.engine().taskTitle(), QStringLiteral("nothing like it"));

    model.run().dwell(QStringLiteral("A"));
    EXPECT_EQ(rig.hub->selected(), a);
}

TEST_F(AppModelTest, CompletingTheSelectedTask)
{
    Rig rig;
    AppModel &model = rig.build();
    const TodoItem a = rig.addTask(QStringLiteral("A"));
    model.run().take(a);
    // The engine's title no longer links to A, so completion has to act on the hub's selection.
    rig.engine().setTaskTitle(QStringLiteral("something else")); // not the linked task any more
    model.run().completeSelectedTask();
    rig.clock.advance(0);
    EXPECT_EQ(model.notice(), QStringLiteral("Marked “A” as done."));
    EXPECT_FALSE(rig.hub->selected());
    EXPECT_TRUE(rig.local.task(QUuid::fromString(a.ref.id))->completedAt);

    // A task its source no longer knows cannot be completed.
    TodoItem ghost = a;
    // A fresh id in the stored form (upper case, no braces) names no task in the local store.
    ghost.ref.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    rig.hub->setSelected(ghost);
    model.run().completeSelectedTask();
    rig.clock.advance(0);
    EXPECT_EQ(model.notice(), QStringLiteral("Couldn’t mark it done."));
}

TEST_F(AppModelTest, PlanNoticesAndTheirTap)
{
    // The clock starts at 8:56, past 8:55, so the 9:00 plan gets no advance notice.
    Rig rig(at(5, 8, 56));
    const DayPlan nine = lettersAtNine(rig);
    DayPlan ten;
    ten.title = QStringLiteral("Walk");
    ten.startMinutes = 10 * 60;
    ten.minutes = 30;
    DayPlan untimed;
    untimed.title = QStringLiteral("Someday");
    untimed.timed = false;
    rig.days.replacePlans({nine, ten, untimed}, rig.clock.now());
    AppModel &model = rig.build();

    // 08:55 has passed: no advance notice for 9:00, but its arrival.
    ASSERT_EQ(model.planNotices().size(), 1);
    // The advance notice comes 5 minutes before the start: 10:00 gives 9:55. The untimed plan gets
    // none.
    EXPECT_EQ(model.planNotices().first().planID, ten.id);
    EXPECT_EQ(model.planNotices().first().at, at(5, 9, 55));
    ASSERT_EQ(model.planArrivals().size(), 2);
    EXPECT_EQ(model.planArrivals().first().start, at(5, 9));
    // Arrival ids are the arrival prefix followed by the plan id in upper case without braces.
    const QString arrival = Notifier::kArrivalPrefix + nine.id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_TRUE(rig.pendingIDs().contains(arrival));

    // Turning the setting off withdraws both kinds; on brings them back.
    rig.settings.setPlanNotices(false);
    EXPECT_TRUE(model.planNotices().isEmpty());
    EXPECT_TRUE(model.planArrivals().isEmpty());
    EXPECT_FALSE(rig.pendingIDs().join(' ').contains(QStringLiteral("kiv.plan.")));
    rig.settings.setPlanNotices(true);
    // Three pending ids: one advance notice for ten and arrivals for nine and ten.
    EXPECT_EQ(rig.pendingIDs().filter(QStringLiteral("kiv.plan.")).size(), 3);

    // Nothing is scheduled while a run runs; they come back when it stops.
    model.run().begin(Mode::quick);
    EXPECT_TRUE(rig.pendingIDs().filter(QStringLiteral("kiv.plan.")).isEmpty());
    rig.engine().stop();
    EXPECT_EQ(rig.pendingIDs().filter(QStringLiteral("kiv.plan.")).size(), 3);

    // A day-note change recomputes them.
    rig.days.removePlan(ten.id, rig.clock.now());
    // The change is picked up after a zero advance; removing ten leaves one arrival.
    rig.clock.advance(0);
    EXPECT_EQ(model.planArrivals().size(), 1);

    // The tap takes the plan's task and shows the timer.
    model.setTab(RootTab::tasks);
    // 4 minutes from 8:56 is 9:00, the moment of nine's arrival.
    rig.clock.advance(4 * 60 * 1000);
    ASSERT_TRUE(rig.center.tap(arrival));
    EXPECT_EQ(model.tab(), RootTab::pomodoro);
    EXPECT_EQ(rig.engine().taskTitle(), QStringLiteral("Letters"));
    ASSERT_TRUE(rig.hub->selected());
    EXPECT_EQ(rig.hub->selected()->ref.id, nine.taskID->toString(QUuid::WithoutBraces).toUpper());

    // A key that is no day, or a plan that is gone, changes nothing.
    rig.engine().setTaskTitle(QString());
    // "yesterday" is not a day key and the random id names no plan, so the task title stays empty.
    model.takePlan(nine.id, QStringLiteral("yesterday"));
    model.takePlan(QUuid::createUuid(), QStringLiteral("2025-03-05"));
    EXPECT_EQ(rig.engine().taskTitle(), QString());
}

// A notice tapped before the model listens (the program started by the tap)
// is taken once the model is up; once it is gone, taps wait again.
TEST_F(AppModelTest, APlanTappedBeforeTheModelIsTakenWhenItStarts)
{
    Rig rig(at(5, 8, 56));
    const DayPlan nine = lettersAtNine(rig);
    rig.days.replacePlans({nine}, rig.clock.now());
    const QVariantMap tap{{QStringLiteral("planID"), nine.id.toString(QUuid::WithoutBraces).toUpper()},
                          {QStringLiteral("day"), QStringLiteral("2025-03-05")}};
    // Routed before any model exists, the tap is held as pending.
    ASSERT_TRUE(rig.route.route(tap));

    AppModel &model = rig.build();
    EXPECT_EQ(model.tab(), RootTab::pomodoro);
    EXPECT_EQ(rig.engine().taskTitle(), QStringLiteral("Letters"));
    EXPECT_FALSE(rig.route.pending());

    // Without a model the route has no listener, so a new tap stays pending.
    rig.model.reset();
    ASSERT_TRUE(rig.route.route(tap));
    EXPECT_TRUE(rig.route.pending()) << "nobody listens any more";
}

TEST_F(AppModelTest, DayPromptsFollowTheirSettings)
{
    Rig rig;
    rig.build();
    EXPECT_FALSE(rig.pendingIDs().contains(Notifier::kMorning));
    // Turning day prompts on schedules both the morning and the evening notifications; turning
    // them off removes them.
    rig.settings.setDayPrompts(true);
    EXPECT_TRUE(rig.pendingIDs().contains(Notifier::kMorning));
    EXPECT_TRUE(rig.pendingIDs().contains(Notifier::kEvening));
    rig.settings.setDayPrompts(false);
    EXPECT_FALSE(rig.pendingIDs().contains(Notifier::kEvening));
}

TEST_F(AppModelTest, TrayTitles)
{
    Rig rig;
    AppModel &model = rig.build();
    EXPECT_EQ(model.run().trayTitle(), QStringLiteral("◯"));

    model.run().begin(Mode::hour);
    // After the first advance 61.5 s are left and after the second 61.25 s; with seconds shown the
    // ceiling, 62 s, reads 01:02, and without them the title reads "1 min".
    rig.clock.advance(qint64(rig.engine().remaining() * 1000) - 61500); // 61.5 s left
    rig.clock.advance(250);
    struct Case
    {
        bool seconds;
        QString text;
    };
    for (const Case &c : {Case{true, QStringLiteral("◯ 01:02")}, Case{false, QStringLiteral("◯ 1 min")}}) {
        rig.settings.setShowSecondsInMenuBar(c.seconds);
        EXPECT_EQ(model.run().trayTitle(), c.text);
    }
    // The phase end moves the run into its break, and the break is then paused.
    rig.finishPhase();
    rig.clock.advance(250);
    rig.engine().pause();
    rig.settings.setShowSecondsInMenuBar(true);
    const double left = rig.engine().remaining();
    // The expected text is built from the ceiling of the seconds left, as mm:ss zero-padded to two
    // digits.
    EXPECT_EQ(model.run().trayTitle(), QStringLiteral("· %1:%2 ⏸")
                                           .arg(int(std::ceil(left)) / 60, 2, 10, QLatin1Char('0'))
                                           .arg(int(std::ceil(left)) % 60, 2, 10, QLatin1Char('0')));
    EXPECT_FALSE(model.scheduledEnd()); // pausing withdraws the phase-end notice
    EXPECT_FALSE(rig.pendingIDs().contains(Notifier::kPhaseEnd));
}

TEST_F(AppModelTest, ImportingAnArchiveTellsWhatIsThereNowOrWhyNot)
{
    Rig rig;
    AppModel &model = rig.build();
    SyncBundle file;
    file.device = QStringLiteral("Beta");
    file.savedAt = rig.clock.now();
    SessionRecord sat;
    sat.id = QUuid::createUuid();
    sat.title = QStringLiteral("Letters");
    sat.start = rig.clock.now().addSecs(-3600);
    sat.end = sat.start.addSecs(1500);
    file.records = {sat};
    LocalTask kept, deleted;
    kept.id = QUuid::createUuid();
    kept.title = QStringLiteral("Sweep the hall");
    kept.createdAt = kept.updatedAt = rig.clock.now();
    // The deleted copy shares everything but its id, title and deletedAt, so only its deletion
    // keeps it out of the list.
    deleted = kept;
    deleted.id = QUuid::createUuid();
    deleted.title = QStringLiteral("Gone");
    deleted.deletedAt = rig.clock.now();
    file.tasks = {kept, deleted};
    auto write = [&](const QString &name, const QByteArray &bytes) {
        const QString path = rig.dirs.root() + QLatin1Char('/') + name;
        EXPECT_TRUE(DataFile::writeAtomically(path, bytes));
        return path;
    };

    EXPECT_TRUE(model.settingsPage().importArchive(write(QStringLiteral("export.json"), *file.encode())));
    // The notice counts what is held after the merge: one record and one task, the deleted task
    // not counted.
    EXPECT_EQ(model.notice(), QStringLiteral("Now 1 record · 1 task and practices · 0 days."));
    ASSERT_EQ(rig.hub->items().size(), 1) << "the merged task shows at once";
    EXPECT_EQ(rig.hub->items().first().title, QStringLiteral("Sweep the hall"));

    const QList<SessionRecord> records = rig.store.allRecords();
    // Version 2 makes the same bundle read as a newer format, which is refused.
    file.version = 2;
    EXPECT_FALSE(model.settingsPage().importArchive(write(QStringLiteral("newer.json"), *file.encode())));
    EXPECT_EQ(model.notice(), QStringLiteral("The data there is in a newer format. Please update the app."));

    QFile huge(rig.dirs.root() + QStringLiteral("/huge.json"));
    // One byte over the import limit; the file is refused on its size and the records stay as they
    // were.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(Archive::maxImportBytes + 1));
    huge.close();
    EXPECT_FALSE(model.settingsPage().importArchive(huge.fileName()));
    EXPECT_EQ(model.notice(), QStringLiteral("Files larger than 64 MB can’t be imported."));
    EXPECT_EQ(rig.store.allRecords(), records);
}

TEST_F(AppModelTest, NoticeClearsAfterFourSecondsUnlessReplaced)
{
    Rig rig;
    AppModel &model = rig.build();

    // A notice lasts 4000 ms: still shown at 3999 and gone at 4000.
    model.showNotice(QStringLiteral("one"));
    rig.clock.advance(3999);
    EXPECT_EQ(model.notice(), QStringLiteral("one"));
    rig.clock.advance(1);
    EXPECT_FALSE(model.notice());

    model.showNotice(QStringLiteral("one"));
    rig.clock.advance(2000);
    // Shown 2000 ms after "one", "two" is still there 3000 ms later and gone 1000 ms after that.
    model.showNotice(QStringLiteral("two")); // stays its full 4 s
    rig.clock.advance(3000);
    EXPECT_EQ(model.notice(), QStringLiteral("two"));
    rig.clock.advance(1000);
    EXPECT_FALSE(model.notice());

    model.showNotice(QStringLiteral("same"));
    rig.clock.advance(3000);
    // Showing the same text again does not restart the timer, so it clears 4000 ms after the first
    // showing.
    model.showNotice(QStringLiteral("same")); // cleared by the first showing
    rig.clock.advance(1000);
    EXPECT_FALSE(model.notice());
}

TEST_F(AppModelTest, PreviewGivesTheAmbienceBackToTheSitting)
{
    // The preview's button reads "Stop" while a preview plays.
    auto previewing = [](AppModel &model) { return model.settingsPage().soundRows().previewLabel == L("止める"); };
    for (bool byHand : {true, false}) {
        SCOPED_TRACE(byHand);
        Rig rig;
        AppModel &model = rig.build();
        // A running hour plays ambience before the preview takes it over.
        model.run().begin(Mode::hour);
        ASSERT_TRUE(rig.ambience.isPlaying());
        rig.settings.setAmbienceScene(QStringLiteral("rain"));
        model.settingsPage().setPreviewing(true);
        EXPECT_TRUE(previewing(model));
        EXPECT_EQ(rig.ambience.currentScene(), AmbienceScene::rain);
        if (byHand)
            model.settingsPage().setPreviewing(false);
        else
            rig.clock.advance(14000);
        EXPECT_FALSE(previewing(model));
        EXPECT_TRUE(rig.ambience.isPlaying());
        // 10 more seconds confirm that the ambience keeps playing for the run, not just briefly
        // after the preview.
        rig.clock.advance(10000);
        EXPECT_TRUE(rig.ambience.isPlaying());
    }

    Rig idle;
    AppModel &model = idle.build();
    // A silent scene has nothing to preview, so the preview never starts.
    idle.settings.setAmbienceScene(QStringLiteral("silent"));
    model.settingsPage().setPreviewing(true);
    EXPECT_FALSE(previewing(model));
    EXPECT_FALSE(idle.ambience.isPlaying());
    idle.settings.setAmbienceScene(QStringLiteral("wind"));
    model.settingsPage().setPreviewing(true);
    // With no run going, the end of the preview leaves nothing playing.
    idle.clock.advance(14000);
    EXPECT_FALSE(previewing(model));
    EXPECT_FALSE(idle.ambience.isPlaying()); // no sitting to give it back to
}

TEST_F(AppModelTest, StartTabStartModeAndSweepDayNotice)
{
    {
        Rig rig(at(14, 9));
        // Start preferences are written before build, so the model opens on the tasks tab and
        // starts a quick run without preparation or bell.
        rig.prefs.setValue(QStringLiteral("startTab"), QStringLiteral("tasks"));
        rig.prefs.setValue(QStringLiteral("startMode"), QStringLiteral("quick"));
        rig.local.add(QStringLiteral("old task"));
        AppModel &model = rig.build();
        EXPECT_EQ(model.tab(), RootTab::tasks);
        EXPECT_EQ(rig.engine().state(), RunState::running);
        EXPECT_EQ(rig.engine().mode(), Mode::quick);
        EXPECT_FALSE(model.run().preparing());
        EXPECT_TRUE(rig.bells.isEmpty());
        EXPECT_FALSE(model.notice());
        rig.clock.advance(1000);
        // The sweep-day notice comes one second after start, not at build.
        EXPECT_EQ(model.notice(), QStringLiteral("Today is Shikunichi — a day to clear your tasks."));
    }
    for (const QDateTime &start : {at(15, 9), at(9, 9)}) {
        Rig rig(start);
        // An unknown tab falls back to the timer, an unknown mode starts nothing, and with the day
        // marked swept no sweep notice shows.
        rig.prefs.setValue(QStringLiteral("startTab"), QStringLiteral("garden"));
        rig.prefs.setValue(QStringLiteral("startMode"), QStringLiteral("nap"));
        rig.local.add(QStringLiteral("old task"));
        rig.days.markSwept(start, start);
        AppModel &model = rig.build();
        EXPECT_EQ(model.tab(), RootTab::pomodoro);
        EXPECT_EQ(rig.engine().state(), RunState::idle);
        rig.clock.advance(2000);
        EXPECT_FALSE(model.notice());
    }
}

} // namespace
