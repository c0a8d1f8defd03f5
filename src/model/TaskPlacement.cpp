/*
 * Holds one local task and turns taps on the placement chips and calendar into placement writes
 * through PlansAndDeeds. The placed days are read back from PlansAndDeeds with the current time on
 * each call, so nothing is cached. The owner keeps the held task current with setTask(). changed()
 * is relayed from the day notes and from the day turning, which shifts what counts as today.
 */
#include "model/TaskPlacement.h"

#include "model/DayTurn.h"
#include "model/PlaceDay.h"
#include "model/PlansAndDeeds.h"
#include "platform/time/Clock.h"
#include "stores/DayMath.h"
#include "stores/DayNoteStore.h"

TaskPlacement::TaskPlacement(PlansAndDeeds &plans, const DayNoteStore &days, const DayTurn &day, const LocalTask &task,
                             QObject *parent)
    : QObject(parent)
    , m_plans(plans)
    , m_task(task)
{
    connect(&days, &DayNoteStore::changed, this, &TaskPlacement::changed);
    connect(&day, &DayTurn::turned, this, &TaskPlacement::changed);
}

void TaskPlacement::setTask(const LocalTask &task)
{
    // Only the held copy is replaced; no signal is emitted.
    m_task = task;
}

QList<QDateTime> TaskPlacement::placedDays() const
{
    return m_plans.placedDays(m_task.id, Clock::current().now());
}

QList<QDate> TaskPlacement::placedDates() const
{
    QList<QDate> dates;
    // Each placed day is reduced to its calendar date, so toggle() can compare against a plain
    // QDate.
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
    m_plans.placeOnDay(m_task, day);
}

void TaskPlacement::unplace(const QDateTime &day)
{
    m_plans.unplace(m_task.id, day);
}

void TaskPlacement::unplaceFrom(const QDateTime &day)
{
    m_plans.unplaceFrom(m_task.id, day);
}

void TaskPlacement::toggle(const QDate &date)
{
    // A date before today is ignored: a past day can be neither placed nor cleared from the
    // calendar.
    if (date < DayMath::dateIn(Clock::current().now()))
        return;
    // The date's start of day passes through PlaceDay::of before it is written or cleared.
    const QDateTime day = PlaceDay::of(date.startOfDay());
    // A date already placed is taken off; any other date is put on.
    if (placedDates().contains(date))
        unplace(day);
    else
        placeOn(day);
}

void TaskPlacement::toggleNear(bool tomorrow)
{
    // The state at the tap, read as the chip shows it.
    const PlaceChipLine line = chipLine();
    // The line gives the day to write, and its lit flag picks the direction: a lit chip clears
    // that day and a dark one places it.
    const QDateTime day = tomorrow ? line.tomorrow : line.today;
    if (tomorrow ? line.tomorrowLit : line.todayLit)
        unplace(day);
    else
        placeOn(day);
}

bool TaskPlacement::tapOther()
{
    const PlaceChipLine line = chipLine();
    // With no other day there is nothing to remove and no calendar to open.
    if (!line.firstOther)
        return false;
    // Several other days: nothing is written here, and the caller opens the calendar.
    if (line.otherOpensCalendar())
        return true;
    // A single other day comes off directly, without the calendar.
    unplace(*line.firstOther);
    return false;
}
