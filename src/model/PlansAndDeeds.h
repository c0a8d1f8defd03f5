#pragma once

#include "core/Models.h"
#include "core/TaskSource.h"
#include "stores/DayPlan.h"
#include "stores/LocalTask.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class AppSettings;
class CalendarService;
class DayNoteStore;
class LocalTaskStore;
class SessionStore;

// What is placed on days and what was done on them: the plans of the day
// notes, each timed one mirrored as an event in the plan calendar, and the
// deeds (the rounds of the history, hand-written ones among them) with their
// calendar copies. The day page, a task's placement on days and the history
// window share it; it keeps nothing of its own and reads the stores at every
// call. A day is any instant of it.
class PlansAndDeeds
{
public:
    // Tells the user a one-line notice.
    using Tell = std::function<void(const QString &)>;

    // All must outlive it.
    PlansAndDeeds(DayNoteStore &days, SessionStore &store, const LocalTaskStore &tasks, CalendarService &calendars,
                  const AppSettings &settings, Tell tell);

    // A task stands once on a day without a time: placing it again adds
    // nothing, and a time for it takes the place of its day-only plan.
    void placePlan(DayPlan plan, const QDateTime &day);
    void removePlan(const QUuid &planID, const QDateTime &day);
    // The task's plan of that day, made without a time when it has none.
    DayPlan placeOnDay(const LocalTask &task, const QDateTime &day);
    // Removes the task's plans of that day, or of that day and every later one.
    void unplace(const QUuid &taskID, const QDateTime &day);
    void unplaceFrom(const QUuid &taskID, const QDateTime &firstDay);
    // The starts of the days, from firstDay's on, on which the task is placed.
    QList<QDateTime> placedDays(const QUuid &taskID, const QDateTime &firstDay) const;
    // Gives the plan that time and length; it is timed from then on.
    void movePlan(const QUuid &planID, int startMinutes, int minutes, const QDateTime &day);
    // The local task a row stands for, if the local list holds it.
    std::optional<LocalTask> localTask(const TaskRef &ref) const;
    // Today, tomorrow, or the short month and day of the date.
    static QString nearDayLabel(const QDateTime &date);

    // Hand-written deeds of the day page, at wall-clock minutes of the day.
    // writeDeed appends a finished focus record marked manual (a blank
    // title reads "只管") and gives it. editDeed changes a hand-written
    // record: its times, its title unless blank, its calendar copy with it;
    // gives false and writes nothing for a record gone or not hand-written.
    SessionRecord writeDeed(const QString &title, int startMinutes, int minutes, const QDateTime &day);
    bool editDeed(const QUuid &recordID, const QString &title, int startMinutes, int minutes, const QDateTime &day);
    // Removes the record, its calendar event with it.
    void removeDeed(const QUuid &recordID);
    // Writes the stored record, if still live and not yet in the calendar,
    // to the calendar with its title; the notice tells how it went.
    void exportToCalendar(const SessionRecord &record);

private:
    DayNoteStore &m_days;
    SessionStore &m_store;
    const LocalTaskStore &m_tasks;
    CalendarService &m_calendars;
    const AppSettings &m_settings;
    Tell m_tell;
};
