#pragma once

#include "core/TaskSource.h"
#include "model/TodoGroups.h"
#include "stores/LocalTask.h"
#include "stores/LocalTaskStore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class DayNoteStore;
class DayTurn;
class PlansAndDeeds;
class SweepModel;
class TaskHub;
class TaskRowModel;

// What the tasks tab shows and does: the open tasks in their date groups,
// the closed ones in their archives, the invitation to the sweep and the
// hint to connect reminders; adding, bringing back, fetching the outside
// tasks again, and putting the undated tasks in order by hand.
//
// It reads afresh at every call, the groups once per change, and keeps
// only which task is being renamed (one at a time in the list). changed() tells of every change of what it
// shows: the hub's tasks and the local list, the reminders' access, the day
// notes (placements, the swept mark), the selected task, the sweep, the
// rename, and the day turning at midnight. A task row's own model is a
// TaskRowModel the list makes (makeRow).
class TaskListModel : public QObject
{
    Q_OBJECT
public:
    // Begins a round with a task; tells the user a notice.
    using Take = std::function<void(const TodoItem &)>;
    using Tell = std::function<void(const QString &)>;

    // All must outlive it.
    TaskListModel(TaskHub &tasks, DayNoteStore &days, PlansAndDeeds &plans, SweepModel &sweep, const DayTurn &day,
                  Take take, Tell tell, QObject *parent = nullptr);

    // A new model for one row of the list, owned by parent.
    TaskRowModel *makeRow(QObject *parent);

    // The open tasks in their date groups, as of the last change.
    const QList<TodoGroup> &groups() const;
    // The latest 50 finished tasks, those finished today apart.
    LocalTaskStore::DoneByDay closed() const;
    // The latest 50 tasks set down.
    QList<LocalTask> setDown() const;
    // A sweep day not yet swept, with tasks to sweep.
    bool offersSweep() const;
    // Reminders are not connected: the list offers to connect them.
    bool asksForReminders() const;

    // The one task being renamed in the list, if any.
    std::optional<TaskRef> renaming() const { return m_renaming; }
    void setRenaming(const std::optional<TaskRef> &ref);

    // Adds a local task; none for a blank title (the store trims it).
    std::optional<TodoItem> add(const QString &title);
    // Brings a finished or set-down task back among the open ones.
    void revive(const LocalTask &task);
    // Fetches the outside tasks again.
    void reload();
    void beginSweep();

    // Putting the undated local tasks in order by hand. A task can be
    // moved, and take drops, when it stands in the undated group with a
    // readable local id.
    bool canMove(const TaskRef &ref) const;
    // Drops `dragged` onto `onto`: the dragged task takes the target's
    // place. False when that changes nothing or `onto` cannot be moved.
    bool reorder(const TaskRef &dragged, const TaskRef &onto);
    // Whether the task can go one place up (-1) or down (1).
    bool canStep(const TaskRef &ref, int by) const;
    // Moves it one place; what a screen reader is told of its new place,
    // or none when it cannot move that way.
    std::optional<QString> step(const TaskRef &ref, int by);

signals:
    void changed();

private:
    void follow();
    // The undated group (empty when there is none).
    const QList<TodoItem> &undated() const;
    std::optional<QList<TaskRef>> stepped(const TaskRef &ref, int by) const;

    TaskHub &m_tasks;
    DayNoteStore &m_days;
    PlansAndDeeds &m_plans;
    SweepModel &m_sweep;
    const DayTurn &m_day;
    Take m_take;
    Tell m_tell;
    std::optional<TaskRef> m_renaming;
    mutable std::optional<QList<TodoGroup>> m_groups;
};
