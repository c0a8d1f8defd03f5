#include "model/TaskListModel.h"

#include "model/AppModel.h"
#include "platform/time/Clock.h"
#include "sources/LocalTaskSource.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"

namespace {
constexpr qsizetype kClosedShown = 50;
}

TaskListModel::TaskListModel(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    TaskHub &tasks = hub();
    connect(&tasks, &TaskHub::itemsChanged, this, &TaskListModel::changed);
    connect(&tasks, &TaskHub::selectedChanged, this, &TaskListModel::changed);
    connect(&tasks.local(), &LocalTaskStore::changed, this, &TaskListModel::changed);
    connect(&tasks.reminders(), &RemindersTaskSource::authorizationChanged, this, &TaskListModel::changed);
    connect(&model.days(), &DayNoteStore::changed, this, &TaskListModel::changed);
    connect(&model, &AppModel::sweepingChanged, this, &TaskListModel::changed);
    // The groups, the placed days and the sweep day count from today.
    connect(&model, &AppModel::dayChanged, this, &TaskListModel::changed);
}

TaskHub &TaskListModel::hub() const
{
    return m_model.taskHub();
}

QList<TodoGroup> TaskListModel::groups() const
{
    return TodoGroups::of(hub().items(), Clock::current().now());
}

LocalTaskStore::DoneByDay TaskListModel::closed() const
{
    return hub().local().completedByDay(Clock::current().now(), kClosedShown);
}

QList<LocalTask> TaskListModel::setDown() const
{
    return hub().local().latestSetAside(kClosedShown);
}

bool TaskListModel::offersSweep() const
{
    return m_model.needsSweep();
}

bool TaskListModel::asksForReminders() const
{
    return hub().reminders().authorization() != CalendarAccess::FullAccess;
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
    return hub().add(title);
}

void TaskListModel::revive(const LocalTask &task)
{
    hub().revive(LocalTaskSource::row(task).ref);
}

void TaskListModel::reload()
{
    hub().refresh();
}

void TaskListModel::beginSweep()
{
    m_model.beginSweep();
}

QList<TodoItem> TaskListModel::undated() const
{
    for (const TodoGroup &group : groups())
        if (group.rank == 3)
            return group.items;
    return {};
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
    hub().reorder(*order);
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
    hub().reorder(*order);
    return TodoGroups::placeText(int(order->indexOf(ref)) + 1, int(order->size()));
}
