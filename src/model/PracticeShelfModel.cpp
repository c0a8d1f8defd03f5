#include "model/PracticeShelfModel.h"

#include "model/AppModel.h"
#include "model/TaskPlacement.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

PracticeShelfModel::PracticeShelfModel(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    TaskHub &hub = model.taskHub();
    connect(&hub, &TaskHub::dailyItemsChanged, this, &PracticeShelfModel::changed);
    connect(&hub.local(), &StoreBase::changed, this, &PracticeShelfModel::changed);
    connect(&model.store(), &StoreBase::changed, this, &PracticeShelfModel::changed);
    // Each card's today mark is about the new day once the date turns.
    connect(&model, &AppModel::dayChanged, this, &PracticeShelfModel::changed);
}

QList<TodoItem> PracticeShelfModel::items() const
{
    return m_model.taskHub().dailyItems();
}

PracticeShelf::Groups PracticeShelfModel::groups() const
{
    return PracticeShelf::groups(items(), m_model.taskHub().local());
}

std::optional<LocalTask> PracticeShelfModel::task(const TodoItem &item) const
{
    return PracticeShelf::taskOf(item, m_model.taskHub().local());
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
    return PracticeShelf::tally(PracticeShelf::lastWorked(item, task(item), m_model.store().records()));
}

std::optional<TodoItem> PracticeShelfModel::add(const QString &title, bool occasional)
{
    return PracticeShelf::add(m_model.taskHub(), title, occasional);
}

void PracticeShelfModel::toggleDone(const TaskRef &ref)
{
    m_model.taskHub().toggleDone(ref);
}

void PracticeShelfModel::rename(const TaskRef &ref, const QString &title)
{
    m_model.taskHub().rename(ref, title);
}

void PracticeShelfModel::setNotes(const TaskRef &ref, const QString &userText)
{
    m_model.taskHub().setNotes(ref, userText);
}

void PracticeShelfModel::setOccasional(const TaskRef &ref, bool occasional)
{
    PracticeShelf::setOccasional(m_model.taskHub(), ref, occasional);
}

void PracticeShelfModel::backToTasks(const TaskRef &ref)
{
    PracticeShelf::setDaily(m_model.taskHub(), ref, false);
}

void PracticeShelfModel::remove(const TaskRef &ref)
{
    m_model.taskHub().deleteTask(ref);
}

void PracticeShelfModel::take(const TodoItem &item)
{
    m_model.take(item);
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
        placement = new TaskPlacement(m_model, *local, this);
    return placement;
}
