/*
 * Builds the store's non-virtual helpers (day ranges, readings of events and completing a
 * reminder) on its virtual readers and writers.
 */
#include "platform/calendar/CalendarStore.h"

#include "platform/time/Clock.h"

#include <algorithm>
#include <limits>
#include <numeric>

QList<CalendarEvent> CalendarStore::eventsOnDay(const QDate &day, const QStringList &calendarIds)
{
    // The first moment of each day: where a daylight-saving change skips
    // midnight, the day begins at the end of the gap.
    const QDateTime from = day.startOfDay();
    const QDateTime to = day.addDays(1).startOfDay();
    // An invalid day gives invalid bounds, and then no events.
    if (!from.isValid() || !to.isValid())
        return {};
    return events(from, to, calendarIds);
}

CalendarStore::EventsReading CalendarStore::eventsReading(const QDateTime &from, const QDateTime &to,
                                                          const QStringList &calendarIds)
{
    // The events are read now, on the calling thread, and kept in the closure: running it later
    // hands back that copy and touches nothing of the store.
    return [events = events(from, to, calendarIds)] { return events; };
}

CalendarStore::EventsReading CalendarStore::eventsReadingOnDay(const QDate &day, const QStringList &calendarIds)
{
    const QDateTime from = day.startOfDay();
    const QDateTime to = day.addDays(1).startOfDay();
    // A reading of nothing, so callers can run the result the same way either way.
    if (!from.isValid() || !to.isValid())
        return [] { return QList<CalendarEvent>(); };
    return eventsReading(from, to, calendarIds);
}

bool CalendarStore::completeReminder(const QString &id, QString *error)
{
    std::optional<Reminder> found = reminder(id);
    if (!found) {
        if (error)
            *error = QStringLiteral("no reminder has the identifier %1").arg(id);
        return false;
    }
    found->completed = true;
    // The time comes from Clock::current() rather than from the system clock.
    found->completedAt = Clock::current().now();
    // The change goes through saveReminder(), so for a repeating reminder only its current
    // occurrence is completed; its error text is passed through.
    return saveReminder(*found, error).has_value();
}
