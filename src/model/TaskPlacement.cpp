#include "model/TaskPlacement.h"

#include "model/AppCollaborators.h"

#include "model/AppModel.h"
#include "model/PlaceDay.h"
#include "platform/time/Clock.h"
#include "stores/DayMath.h"
#include "stores/DayNoteStore.h"

TaskPlacement::TaskPlacement(AppModel &model, AppCollaborators &parts, const LocalTask &task, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_parts(parts)
    , m_task(task)
{
    connect(&parts.days(), &DayNoteStore::changed, this, &TaskPlacement::changed);
    connect(&model, &AppModel::dayChanged, this, &TaskPlacement::changed);
}

void TaskPlacement::setTask(const LocalTask &task)
{
    m_task = task;
}

QList<QDateTime> TaskPlacement::placedDays() const
{
    return m_model.placedDays(m_task.id, Clock::current().now());
}

QList<QDate> TaskPlacement::placedDates() const
{
    QList<QDate> dates;
    for (const QDateTime &day : placedDays())
        dates << DayMath::dateIn(day);
    return dates;
}

PlaceChipLine TaskPlacement::chipLine() const
{
    return PlaceChipLine::of(placedDays(), Clock::current().now());
}

void TaskPlacement::placeOn(const QDateTime &day)
{
    m_model.placeOnDay(m_task, day);
}

void TaskPlacement::unplace(const QDateTime &day)
{
    m_model.unplace(m_task.id, day);
}

void TaskPlacement::unplaceFrom(const QDateTime &day)
{
    m_model.unplaceFrom(m_task.id, day);
}

void TaskPlacement::toggle(const QDate &date)
{
    if (date < DayMath::dateIn(Clock::current().now()))
        return;
    const QDateTime day = PlaceDay::of(date.startOfDay());
    if (placedDates().contains(date))
        unplace(day);
    else
        placeOn(day);
}

void TaskPlacement::toggleNear(bool tomorrow)
{
    // The state at the tap, read as the chip shows it.
    const PlaceChipLine line = chipLine();
    const QDateTime day = tomorrow ? line.tomorrow : line.today;
    if (tomorrow ? line.tomorrowLit : line.todayLit)
        unplace(day);
    else
        placeOn(day);
}

bool TaskPlacement::tapOther()
{
    const PlaceChipLine line = chipLine();
    if (!line.firstOther)
        return false;
    if (line.otherOpensCalendar())
        return true;
    unplace(*line.firstOther);
    return false;
}
