#pragma once

#include "core/AppSettings.h"
#include "core/Mode.h"
#include "core/Models.h"
#include "core/TaskSource.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class AppModel;
class PlansAndDeeds;
class PomodoroEngine;
class TaskHub;

// The run as the timer screens and the shell's menus and tray see it: the
// engine's mode, step and clock, the round's task, the preparation, and the
// texts drawn from them; and every operation a button or menu item makes on
// the run, as the exact sequence of calls on the model and its engine.
//
// changed() tells of everything but the clock moving within a step (the
// run's look, the task list, the preparation, the settings it shows, the
// date turning); remainingChanged() is the clock's tick, so that what follows the tick
// repaints only what it moves.
class RunModel : public QObject
{
    Q_OBJECT
public:
    // All must outlive the run model; AppModel makes it on first use.
    RunModel(AppModel &model, PomodoroEngine &engine, TaskHub &tasks, AppSettings &settings, const PlansAndDeeds &plans,
             QObject *parent = nullptr);
    ~RunModel() override;

    // The run model of the application model a view was handed, or none
    // for a view built without one (still pictures of a bare screen).
    static RunModel *of(AppModel *model);

    // The run.
    std::optional<Mode> mode() const;
    Phase phase() const;
    RunState state() const;
    // Seconds left in a counting-down phase; seconds elapsed in an open-ended one.
    double remaining() const;
    double progress() const;
    int stepIndex() const;
    int planIndex() const;
    bool isOpenEnded() const;
    QStringList rounds() const;
    std::optional<QString> nextRoundTitle() const;
    std::optional<QString> lastRoundTitle() const;
    bool canEncore() const;
    // A further step already follows the current one (one more sitting chosen).
    bool encoreChosen() const;
    QString taskTitle() const;
    // The task title trimmed, or 味わう when empty.
    QString displayTitle() const;

    // The step of the preparation under way, or nothing.
    std::optional<Preparation> preparing() const;
    // The selected task while the run's title is its title.
    std::optional<TodoItem> linkedTask() const;
    // The line under the paused panel's buttons.
    QString pausedHelp() const;
    // The finished rounds run's titles still open as tasks, once each.
    QStringList roundsToDwell() const;
    // The countdown beside the tray's icon.
    QString trayTitle() const;
    // What the ambience picker names.
    QString ambienceTitle() const;
    FocusVisual focusVisual() const;
    // The lengths of the steps, as the settings give them.
    const PomodoroConfiguring &durations() const;

    // What the task choosers offer: the open tasks in the hub's order and
    // the daily practices; and the line under a task's title (due day,
    // first placed day), or nothing.
    QList<TodoItem> choosable() const;
    QList<TodoItem> choosablePractices() const;
    std::optional<QString> pickerNote(const TodoItem &item) const;

    // Beginning: with the bell and the preparation as the settings say, a
    // rounds run over the titles, or at once as the menus do (no bell, no
    // preparation, no round titles; a preparation under way is abandoned
    // first, so its steps can never begin a second run later, and a run
    // under way is stopped first, so the worked part of its interrupted
    // phase is recorded rather than lost).
    void begin(Mode mode);
    void beginRounds(const QStringList &titles);
    void beginAtOnce(Mode mode);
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
    // Marks the selected task done and leaves the run as it is.
    void completeSelectedTask();
    // Leaves a rounds run to stay with one of its tasks: dwells on the title
    // and begins the quick mode on it (bell and preparation as begin decides).
    void stay(const QString &title);
    // Selects the open task of that title for the next round.
    void dwell(const QString &title);
    // Takes the task for the round.
    void take(const TodoItem &item);
    void setTaskTitle(const QString &title);
    // Plays the sitting's ambience as the run stands (after the chosen
    // sound changed).
    void followAmbience();

    // The main window's timer tab comes forward, or its task list.
    void showTimer();
    void showTasks();

    // What shows the clock, and how finely (AppModel::setClockInSight).
    enum class ClockViewer { timerScreen, timerScreenSeconds, trayMenu, trayItem };
    void setClockInSight(ClockViewer viewer, bool inSight);

signals:
    void changed();
    void remainingChanged();

private:
    void leaveRound(bool completed);

    AppModel &m_model;
    PomodoroEngine &m_engine;
    TaskHub &m_tasks;
    AppSettings &m_settings;
    const PlansAndDeeds &m_plans;
};
