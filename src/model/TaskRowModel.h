#pragma once

#include "core/TaskSource.h"
#include "model/DueChipLine.h"
#include "model/TodoGroups.h"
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
// popovers: what they show of it (shown(): its texts, due chips, whether it
// can be moved) and everything they do to it. The list makes it
// (TaskListModel::makeRow); the list's view hands it the task and the date
// group it stands in afresh with set(). changed() tells of that and of
// every change of the list's model (the selected task, the day notes, the
// rename, the day turning). A panel or a menu asks for one of the row's own
// parts (a popover) with ask(); the row, which holds them, opens it on
// asked().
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

    // The task and its date group as the list stands (the group's open
    // tasks in their order; the task itself may have left it, closed).
    void set(const TodoItem &item, const TodoGroup &group);
    const TodoItem &item() const { return m_item; }

    // What the row and its pieces show of the task, as of now.
    struct Shown
    {
        // It stands in the past-due group.
        bool overdue = false;
        // A task of the local list (it has a due date, a name and days of
        // its own here); an outside task is edited where it comes from.
        bool local = false;
        // The task the timer works on.
        bool selected = false;
        // Its rename is the one under way in the list.
        bool renaming = false;
        // The texts of the row (see TodoRowText).
        QString subtitle;
        QString helpText;
        QString readOut;
        QString noteHelp;
        bool hasNote = false;
        // The name of the task's source ("向こう" when unknown), and the
        // folder of an outside task's list.
        QString sourceName;
        std::optional<QString> sourceFolder;
        // The due chips of the panel.
        std::vector<DueChip> dueChips;
        // Putting it in order by hand: it can be dragged and take drops
        // (an undated local task with a readable id), and it can go one
        // place up or down its group.
        bool canMove = false;
        bool canStepUp = false;
        bool canStepDown = false;
    };
    Shown shown() const;

    // Its placement on days; null for a task the local list does not hold.
    TaskPlacement *placement();

    // The rename, one row of the list at a time (local tasks only).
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

    // Putting the task in order by hand, within its group. Drops `dragged`
    // onto this task: the dragged one takes its place. False when that
    // changes nothing or this task cannot be moved.
    bool moveOnto(const TaskRef &dragged);
    // Moves it one place up (-1) or down (1); what a screen reader is told
    // of its new place, or none when it cannot move that way.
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
    // Its index in its group when it can be moved: an undated local task
    // with a readable id, open in its group.
    std::optional<qsizetype> movablePlace() const;

    TodoItem m_item;
    TodoGroup m_group;
    TaskPlacement *m_placement = nullptr;
};
