/*
 * Carries out plan and deed edits by pairing each change to the day notes or the session store
 * with the matching change in the calendar through CalendarService. placePlan keeps one day-only
 * plan per task per day and writes an event for a timed plan before storing it; removePlan and
 * movePlan drop the stored event before removing or rewriting the plan. Deeds are SessionRecords
 * at wall-clock minutes of the day through DayClock; edits, removals and exports fetch the live
 * stored record first, so a stale or deleted id writes nothing. Notices reach the user only
 * through the Tell callback.
 */
#include "model/PlansAndDeeds.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "model/DayClock.h"
#include "platform/time/Clock.h"
#include "sources/CalendarService.h"
#include "sources/LocalTaskSource.h"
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

// The title as one trimmed line.
QString deedTitle(const QString &title)
{
    QString line = title;
    // Breaks are removed rather than replaced, so "a\nb" becomes "ab"; U+2028 and U+2029 are the
    // Unicode line and paragraph separators.
    line.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QChar(0x2028)).remove(QChar(0x2029));
    return line.trimmed();
}

} // namespace

PlansAndDeeds::PlansAndDeeds(DayNoteStore &days, SessionStore &store, const LocalTaskStore &tasks,
                             CalendarService &calendars, const AppSettings &settings, Tell tell)
    : m_days(days)
    , m_store(store)
    , m_tasks(tasks)
    , m_calendars(calendars)
    , m_settings(settings)
    , m_tell(std::move(tell))
{
}

// MARK: plans

void PlansAndDeeds::placePlan(DayPlan plan, const QDateTime &day)
{
    if (plan.taskID) {
        // A copy: removePlan below changes the note but not this list.
        const QList<DayPlan> existing = m_days.note(day).plans;
        if (plan.timed) {
            // A time for the task takes the place of its day-only plan.
            const auto untimed = std::find_if(existing.begin(), existing.end(),
                                              [&](const DayPlan &p) { return p.taskID == plan.taskID && !p.timed; });
            // Only the first day-only plan of the task found is replaced; the timed plan is added
            // beside any timed plans the task already has.
            if (untimed != existing.end())
                removePlan(untimed->id, day);
        } else if (std::any_of(existing.begin(), existing.end(),
                               [&](const DayPlan &p) { return p.taskID == plan.taskID; })) {
            return; // already on the day, with or without a time
        }
    }
    if (plan.timed)
        plan.eventID = m_calendars.writePlan(plan, dateOf(day), m_settings.planCalendarIdentifier());
    m_days.addPlan(plan, day);
}

void PlansAndDeeds::removePlan(const QUuid &planID, const QDateTime &day)
{
    // The event is removed first, while the plan and its eventID can still be read; the note's
    // removePlan runs even when no plan had that id.
    for (const DayPlan &plan : m_days.note(day).plans) {
        if (plan.id == planID) {
            if (plan.eventID)
                m_calendars.remove(*plan.eventID);
            break;
        }
    }
    m_days.removePlan(planID, day);
}

DayPlan PlansAndDeeds::placeOnDay(const LocalTask &task, const QDateTime &day)
{
    // An existing plan of the task, timed or not, is given back as it stands and nothing is
    // written.
    for (const DayPlan &plan : m_days.note(day).plans)
        if (plan.taskID == task.id)
            return plan;
    DayPlan plan;
    plan.taskID = task.id;
    plan.isDaily = task.isDaily;
    plan.title = task.title;
    // Minute 0 and 30 minutes but not timed, so placePlan writes no calendar event for it.
    plan.startMinutes = 0;
    plan.minutes = 30;
    plan.timed = false;
    placePlan(plan, day);
    return plan;
}

void PlansAndDeeds::unplace(const QUuid &taskID, const QDateTime &day)
{
    // Copied first because removePlan changes the note during the loop; every plan of the task on
    // that day goes, timed ones with their events.
    const QList<DayPlan> plans = m_days.note(day).plans;
    for (const DayPlan &plan : plans)
        if (plan.taskID == taskID)
            removePlan(plan.id, day);
}

void PlansAndDeeds::unplaceFrom(const QUuid &taskID, const QDateTime &firstDay)
{
    // placedDays gives one entry per note holding the task, so each unplace clears one day.
    for (const QDateTime &date : placedDays(taskID, firstDay))
        unplace(taskID, date);
}

QList<QDateTime> PlansAndDeeds::placedDays(const QUuid &taskID, const QDateTime &firstDay) const
{
    // Note dates are compared with the start of firstDay's day, so a note of that day counts
    // whatever time firstDay holds.
    const QDateTime floor = DayMath::startOfDay(firstDay);
    QList<QDateTime> dates;
    for (const DayNote &note : m_days.notes()) {
        if (std::none_of(note.plans.begin(), note.plans.end(), [&](const DayPlan &p) { return p.taskID == taskID; }))
            continue;
        // A note whose key does not read as a date is skipped.
        const std::optional<QDateTime> date = DayNote::dateOfKey(note.day);
        if (date && *date >= floor)
            dates << *date;
    }
    // Notes come in the store's order, so the dates are sorted ascending here.
    std::stable_sort(dates.begin(), dates.end());
    return dates;
}

