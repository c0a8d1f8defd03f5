/*
 * Places, moves and removes a day's plans and keeps their calendar events in step. Every plan
 * change goes through the day-note store (m_days), and a timed plan also has an event written or
 * removed through the calendar service. placePlan and removePlan are the two paths the others
 * build on. placeOnDay, unplace and unplaceFrom add and take away task plans by task id, and
 * placedDays finds the stored days that hold a task. The same code deletes a session record
 * together with its event, and exports a stored record to the calendar once, saving the event id
 * back into the store.
 */
#include "model/AppModel.h"

#include "sources/LocalTaskSource.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "platform/time/Clock.h"
#include "sources/CalendarService.h"
#include "sources/TaskHub.h"
#include "stores/DayMath.h"
#include "stores/DayNote.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

#include <algorithm>

namespace {

// The calendar date of the instant's day: plans are written at wall-clock
// minutes of that date, never at midnight plus a number of seconds.
QDate dateOf(const QDateTime &day)
{
    return DayMath::dateIn(day);
}

} // namespace

// A task keeps at most one untimed plan per day. A timed plan replaces the task's untimed one, and
// an untimed plan is dropped when the task already has any plan that day. Plans without a task id
// skip these checks and are always added.
void AppModel::placePlan(DayPlan plan, const QDateTime &day)
{
    if (plan.taskID) {
        // This is a copy of the day's plans. removePlan below changes the store, not this list, so
        // the iterator found in it stays usable.
        const QList<DayPlan> existing = m_days->note(day).plans;
        if (plan.timed) {
            // A time for the task takes the place of its day-only plan.
            const auto untimed = std::find_if(existing.begin(), existing.end(),
                                              [&](const DayPlan &p) { return p.taskID == plan.taskID && !p.timed; });
            if (untimed != existing.end())
                removePlan(untimed->id, day);
        } else if (std::any_of(existing.begin(), existing.end(),
                               [&](const DayPlan &p) { return p.taskID == plan.taskID; })) {
            return; // already on the day, with or without a time
        }
    }
    // Only a timed plan gets an event. Its id is kept on the plan so that removePlan and movePlan
    // can remove the event later. The plan is added even when writePlan gives back no id.
    if (plan.timed)
        plan.eventID = m_calendarService->writePlan(plan, dateOf(day), m_settings->planCalendarIdentifier());
    m_days->addPlan(plan, day);
}

void AppModel::removePlan(const QUuid &planID, const QDateTime &day)
{
    // The event id is read from the plan before the store forgets the plan. The store removal
    // below runs even when no plan has this id.
    for (const DayPlan &plan : m_days->note(day).plans) {
        if (plan.id == planID) {
            if (plan.eventID)
                m_calendarService->remove(*plan.eventID);
            break;
        }
    }
    m_days->removePlan(planID, day);
}

// If the task already has a plan on that day, timed or not, the first one found is returned, so a
// second call adds nothing. Otherwise a new untimed 30-minute plan at minute 0 is built from the
// task's id, daily flag and title.
DayPlan AppModel::placeOnDay(const LocalTask &task, const QDateTime &day)
{
    for (const DayPlan &plan : m_days->note(day).plans)
        if (plan.taskID == task.id)
            return plan;
    DayPlan plan;
    plan.taskID = task.id;
    plan.isDaily = task.isDaily;
    plan.title = task.title;
    plan.startMinutes = 0;
    plan.minutes = 30;
    plan.timed = false;
    // The plan is untimed, so placePlan writes no calendar event for it.
    placePlan(plan, day);
    return plan;
}

void AppModel::unplace(const QUuid &taskID, const QDateTime &day)
{
    // The loop runs over a copy because each removePlan changes the store's list for that day.
    // Every plan of the task is removed, timed or not, together with its event.
    const QList<DayPlan> plans = m_days->note(day).plans;
    for (const DayPlan &plan : plans)
        if (plan.taskID == taskID)
            removePlan(plan.id, day);
}

