#include "model/TaskListModel.h"

#include "model/DayTurn.h"
#include "model/SweepModel.h"
#include "model/TaskRowModel.h"
#include "platform/time/Clock.h"
#include "sources/LocalTaskSource.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"

namespace {
constexpr qsizetype kClosedShown = 50;
}

TaskListModel::TaskListModel(TaskHub &tasks, DayNoteStore &days, PlansAndDeeds &plans, SweepModel &sweep,
                             const DayTurn &day, Take take, Tell tell, QObject *parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_days(days)
    , m_plans(plans)
    , m_sweep(sweep)
    , m_day(day)
    , m_take(std::move(take))
    , m_tell(std::move(tell))
{
    connect(&tasks, &TaskHub::itemsChanged, this, &TaskListModel::follow);
    connect(&tasks, &TaskHub::selectedChanged, this, &TaskListModel::follow);
    connect(&tasks.local(), &LocalTaskStore::changed, this, &TaskListModel::follow);
    connect(&tasks.reminders(), &RemindersTaskSource::authorizationChanged, this, &TaskListModel::follow);
    connect(&days, &DayNoteStore::changed, this, &TaskListModel::follow);
    connect(&sweep, &SweepModel::changed, this, &TaskListModel::follow);
    // The groups, the placed days and the sweep day count from today.
    connect(&day, &DayTurn::turned, this, &TaskListModel::follow);
}

TaskRowModel *TaskListModel::makeRow(QObject *parent)
{
    return new TaskRowModel(*this, m_tasks, m_plans, m_days, m_day, m_take, m_tell, parent);
}

void TaskListModel::follow()
{
    m_groups.reset();
    emit changed();
}

const QList<TodoGroup> &TaskListModel::groups() const
{
    // Grouped once per change: every row asks whether it can be moved.
    if (!m_groups)
        m_groups = TodoGroups::of(m_tasks.items(), Clock::current().now());
    return *m_groups;
}

LocalTaskStore::DoneByDay TaskListModel::closed() const
{
    return m_tasks.local().completedByDay(Clock::current().now(), kClosedShown);
}

QList<LocalTask> TaskListModel::setDown() const
{
    return m_tasks.local().latestSetAside(kClosedShown);
}

bool TaskListModel::offersSweep() const
{
    return m_sweep.needsSweep();
}

bool TaskListModel::asksForReminders() const
{
    return m_tasks.reminders().authorization() != CalendarAccess::FullAccess;
}

void TaskListModel::setRenaming(const std::optional<TaskRef> &ref)
{
    if (ref == m_renaming)
        return;
    m_renaming = ref;
    emit changed();
}

std::optional<TodoItem> TaskListModel::add(const QString &title)
{
    return m_tasks.add(title);
}

void TaskListModel::revive(const LocalTask &task)
{
    m_tasks.revive(LocalTaskSource::row(task).ref);
}

void TaskListModel::reload()
{
    m_tasks.refresh();
}

void TaskListModel::beginSweep()
{
    m_sweep.begin();
}

const QList<TodoItem> &TaskListModel::undated() const
{
    static const QList<TodoItem> none;
    const QList<TodoGroup> &all = groups();
    return !all.isEmpty() && all.last().rank == 3 ? all.last().items : none;
}

bool TaskListModel::canMove(const TaskRef &ref) const
{
    for (const TodoItem &item : undated())
        if (item.ref == ref)
            return TodoGroups::canReorder(3, item);
    return false;
}

bool TaskListModel::reorder(const TaskRef &dragged, const TaskRef &onto)
{
    if (!canMove(onto))
        return false;
    const std::optional<QList<TaskRef>> order = TodoGroups::moved(undated(), dragged, onto);
    if (!order)
        return false;
    m_tasks.reorder(*order);
    return true;
}

std::optional<QList<TaskRef>> TaskListModel::stepped(const TaskRef &ref, int by) const
{
    if (!canMove(ref))
        return std::nullopt;
    return TodoGroups::stepped(undated(), ref, by);
}

bool TaskListModel::canStep(const TaskRef &ref, int by) const
{
    return stepped(ref, by).has_value();
}

std::optional<QString> TaskListModel::step(const TaskRef &ref, int by)
{
    const std::optional<QList<TaskRef>> order = stepped(ref, by);
    if (!order)
        return std::nullopt;
    m_tasks.reorder(*order);
    return TodoGroups::placeText(int(order->indexOf(ref)) + 1, int(order->size()));
}
