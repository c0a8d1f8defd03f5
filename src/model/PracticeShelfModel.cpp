#include "model/PracticeShelfModel.h"

#include "model/AppCollaborators.h"

#include "model/AppModel.h"
#include "model/TaskPlacement.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

PracticeShelfModel::PracticeShelfModel(AppModel &model, AppCollaborators &parts, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_parts(parts)
{
    TaskHub &hub = parts.taskHub();
    connect(&hub, &TaskHub::dailyItemsChanged, this, &PracticeShelfModel::changed);
    connect(&hub.local(), &StoreBase::changed, this, &PracticeShelfModel::changed);
    connect(&parts.store(), &StoreBase::changed, this, &PracticeShelfModel::changed);
    // Each card's today mark is about the new day once the date turns.
    connect(&model, &AppModel::dayChanged, this, &PracticeShelfModel::changed);
}

PracticeShelfModel *PracticeShelfModel::of(AppModel *model)
{
    return model ? &model->practices() : nullptr;
}

QList<TodoItem> PracticeShelfModel::items() const
{
    return m_parts.taskHub().dailyItems();
}

PracticeShelf::Groups PracticeShelfModel::groups() const
{
    return PracticeShelf::groups(items(), m_parts.taskHub().local());
}

std::optional<LocalTask> PracticeShelfModel::task(const TodoItem &item) const
{
    return PracticeShelf::taskOf(item, m_parts.taskHub().local());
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
    return PracticeShelf::tally(PracticeShelf::lastWorked(item, task(item), m_parts.store().records()));
}

std::optional<TodoItem> PracticeShelfModel::add(const QString &title, bool occasional)
{
    return PracticeShelf::add(m_parts.taskHub(), title, occasional);
}

void PracticeShelfModel::toggleDone(const TaskRef &ref)
{
    m_parts.taskHub().toggleDone(ref);
}

void PracticeShelfModel::rename(const TaskRef &ref, const QString &title)
{
    m_parts.taskHub().rename(ref, title);
}

void PracticeShelfModel::setNotes(const TaskRef &ref, const QString &userText)
{
    m_parts.taskHub().setNotes(ref, userText);
}

void PracticeShelfModel::setOccasional(const TaskRef &ref, bool occasional)
{
    PracticeShelf::setOccasional(m_parts.taskHub(), ref, occasional);
}

void PracticeShelfModel::backToTasks(const TaskRef &ref)
{
    PracticeShelf::setDaily(m_parts.taskHub(), ref, false);
}

void PracticeShelfModel::remove(const TaskRef &ref)
{
    m_parts.taskHub().deleteTask(ref);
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
        placement = new TaskPlacement(m_model, m_parts, *local, this);
    return placement;
}
