#include "model/PracticeShelfModel.h"

#include "model/AppModel.h"
#include "model/DayTurn.h"
#include "model/TaskPlacement.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

PracticeShelfModel::PracticeShelfModel(TaskHub &tasks, const SessionStore &store, PlansAndDeeds &plans,
                                       const DayNoteStore &days, const DayTurn &day, Take take, QObject *parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_store(store)
    , m_plans(plans)
    , m_days(days)
    , m_day(day)
    , m_take(std::move(take))
{
    connect(&tasks, &TaskHub::dailyItemsChanged, this, &PracticeShelfModel::changed);
    connect(&tasks.local(), &StoreBase::changed, this, &PracticeShelfModel::changed);
    connect(&store, &StoreBase::changed, this, &PracticeShelfModel::changed);
    // Each card's today mark is about the new day once the date turns.
    connect(&day, &DayTurn::turned, this, &PracticeShelfModel::changed);
}

PracticeShelfModel *PracticeShelfModel::of(AppModel *model)
{
    return model ? &model->practices() : nullptr;
}

QList<TodoItem> PracticeShelfModel::items() const
{
    return m_tasks.dailyItems();
}

PracticeShelf::Groups PracticeShelfModel::groups() const
{
    return PracticeShelf::groups(items(), m_tasks.local());
}

std::optional<LocalTask> PracticeShelfModel::task(const TodoItem &item) const
{
    return PracticeShelf::taskOf(item, m_tasks.local());
}

bool PracticeShelfModel::showsTodayMark(const TodoItem &item) const
{
    return PracticeShelf::showsTodayMark(task(item));
}

bool PracticeShelfModel::isDoneToday(const TodoItem &item) const
{
    return PracticeShelf::isDoneToday(task(item), Clock::current().now());
}

QString PracticeShelfModel::tally(const TodoItem &item) const
{
    return PracticeShelf::tally(PracticeShelf::lastWorked(item, task(item), m_store.records()));
}

std::optional<TodoItem> PracticeShelfModel::add(const QString &title, bool occasional)
{
    return PracticeShelf::add(m_tasks, title, occasional);
}

void PracticeShelfModel::toggleDone(const TaskRef &ref)
{
    m_tasks.toggleDone(ref);
}

void PracticeShelfModel::rename(const TaskRef &ref, const QString &title)
{
    m_tasks.rename(ref, title);
}

void PracticeShelfModel::setNotes(const TaskRef &ref, const QString &userText)
{
    m_tasks.setNotes(ref, userText);
}

void PracticeShelfModel::setOccasional(const TaskRef &ref, bool occasional)
{
    PracticeShelf::setOccasional(m_tasks, ref, occasional);
}

void PracticeShelfModel::backToTasks(const TaskRef &ref)
{
    PracticeShelf::setDaily(m_tasks, ref, false);
}

void PracticeShelfModel::remove(const TaskRef &ref)
{
    m_tasks.deleteTask(ref);
}

void PracticeShelfModel::take(const TodoItem &item)
{
    m_take(item);
}

TaskPlacement *PracticeShelfModel::placement(const TodoItem &item)
{
    const std::optional<LocalTask> local = task(item);
    if (!local)
        return nullptr;
    TaskPlacement *&placement = m_placements[local->id];
    if (placement)
        placement->setTask(*local);
    else
        placement = new TaskPlacement(m_plans, m_days, m_day, *local, this);
    return placement;
}
