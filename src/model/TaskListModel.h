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
// hint to connect reminders; adding, bringing back and fetching the outside
// tasks again. A task row's own model is a TaskRowModel the list makes
// (makeRow); the rows put the undated tasks in order by hand.
//
// It reads afresh at every call and keeps only which task is being renamed
// (one at a time in the list). changed() tells of every change of what it
// shows: the hub's tasks and the local list, the reminders' access, the day
// notes (placements, the swept mark), the selected task, the sweep, the
// rename, and the day turning at midnight.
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

    // What the list shows, as of now.
    struct Content
    {
        // The open tasks in their date groups.
        QList<TodoGroup> groups;
        // The latest 50 finished tasks, those finished today apart.
        LocalTaskStore::DoneByDay closed;
        // The latest 50 tasks set down.
        QList<LocalTask> setDown;
        // A sweep day not yet swept, with tasks to sweep.
        bool offersSweep = false;
        // Reminders are not connected: the list offers to connect them.
        bool asksForReminders = false;
    };
    Content content() const;

    // The one task being renamed in the list, if any.
    std::optional<TaskRef> renaming() const { return m_renaming; }
    void setRenaming(const std::optional<TaskRef> &ref);

    // Adds a local task; none for a blank title (the store trims it).
    std::optional<TodoItem> add(const QString &title);
    // Brings a finished or set-down task back among the open ones.
    void revive(const LocalTask &task);
    // Fetches the outside tasks again.
    void reload();

signals:
    void changed();

private:
    TaskHub &m_tasks;
    DayNoteStore &m_days;
    PlansAndDeeds &m_plans;
    SweepModel &m_sweep;
    const DayTurn &m_day;
    Take m_take;
    Tell m_tell;
    std::optional<TaskRef> m_renaming;
};
