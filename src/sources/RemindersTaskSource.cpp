/*
 * Adapts the calendar store's reminders to the task-source interface. openTasks turns each
 * incomplete reminder that has a title into a row through row(), sorts the rows in task order and
 * keeps the first `limit`. The three edits go through edit(), which fetches the reminder by id,
 * applies a lambda to its notes or completion mark and hands it to save(), which records the
 * store's error or clears lastError. The authorization is a cached copy of the store's status,
 * re-read before every access request.
 */
#include "sources/RemindersTaskSource.h"

#include "core/L.h"
#include "core/PerLanguage.h"
#include "platform/time/Clock.h"
#include "sources/TodoOrder.h"

#include <algorithm>

RemindersTaskSource::RemindersTaskSource(CalendarStore &store, QObject *parent)
    : TaskSource(parent)
    , m_store(store)
    , m_authorization(store.authorization())
{
}

void RemindersTaskSource::setAuthorization(CalendarAccess access)
{
    // Returning on an equal value makes authorizationChanged fire only on a real change;
    // setLastError works the same way.
    if (access == m_authorization)
        return;
    m_authorization = access;
    emit authorizationChanged();
}

void RemindersTaskSource::setLastError(const QString &text)
{
    if (text == m_lastError)
        return;
    m_lastError = text;
    emit lastErrorChanged();
}

QString RemindersTaskSource::displayName() const
{
    static PerLanguage<QString> name;
    return name([] { return L("リマインダー"); });
}

void RemindersTaskSource::requestAccess(const Done &done)
{
    // Re-reading first lets access granted outside the program answer at once, without asking the
    // store.
    setAuthorization(m_store.authorization());
    if (isAuthorized()) {
        if (done)
            done(true);
        return;
    }
    QString error;
    const bool granted = m_store.requestAccess(&error);
    setAuthorization(m_store.authorization());
    // A refusal that carries the store's message keeps that message; any other outcome without
    // full access, even a "granted" answer, gets the fixed message.
    if (!granted && !error.isEmpty())
        setLastError(error);
    else if (!isAuthorized())
        setLastError(L("リマインダーへのアクセスが許可されませんでした。"));
    // True only when the store granted the request and full access now holds.
    if (done)
        done(granted && isAuthorized());
}

std::optional<TodoItem> RemindersTaskSource::row(const Reminder &reminder)
{
    if (reminder.title.isEmpty())
        return std::nullopt;
    TodoItem item;
    // An empty list id is stored as no list id in the reference.
    item.ref = TaskRef{kSourceID, reminder.id,
                       reminder.listId.isEmpty() ? std::nullopt : std::optional<QString>(reminder.listId)};
    item.title = reminder.title;
    // The same word in both languages where a reminder has no list.
    item.listName = reminder.listTitle.isEmpty() ? QStringLiteral("リマインダー") : reminder.listTitle;
    if (reminder.due.isValid())
        item.due = reminder.due;
    if (!reminder.notes.isEmpty())
        item.notes = reminder.notes;
    if (reminder.createdAt.isValid())
        item.createdAt = reminder.createdAt;
    return item;
}

void RemindersTaskSource::openTasks(int limit, Rows done)
{
    QList<TodoItem> rows;
    if (isAuthorized()) {
        for (const Reminder &reminder : m_store.incompleteReminders()) {
            if (std::optional<TodoItem> item = row(reminder))
                rows.append(*item);
        }
        // Cut after sorting, so the rows kept are the most urgent.
        rows = TodoOrder::sorted(rows, Clock::current().now());
        // The clamp makes a negative limit give no rows and a large one keep all: a limit of 40
        // over 12 rows keeps 12.
        rows = rows.first(std::clamp<qsizetype>(limit, 0, rows.size()));
    }
    if (done)
        done(rows);
}

bool RemindersTaskSource::edit(const TaskRef &ref, const std::function<void(Reminder &)> &change)
{
    if (!isAuthorized() || ref.source != kSourceID)
        return false;
    std::optional<Reminder> reminder = m_store.reminder(ref.id);
    if (!reminder)
        return false;
    // The lambda changes the copy the store returned; nothing is written until save().
    change(*reminder);
    return save(*reminder);
}

bool RemindersTaskSource::save(const Reminder &reminder)
{
    QString error;
    if (!m_store.saveReminder(reminder, &error)) {
        // An empty store error still leaves a non-empty message, so lastError always shows the
        // failure.
        setLastError(error.isEmpty() ? QStringLiteral("the reminder could not be saved") : error);
        return false;
    }
    setLastError(QString());
    return true;
}

void RemindersTaskSource::logProgress(const TaskProgress &progress, const TaskRef &ref, Done done)
{
    const bool ok = edit(ref, [&](Reminder &r) {
        r.notes = ProgressNote::merged(r.notes.isEmpty() ? std::nullopt : std::optional<QString>(r.notes), progress);
    });
    if (done)
        done(ok);
}

void RemindersTaskSource::complete(const TaskRef &ref, Done done)
{
    const bool ok = edit(ref, [](Reminder &r) {
        // An already completed reminder keeps its first completion time, but it is still saved and
        // ok reports that save.
        if (!r.completed) {
            r.completed = true;
            r.completedAt = Clock::current().now();
        }
    });
    if (done)
        done(ok);
}

void RemindersTaskSource::setNotes(const QString &text, const TaskRef &ref, Done done)
{
    const bool ok = edit(ref, [&](Reminder &r) {
        const std::optional<QString> notes =
            ProgressNote::replacingUserText(text, r.notes.isEmpty() ? std::nullopt : std::optional<QString>(r.notes));
        // When no notes remain, the reminder's notes become an empty string.
        r.notes = notes.value_or(QString());
    });
    if (done)
        done(ok);
}