void PlansAndDeeds::movePlan(const QUuid &planID, int startMinutes, int minutes, const QDateTime &day)
{
    QList<DayPlan> plans = m_days.note(day).plans;
    const auto it = std::find_if(plans.begin(), plans.end(), [&](const DayPlan &p) { return p.id == planID; });
    if (it == plans.end())
        return;
    // The old event goes and a new one is written at the new time; the plan becomes timed even if
    // it was day-only.
    if (it->eventID)
        m_calendars.remove(*it->eventID);
    it->startMinutes = startMinutes;
    it->minutes = minutes;
    it->timed = true;
    it->eventID = m_calendars.writePlan(*it, dateOf(day), m_settings.planCalendarIdentifier());
    // The whole edited list replaces the day's plans; an unknown planID returned above without
    // touching the calendar.
    m_days.replacePlans(plans, day);
}

std::optional<LocalTask> PlansAndDeeds::localTask(const TaskRef &ref) const
{
    // Only references LocalTaskSource reads as local ids reach the task store.
    const std::optional<QUuid> id = LocalTaskSource::localId(ref);
    if (!id)
        return std::nullopt;
    return m_tasks.task(*id);
}

QString PlansAndDeeds::nearDayLabel(const QDateTime &date)
{
    // Uses the current Clock time, so the label of the same date changes when the day turns.
    const QDateTime now = Clock::current().now();
    if (DayMath::sameDay(date, now))
        return L(QStringLiteral("今日"));
    if (DayMath::sameDay(date, DayMath::addDays(now, 1)))
        return L(QStringLiteral("明日"));
    const QDate day = DayMath::dateIn(date);
    return monthDay(day.month(), day.day());
}

// MARK: deeds

SessionRecord PlansAndDeeds::writeDeed(const QString &title, int startMinutes, int minutes, const QDateTime &day)
{
    const QDate date = DayMath::dateIn(day);
    SessionRecord record;
    record.id = QUuid::createUuid();
    record.phase = Phase::focus;
    const QString line = deedTitle(title);
    // A title that trims to nothing, like "\n  ", is stored as "只管".
    record.title = line.isEmpty() ? QStringLiteral("只管") : line;
    record.start = DayClock::at(date, startMinutes);
    // Length is at least one minute, widened to qint64 before multiplying by 60; startMinutes 540
    // with minutes 0 gives 09:00 to 09:01 of that date.
    record.end = record.start.addSecs(qint64(std::max(minutes, 1)) * 60);
    record.completed = true;
    record.manual = true;
    m_store.append(record);
    return record;
}

bool PlansAndDeeds::editDeed(const QUuid &recordID, const QString &title, int startMinutes, int minutes,
                             const QDateTime &day)
{
    std::optional<SessionRecord> record = m_store.liveRecord(recordID);
    // A deleted or unknown id, or a record not hand-written, gives false before anything is
    // written.
    if (!record || !record->isHandWritten())
        return false;
    const QDate date = DayMath::dateIn(day);
    record->start = DayClock::at(date, startMinutes);
    record->end = record->start.addSecs(qint64(std::max(minutes, 1)) * 60);
    const QString line = deedTitle(title);
    // A blank title keeps the old one, unlike writeDeed, which stores "只管".
    if (!line.isEmpty())
        record->title = line;
    record->manual = true;
    record->editedAt = Clock::current().now();
    if (record->calendarEventID) {
        // Its calendar copy moves with it; left behind it would show as a
        // second deed at the old time.
        m_calendars.remove(*record->calendarEventID);
        // The new copy follows the calendar settings, title shown or not, whereas exportToCalendar
        // always includes the title.
        record->calendarEventID =
            m_calendars.write(*record, m_settings.calendarIdentifier(), m_settings.calendarShowsTitle());
    }
    m_store.update(*record);
    return true;
}

void PlansAndDeeds::removeDeed(const QUuid &recordID)
{
    const std::optional<SessionRecord> record = m_store.liveRecord(recordID);
    if (!record)
        return;
    if (record->calendarEventID)
        m_calendars.remove(*record->calendarEventID);
    // The record is deleted with the current Clock time as its stamp, after its event.
    m_store.deleteRecord(*record, Clock::current().now());
}

void PlansAndDeeds::exportToCalendar(const SessionRecord &record)
{
    // Without full calendar access nothing is written and the user is told to allow it in the
    // settings.
    if (m_calendars.authorization() != CalendarAccess::FullAccess) {
        m_tell(L(QStringLiteral("先に設定でカレンダーを許可してください。")));
        return;
    }
    // The caller's copy may be stale: the record may have been deleted or
    // edited since (here or on another device). Only the live stored record
    // is written out, and only its event id changes.
    std::optional<SessionRecord> stored = m_store.liveRecord(record.id);
    // A record already in the calendar is not written again, and neither it nor a gone record gets
    // a notice.
    if (!stored || stored->calendarEventID)
        return;
    // An export always carries the title, whatever the calendar setting says.
    const std::optional<QString> id = m_calendars.write(*stored, m_settings.calendarIdentifier(), true);
    if (!id) {
        const QString error = m_calendars.lastError();
        // The service's own error text is preferred; the generic notice is used only when that
        // text is empty.
        m_tell(error.isEmpty() ? L(QStringLiteral("書き出せませんでした。")) : error);
        return;
    }
    // Only the event id changes on the stored copy before it is saved.
    stored->calendarEventID = id;
    m_store.update(*stored);
    m_tell(L(QStringLiteral("カレンダーに書き出しました。")));
}
