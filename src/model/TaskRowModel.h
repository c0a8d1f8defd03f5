#pragma once

#include "core/TaskSource.h"
#include "model/DueChipLine.h"
#include "stores/LocalTask.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class DayNoteStore;
class DayTurn;
class PlansAndDeeds;
class TaskHub;
class TaskListModel;
class TaskPlacement;

// One open task of the list, for its row, the row's panel, menus and
// popovers: what they show of it (its texts, due chips, placed days) and
// everything they do to it. The list makes it (TaskListModel::makeRow)
// and hands it the task afresh with set();
// changed() tells of that and of every change of the list's model (the
// selected task, the day notes, the rename, the day turning). A panel or
// a menu asks for one of the row's own parts (a popover) with ask(); the
// row, which holds them, opens it on asked().
class TaskRowModel : public QObject
{
    Q_OBJECT
public:
    // Begins a round with the task; tells the user a notice.
    using Take = std::function<void(const TodoItem &)>;
    using Tell = std::function<void(const QString &)>;

    // All must outlive it.
    TaskRowModel(TaskListModel &list, TaskHub &tasks, PlansAndDeeds &plans, const DayNoteStore &days,
                 const DayTurn &day, Take take, Tell tell, QObject *parent = nullptr);
    ~TaskRowModel() override;

    // The task, and whether it stands in the past-due group.
    void set(const TodoItem &item, bool overdue);
    const TodoItem &item() const { return m_item; }
    bool isOverdue() const { return m_overdue; }
    // A task of the local list (it has a due date, a name and days of its
    // own here); an outside task is edited where it comes from.
    bool isLocal() const;
    // The task the timer works on.
    bool isSelected() const;
    // The local task, if the local list holds it, and the days it is
    // placed on from today on.
    std::optional<LocalTask> localTask() const;
    QList<QDateTime> placedDays() const;
    // Its placement on days; null for a task the local list does not hold.
    TaskPlacement *placement();

    // The texts of the row (see TodoRowText).
    QString subtitle() const;
    QString helpText() const;
    QString readOut() const;
    QString noteHelp() const;
    bool hasNote() const;
    // The name of the task's source ("向こう" when unknown), and the folder
    // of an outside task's list.
    QString sourceName() const;
    std::optional<QString> sourceFolder() const;
    // The due chips of the panel, as of now.
    std::vector<DueChip> dueChips() const;

    // The rename, one row of the list at a time (local tasks only).
    bool isRenaming() const;
    void beginRename();
    // Ends the rename and writes the new name (the store refuses a blank
    // one); nothing when no rename of this task is under way.
    void endRename(const QString &title);

    // What the row does. Every change goes through the task hub.
    // Takes the task to the timer; begun() tells what a reader is told.
    void begin();
    // Marks it done; a failure is told by the model's notice. `done` hears
    // the outcome: on success what a screen reader is told, else none.
    void complete(std::function<void(const std::optional<QString> &said)> done = {});
    void setDue(const std::optional<QDateTime> &due);
    // Due on the day `days` after today.
    void setDueIn(int days);
    void setNote(const QString &text);
    void moveToPractice(bool occasional);
    void setDown();
    void remove();

    // The parts of the row that open over it.
    enum class Part { due, place, note };
    void ask(Part part) { emit asked(part); }

    // Putting the task in order by hand (see TaskListModel).
    bool canMove() const;
    bool moveOnto(const TaskRef &dragged);
    bool canStep(int by) const;
    std::optional<QString> step(int by);

signals:
    void changed();
    void asked(TaskRowModel::Part part);
    // The task was taken to the timer (begin()), with what a screen reader
    // is told once the timer's page stands.
    void begun(const QString &said);

private:
    TaskListModel &m_list;
    TaskHub &m_tasks;
    PlansAndDeeds &m_plans;
    const DayNoteStore &m_days;
    const DayTurn &m_day;
    Take m_take;
    Tell m_tell;
    TodoItem m_item;
    bool m_overdue = false;
    TaskPlacement *m_placement = nullptr;
};