void AppModel::unplaceFrom(const QUuid &taskID, const QDateTime &firstDay)
{
    // Covers firstDay and every later day that holds the task, in date order; earlier days are
    // left as they are.
    for (const QDateTime &date : placedDays(taskID, firstDay))
        unplace(taskID, date);
}

QList<QDateTime> AppModel::placedDays(const QUuid &taskID, const QDateTime &firstDay) const
{
    // Dates are compared from the start of firstDay, so a firstDay with a time of day still
    // includes that whole day.
    const QDateTime floor = DayMath::startOfDay(firstDay);
    QList<QDateTime> dates;
    for (const DayNote &note : m_days->notes()) {
        if (std::none_of(note.plans.begin(), note.plans.end(), [&](const DayPlan &p) { return p.taskID == taskID; }))
            continue;
        // A note whose key gives no date is skipped.
        const std::optional<QDateTime> date = DayNote::dateOfKey(note.day);
        if (date && *date >= floor)
            dates << *date;
    }
    // The order of notes() is not relied on; the result is sorted by ascending date.
    std::stable_sort(dates.begin(), dates.end());
    return dates;
}

std::optional<LocalTask> AppModel::localTask(const TaskRef &ref) const
{
    // Only a ref that LocalTaskSource recognises as local gives an id; any other ref returns
    // nullopt without a store lookup.
    const std::optional<QUuid> id = LocalTaskSource::localId(ref);
    if (!id)
        return std::nullopt;
    return m_taskHub->local().task(*id);
}

// Works on a copy of the day's plans and writes the whole list back with replacePlans. An unknown
// planID changes nothing. The old event is removed and a new one is written at the new time, so an
// untimed plan moved here becomes timed and gets its first event.
void AppModel::movePlan(const QUuid &planID, int startMinutes, int minutes, const QDateTime &day)
{
    QList<DayPlan> plans = m_days->note(day).plans;
    const auto it = std::find_if(plans.begin(), plans.end(), [&](const DayPlan &p) { return p.id == planID; });
    if (it == plans.end())
        return;
    if (it->eventID)
        m_calendarService->remove(*it->eventID);
    it->startMinutes = startMinutes;
    it->minutes = minutes;
    it->timed = true;
    it->eventID = m_calendarService->writePlan(*it, dateOf(day), m_settings->planCalendarIdentifier());
    m_days->replacePlans(plans, day);
}

// Only a live record is deleted. Its event is removed first, then deleteRecord is called with the
// clock's current time.
void AppModel::removeDeed(const QUuid &recordID)
{
    const std::optional<SessionRecord> record = m_store->liveRecord(recordID);
    if (!record)
        return;
    if (record->calendarEventID)
        m_calendarService->remove(*record->calendarEventID);
    m_store->deleteRecord(*record, Clock::current().now());
}

void AppModel::exportToCalendar(const SessionRecord &record)
{
    // Without full calendar access a notice is shown and nothing is written.
    if (m_calendarService->authorization() != CalendarAccess::FullAccess) {
        showNotice(L(QStringLiteral("先に設定でカレンダーを許可してください。")));
        return;
    }
    // The caller's copy may be stale: the record may have been deleted or
    // edited since (here or on another device). Only the live stored record
    // is written out, and only its event id changes.
    std::optional<SessionRecord> stored = m_store->liveRecord(record.id);
    // A record that already has an event is not written again, so a second export does nothing.
    if (!stored || stored->calendarEventID)
        return;
    // An export always carries the title, whatever the calendar setting says.
    const std::optional<QString> id = m_calendarService->write(*stored, m_settings->calendarIdentifier(), true);
    // On failure, the service's own error is shown when it has one, otherwise a general notice;
    // the store is left unchanged.
    if (!id) {
        const QString error = m_calendarService->lastError();
        showNotice(error.isEmpty() ? L(QStringLiteral("書き出せませんでした。")) : error);
        return;
    }
    stored->calendarEventID = id;
    m_store->update(*stored);
    showNotice(L(QStringLiteral("カレンダーに書き出しました。")));
}
