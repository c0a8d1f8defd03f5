/*
 * Exposes the tasks tab's content as a snapshot that each content() call rebuilds from the hub,
 * the local store, the reminders' access and the sweep. The change signals of all these, plus the
 * day notes, the selected task and the day turning, are forwarded to one changed(), so views
 * simply read again. Row models come from makeRow, which hands each row the same collaborators and
 * callbacks, and rows refresh on this changed(). Edits pass straight through to the hub; the only
 * state held here is the task under rename.
 */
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
// The cap on rows fetched for each archive; the finished-by-day list and the set-aside list use
// the same limit.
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
    // Every source that affects content() or a row's shown() is wired here. A missing connection
    // would leave the list and its rows stale until some other signal fires.
    connect(&tasks, &TaskHub::itemsChanged, this, &TaskListModel::changed);
    connect(&tasks, &TaskHub::selectedChanged, this, &TaskListModel::changed);
    connect(&tasks.local(), &LocalTaskStore::changed, this, &TaskListModel::changed);
    connect(&tasks.reminders(), &RemindersTaskSource::authorizationChanged, this, &TaskListModel::changed);
    connect(&days, &DayNoteStore::changed, this, &TaskListModel::changed);
    connect(&sweep, &SweepModel::changed, this, &TaskListModel::changed);
    // The groups, the placed days and the sweep day count from today.
    connect(&day, &DayTurn::turned, this, &TaskListModel::changed);
}

TaskRowModel *TaskListModel::makeRow(QObject *parent)
{
    return new TaskRowModel(*this, m_tasks, m_plans, m_days, m_day, m_take, m_tell, parent);
}

TaskListModel::Content TaskListModel::content() const
{
    // One reading of now serves the whole snapshot, so the grouping and the closed archive agree
    // on which day is today.
    const QDateTime now = Clock::current().now();
    Content content;
    content.groups = TodoGroups::of(m_tasks.items(), now);
    content.closed = m_tasks.local().completedByDay(now, kClosedShown);
    content.setDown = m_tasks.local().latestSetAside(kClosedShown);
    content.offersSweep = m_sweep.needsSweep();
    // Any access value other than full access makes the list offer to connect reminders.
    content.asksForReminders = m_tasks.reminders().authorization() != CalendarAccess::FullAccess;
    return content;
}

void TaskListModel::setRenaming(const std::optional<TaskRef> &ref)
{
    // Setting the same value again emits nothing, so views are not asked to redraw.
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
    // The stored task is turned into its hub reference through the local source's row for it.
    m_tasks.revive(LocalTaskSource::row(task).ref);
}

void TaskListModel::reload()
{
    m_tasks.refresh();
}
