#pragma once

#include "core/AppSettings.h"
#include "core/Mode.h"
#include "core/Models.h"
#include "core/TaskSource.h"
#include "model/RootTab.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class DayTurn;
class PlansAndDeeds;
class PomodoroEngine;
class RunSounds;
class TaskHub;
struct DayPlan;

// The run as the timer screens and the shell's menus and tray see it, and
// everything they do to it: beginning rounds (with the bell and the
// preparation of body, breath and mind as the settings ask), the buttons of
// a run under way, the task a round works on and what the task choosers
// offer, the tray's countdown and how finely the engine's clock ticks for
// whoever shows it.
//
// changed() tells of everything but the clock moving within a step (the
// run's look, the task list, the preparation, the settings it shows, the
// date turning); remainingChanged() is the clock's tick, so that what
// follows the tick repaints only what it moves.
class RunModel : public QObject
{
    Q_OBJECT
public:
    // A run begun within this many seconds of the last recorded phase skips
    // the preparation.
    static constexpr qint64 kPreparationGapSeconds = 300;

    // Brings a page of the main window forward; tells the user a notice.
    using Show = std::function<void(RootTab)>;
    using Tell = std::function<void(const QString &)>;

    // All must outlive it.
    RunModel(PomodoroEngine &engine, TaskHub &tasks, AppSettings &settings, RunSounds &sounds,
             const PlansAndDeeds &plans, const DayTurn &turn, Show show, Tell tell, QObject *parent = nullptr);
    ~RunModel() override;

    // The run as it stands now: its mode, step and clock, its rounds and
    // title, and the face it is shown with.
    struct Now
    {
        std::optional<Mode> mode;
        Phase phase = Phase::focus;
        RunState state = RunState::idle;
        // Seconds left in a counting-down phase; seconds elapsed in an
        // open-ended one.
        double remaining = 0;
        double progress = 0;
        int stepIndex = 0;
        int planIndex = 0;
        bool isOpenEnded = false;
        QStringList rounds;
        std::optional<QString> nextRoundTitle;
        std::optional<QString> lastRoundTitle;
        bool canEncore = false;
        // A further step already follows the current one (one more sitting chosen).
        bool encoreChosen = false;
        QString taskTitle;
        // The task title trimmed, or 味わう when empty.
        QString displayTitle;
        FocusVisual face = FocusVisual::incense;
    };
    Now now() const;
    // What the clock's tick moves, read without the rest of the run: the
    // face, the digits and the tray follow it a few times a second.
    struct Tick
    {
        std::optional<Mode> mode;
        Phase phase = Phase::focus;
        RunState state = RunState::idle;
        double remaining = 0;
        double progress = 0;
        bool isOpenEnded = false;
    };
    Tick tick() const;
    // The lengths of the steps, as the settings give them.
    const PomodoroConfiguring &durations() const;

    // The preparation under way before a run: the mode it begins and its step.
    struct Preparing
    {
        Mode mode = Mode::quick;
        Preparation step = Preparation::body;
        bool operator==(const Preparing &) const = default;
    };
    std::optional<Preparing> preparing() const { return m_preparing; }
    // When the last recorded phase ended; the coordinator tells it at each
    // phase's end (setLastRunEnded), before the phase is recorded.
    std::optional<QDateTime> lastRunEnded() const { return m_lastRunEnded; }
    void setLastRunEnded(const QDateTime &at);

    // The selected task while the run's title is its title.
    std::optional<TodoItem> linkedTask() const;
    // The line under the paused panel's buttons.
    QString pausedHelp() const;
    // The finished rounds run's titles still open as tasks, once each.
    QStringList roundsToDwell() const;
    // The countdown beside the tray's icon.
    QString trayTitle() const;
    // What the ambience picker names: the scene, or the user's sound that plays.
    QString ambienceTitle() const;

    // What the task choosers offer: the open tasks in the hub's order and
    // the daily practices; and the line under a task's title (due day,
    // first placed day), or nothing.
    struct Choices
    {
        QList<TodoItem> tasks;
        QList<TodoItem> practices;
    };
    Choices choices() const;
    std::optional<QString> pickerNote(const TodoItem &item) const;

