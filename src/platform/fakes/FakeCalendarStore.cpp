/*
 * Keeps calendars, events and reminders in plain lists that tests fill directly. Every read
 * returns nothing unless access is FullAccess, and it hands out copies whose calendar title and
 * color are looked up among the stored calendars by id. Each save and remove passes canWrite(),
 * which checks access, then the forced error, then that the target collection exists, is of the
 * right kind and is writable. Only those writes emit changed(); the tests' add calls do not.
 */
#include "platform/fakes/FakeCalendarStore.h"

#include <QUuid>
#include <algorithm>

namespace {

QString freshId()
{
    // A new random UUID on each call, upper-case and without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void setError(QString *error, const QString &text)
{
    // The error pointer may be null, and the text is then dropped.
    if (error)
        *error = text;
}

} // namespace

QString FakeCalendarStore::addEvent(const CalendarEvent &event)
{
    CalendarEvent stored = event;
    if (stored.id.isEmpty())
        stored.id = freshId();
    m_events.append(stored);
    return stored.id;
}

QString FakeCalendarStore::addReminder(const Reminder &reminder)
{
    Reminder stored = reminder;
    if (stored.id.isEmpty())
        stored.id = freshId();
    m_reminders.append(stored);
    return stored.id;
}

bool FakeCalendarStore::requestAccess(QString *error)
{
    // Counted on every call, including calls that find access already held.
    ++m_requests;
    if (hasAccess())
        return true;
    // A refusal leaves m_access as it was.
    if (!m_grants) {
        setError(error, QStringLiteral("access refused"));
        return false;
    }
    m_access = CalendarAccess::FullAccess;
    return true;
}

bool FakeCalendarStore::addAccountFolder(const QString &path, QString *)
{
    // A path already listed is not added again, and the call always succeeds.
    if (!m_accounts.contains(path))
        m_accounts.append(path);
    return true;
}

QList<CalendarInfo> FakeCalendarStore::calendars(CollectionKind kind)
{
    QList<CalendarInfo> out;
    // The calendars keep the order in which they were added.
    if (hasAccess())
        std::copy_if(m_calendars.begin(), m_calendars.end(), std::back_inserter(out),
                     [&](const CalendarInfo &c) { return c.kind == kind; });
    return out;
}

std::optional<CalendarInfo> FakeCalendarStore::calendar(const QString &id)
{
    return calendarWithId(id);
}

std::optional<CalendarInfo> FakeCalendarStore::calendarWithId(const QString &id) const
{
    // The first calendar with a matching id wins.
    if (hasAccess())
        for (const CalendarInfo &c : m_calendars)
            if (c.id == id)
                return c;
    return std::nullopt;
}

std::optional<CalendarInfo> FakeCalendarStore::defaultCalendarForNewEvents()
{
    // The first writable events calendar, in the order added; without access there is none,
    // because calendars() then returns nothing.
    for (const CalendarInfo &c : calendars(CollectionKind::Events))
        if (c.writable)
            return c;
    return std::nullopt;
}

void FakeCalendarStore::fillCollection(CalendarEvent &event) const
{
    const std::optional<CalendarInfo> c = calendarWithId(event.calendarId);
    // An id with no matching calendar clears the title and color instead of keeping the caller's
    // values.
    event.calendarTitle = c ? c->title : QString();
    event.calendarColor = c ? c->color : QColor();
}

void FakeCalendarStore::fillCollection(Reminder &reminder) const
{
    const std::optional<CalendarInfo> c = calendarWithId(reminder.listId);
    reminder.listTitle = c ? c->title : QString();
}

QList<CalendarEvent> FakeCalendarStore::events(const QDateTime &from, const QDateTime &to,
                                               const QStringList &calendarIds)
{
    QList<CalendarEvent> out;
    if (!hasAccess())
        return out;
    // Each event is taken by value, so filling in its calendar details never changes the stored
    // one.
    for (CalendarEvent e : m_events) {
        if (!calendarIds.isEmpty() && !calendarIds.contains(e.calendarId))
            continue;
        // Overlap with [from, to): with from 10:00 and to 11:00, an event from 9:30 to 10:00 is
        // out because its end is not after from; an event starting at 11:00 is out; a zero-length
        // event at 10:00 is in.
        const bool inside = e.start < to && (e.end > from || (e.start == e.end && e.start >= from));
        if (!inside)
            continue;
        fillCollection(e);
        out.append(e);
    }
    // A stable sort, so events with the same start keep their stored order.
    std::stable_sort(out.begin(), out.end(),
                     [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
    return out;
}

std::optional<CalendarEvent> FakeCalendarStore::eventWithId(const QString &id)
{
    if (hasAccess())
        for (CalendarEvent e : m_events)
            if (e.id == id) {
                fillCollection(e);
                return e;
            }
    return std::nullopt;
}

bool FakeCalendarStore::canWrite(const QString &collectionId, CollectionKind kind, QString *error) const
{
    if (!hasAccess()) {
        setError(error, QStringLiteral("no access"));
        return false;
    }
    if (!m_writeError.isEmpty()) {
        setError(error, m_writeError);
        return false;
    }
    const std::optional<CalendarInfo> c = calendarWithId(collectionId);
    if (!c || c->kind != kind || !c->writable) {
        setError(error, QStringLiteral("no writable collection %1").arg(collectionId));
        return false;
    }
    return true;
}

std::optional<QString> FakeCalendarStore::saveEvent(const CalendarEvent &event, QString *error)
{
    auto it = std::find_if(m_events.begin(), m_events.end(), [&](const CalendarEvent &e) { return e.id == event.id; });
    // Stored ids are never empty, because addEvent() and this method both give one, so an empty id
    // finds nothing and means a new event; a non-empty id must already be stored.
    if (!event.id.isEmpty() && it == m_events.end()) {
        setError(error, QStringLiteral("no event %1").arg(event.id));
        return std::nullopt;
    }
    // An existing event is checked against the calendar it is stored in, not the one it now names.
    if (!canWrite(it == m_events.end() ? event.calendarId : it->calendarId, CollectionKind::Events, error))
        return std::nullopt;
    CalendarEvent stored = event;
    if (it == m_events.end()) {
        stored.id = freshId();
        m_events.append(stored);
    } else {
        // The stored calendar is kept, so a save cannot move an event to another calendar.
        stored.calendarId = it->calendarId;
        *it = stored;
    }
    emit changed();
    return stored.id;
}

bool FakeCalendarStore::removeEvent(const QString &id, const QDateTime &, QString *error)
{
    // The occurrence date is ignored, and the whole event is removed.
    auto it = std::find_if(m_events.begin(), m_events.end(), [&](const CalendarEvent &e) { return e.id == id; });
    if (it == m_events.end()) {
        setError(error, QStringLiteral("no event %1").arg(id));
        return false;
    }
    if (!canWrite(it->calendarId, CollectionKind::Events, error))
        return false;
    m_events.erase(it);
    emit changed();
    return true;
}

QList<Reminder> FakeCalendarStore::incompleteReminders(const QStringList &listIds)
{
    QList<Reminder> out;
    if (!hasAccess())
        return out;
    for (Reminder r : m_reminders) {
        // Reminders keep their stored order; an empty listIds accepts every list.
        if (r.completed || (!listIds.isEmpty() && !listIds.contains(r.listId)))
            continue;
        fillCollection(r);
        out.append(r);
    }
    return out;
}

std::optional<Reminder> FakeCalendarStore::reminder(const QString &id)
{
    if (hasAccess())
        for (Reminder r : m_reminders)
            if (r.id == id) {
                fillCollection(r);
                return r;
            }
    return std::nullopt;
}

std::optional<QString> FakeCalendarStore::saveReminder(const Reminder &reminder, QString *error)
{
    auto it =
        std::find_if(m_reminders.begin(), m_reminders.end(), [&](const Reminder &r) { return r.id == reminder.id; });
    if (!reminder.id.isEmpty() && it == m_reminders.end()) {
        setError(error, QStringLiteral("no reminder %1").arg(reminder.id));
        return std::nullopt;
    }
    // As with events, an existing reminder is checked against, and kept in, the list it is stored
    // in.
    if (!canWrite(it == m_reminders.end() ? reminder.listId : it->listId, CollectionKind::Reminders, error))
        return std::nullopt;
    Reminder stored = reminder;
    if (it == m_reminders.end()) {
        stored.id = freshId();
        m_reminders.append(stored);
    } else {
        stored.listId = it->listId;
        *it = stored;
    }
    emit changed();
    return stored.id;
}