    // Beginning: with the bell and the preparation as the settings say, a
    // rounds run over the titles, or at once as the menus do (no bell, no
    // preparation, no round titles; a preparation under way is abandoned
    // first, so its steps can never begin a second run later, and a run
    // under way is stopped first, so the worked part of its interrupted
    // phase is recorded rather than lost), on the timer tab, which shows the
    // round begun.
    void begin(Mode mode);
    void beginRounds(const QStringList &titles);
    void beginAtOnce(Mode mode);
    // The preparation moves one step on (its timer does this), is skipped
    // (the run begins now) or abandoned (no run begins).
    void advancePreparation();
    void skipPreparation();
    void cancelPreparation();

    // Pauses a running phase; starts or resumes one in any other state (a
    // finished run stays as it is).
    void startOrPause();
    // Ends the current phase now and moves on. An open-ended phase (the open
    // mode's focus, which never ends by itself) ends as completed, a timed
    // one as not completed. Nothing happens once the run has finished.
    void next();
    // Puts the current step back to its beginning, idle.
    void reset();
    // Ends the run, recording its worked part, so the mode is chosen again.
    void stop();
    // One more repetition of the mode's rhythm, or one taken back.
    void toggleEncore();
    // The completion screen's again: the finished run's mode once more,
    // straight on the engine; nothing when the engine has no mode.
    void again();
    // Lets go of the round. In a rounds run with a further round, moves on
    // to it (this round not completed); otherwise stops the run and clears
    // the round's title and the selected task, so the timer offers the
    // choice again.
    void putDown();
    // Marks the selected task done, then moves on as putDown does, except
    // that a round left for the next one counts as completed.
    void completeTask();
    // Marks the selected task done and leaves the run as it is; the notice
    // tells how it went once its source has written it.
    void completeSelectedTask();
    // Leaves a rounds run to stay with one of its tasks: dwells on the title
    // and begins the quick mode on it (bell and preparation as begin decides).
    void stay(const QString &title);
    // Stops the run and selects the open task of that title (or none) for
    // the next round, on the timer tab.
    void dwell(const QString &title);
    // Takes the task, or the plan's task (by its title when the task is not
    // open), for the round, on the timer tab; a finished run is stopped first.
    void take(const TodoItem &item);
    void take(const DayPlan &plan);
    void setTaskTitle(const QString &title);
    // The ambience picker's choices: a scene, or one of the user's sounds;
    // a sitting under way plays the choice at once.
    void chooseScene(const QString &scene);
    void chooseSound(const QString &name);

    // The main window's task list comes forward.
    void showTasks();

    // What shows the running clock: to a fraction of a second, the timer
    // screen in sight (shown, its window not minimised) with a face that
    // moves with the engine's ticks (the breathing ring), and the tray's
    // menu open; in whole seconds (or minutes), the timer screen in sight
    // with a face that draws its own frames (the incense, the walker: its
    // digits show whole seconds) and the tray item's title and icon. The
    // engine ticks as finely as the finest of them needs, and only at a
    // phase's end when none is there.
    enum class ClockViewer { timerScreen, timerScreenSeconds, trayMenu, trayItem };
    void setClockInSight(ClockViewer viewer, bool inSight);

signals:
    void changed();
    void remainingChanged();

private:
    void leaveRound(bool completed);
    void beginEngine(Mode mode);
    void setPreparing(const std::optional<Preparing> &preparing);
    void runPreparationStep();
    // Selects the task (or none) with the title for the round.
    void selectAndTitle(const std::optional<TodoItem> &item, const QString &title, bool stopFirst);
    // The open tasks, then the daily ones.
    QList<TodoItem> candidates() const;

    PomodoroEngine &m_engine;
    TaskHub &m_tasks;
    AppSettings &m_settings;
    RunSounds &m_sounds;
    const PlansAndDeeds &m_plans;
    Show m_show;
    Tell m_tell;
    std::optional<Preparing> m_preparing;
    std::unique_ptr<ClockTimer> m_preparationFlow;
    QStringList m_pendingRounds;
    std::optional<QDateTime> m_lastRunEnded;
    // The viewers (ClockViewer bits) that have the clock in sight; until the
    // timer screen says otherwise it is taken to be in sight.
    unsigned m_clockViewers = 1u << unsigned(ClockViewer::timerScreen);
};
