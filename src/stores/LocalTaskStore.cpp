/*
 * Holds the local task list, filled from the store file by the constructor, and serves views and
 * changes on it. The views filter out tasks with a deletion time through live() and then sort
 * stably; completedByDay and latestSetAside first order small index and time pairs, so only the
 * tasks they return are copied. Most single-task changes go through change(), which finds the
 * first task with the id (tombstones included), applies a lambda, optionally stamps updatedAt,
 * emits changed and saves. add, adopt and reorder edit m_tasks themselves and then emit and save.
 * Saving goes through encoding(), which hands the list and the shared EncodedList to encodingOf.
 */
#include "stores/LocalTaskStore.h"

#include "core/DecodedList.h"
#include "core/KivJSON.h"
#include "platform/time/Clock.h"
#include "stores/DayMath.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace {
// Latest first; a missing date counts as the most distant past.
bool laterFirst(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    // A strict ordering: when both dates are missing, each call returns false, so the tasks count
    // as equal and a stable sort keeps their stored order. A present date always comes before a
    // missing one.
    if (!a)
        return false;
    if (!b)
        return true;
    return *a > *b;
}
} // namespace

LocalTaskStore::LocalTaskStore(const QString &folder, QObject *parent)
    : StoreBase(folder, fileName, parent)
{
    load([this](const QByteArray &bytes) {
        // The tasks that were read replace the list; the elements that did not read are returned
        // to load.
        DecodedList<LocalTask> decoded = KivJSON::decodeArrayKeeping<LocalTask>(bytes, &LocalTask::fromJson);
        m_tasks = std::move(decoded.items);
        return decoded.unread;
    });
}

void LocalTaskStore::setAllTasks(const QList<LocalTask> &tasks)
{
    assign(m_tasks, tasks);
}

std::function<QByteArray()> LocalTaskStore::encoding()
{
    return encodingOf(m_tasks, m_encoded);
}

// Views ----------------------------------------------------------------------

QList<LocalTask> LocalTaskStore::live(const std::function<bool(const LocalTask &)> &keep) const
{
    // The tombstone test runs first, so keep never sees a deleted task.
    QList<LocalTask> out;
    for (const LocalTask &t : m_tasks)
        if (!t.deletedAt && keep(t))
            out.append(t);
    return out;
}

QList<LocalTask> LocalTaskStore::tasks() const
{
    return live([](const LocalTask &) { return true; });
}

QList<LocalTask> LocalTaskStore::open() const
{
    // Daily tasks are left out even while not done; daily() lists them.
    return live([](const LocalTask &t) { return !t.completedAt && !t.abandonedAt && !t.isDaily; });
}

QList<LocalTask> LocalTaskStore::daily() const
{
    QList<LocalTask> out = live([](const LocalTask &t) { return t.isDaily && !t.completedAt && !t.abandonedAt; });
    // Oldest createdAt first; tasks with equal times keep their stored order.
    std::stable_sort(out.begin(), out.end(),
                     [](const LocalTask &a, const LocalTask &b) { return a.createdAt < b.createdAt; });
    return out;
}

QList<LocalTask> LocalTaskStore::completed(const QDateTime &day, const QTimeZone &zone) const
{
    // Both sides are compared as calendar dates in the same zone. A task done at 23:30 in the zone
    // belongs to that day even when the instant falls on the next day in UTC.
    const QDate date = DayMath::dateIn(day, zone);
    QList<LocalTask> out =
        live([&](const LocalTask &t) { return t.completedAt && DayMath::dateIn(*t.completedAt, zone) == date; });
    std::stable_sort(out.begin(), out.end(),
                     [](const LocalTask &a, const LocalTask &b) { return laterFirst(a.completedAt, b.completedAt); });
    return out;
}

QList<LocalTask> LocalTaskStore::completedBefore(const QDateTime &day, const QTimeZone &zone) const
{
    const QDate date = DayMath::dateIn(day, zone);
    // Every live completed task whose date in the zone differs from the date of day.
    QList<LocalTask> out =
        live([&](const LocalTask &t) { return t.completedAt && DayMath::dateIn(*t.completedAt, zone) != date; });
    std::stable_sort(out.begin(), out.end(),
                     [](const LocalTask &a, const LocalTask &b) { return laterFirst(a.completedAt, b.completedAt); });
    return out;
}

QList<LocalTask> LocalTaskStore::setAside() const
{
    // Latest abandonedAt first, ties in stored order.
    QList<LocalTask> out = live([](const LocalTask &t) { return t.abandonedAt.has_value(); });
    std::stable_sort(out.begin(), out.end(),
                     [](const LocalTask &a, const LocalTask &b) { return laterFirst(a.abandonedAt, b.abandonedAt); });
    return out;
}

namespace {

// The first `limit` of the entries in the order `before` gives, ties kept in
// stored order, as a stable sort followed by a cut would leave them.
template<typename Entry, typename Before>
void firstInOrder(std::vector<Entry> &entries, qsizetype limit, Before before)
{
    // A negative limit counts as zero. When everything fits, a stable sort gives the answer and
    // nothing is cut.
    const auto limited = size_t(std::max<qsizetype>(limit, 0));
    if (entries.size() <= limited) {
        std::stable_sort(entries.begin(), entries.end(), before);
        return;
    }
    // partial_sort is not stable, so ties are broken by stored index. Example: limit 2 and three
    // entries with equal times at indexes 5, 1 and 3 keep 1 and then 3, as a stable sort followed
    // by a cut would.
    const auto ordered = [&](const Entry &a, const Entry &b) {
        if (before(a, b))
            return true;
        if (before(b, a))
            return false;
        return a.index < b.index;
    };
    std::partial_sort(entries.begin(), entries.begin() + qsizetype(limited), entries.end(), ordered);
    // Only the first limited entries are in order; the rest are dropped.
    entries.resize(limited);
}

} // namespace

LocalTaskStore::DoneByDay LocalTaskStore::completedByDay(const QDateTime &day, qsizetype othersLimit,
                                                         const QTimeZone &zone) const
{
    // A task's position in m_tasks with its completion instant in milliseconds, so the sorts move
    // two numbers instead of whole tasks.
    struct Done
    {
        qsizetype index;
        qint64 at;
    };
    const QDate date = DayMath::dateIn(day, zone);
    std::vector<Done> onDay;
    std::vector<Done> others;
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        const LocalTask &t = m_tasks.at(i);
        if (t.deletedAt || !t.completedAt)
            continue;
        // Leaving the loop here discards the partial lists; the day's list is returned without a
        // limit and the others are cut to othersLimit with mid.
        if (!t.completedAt->isValid()) {
            // Only valid instants are read by their milliseconds; any other
            // list is made as the single views make it.
            return {completed(day, zone), completedBefore(day, zone).mid(0, othersLimit)};
        }
        // One conversion per task gives both its instant and its day.
        const qint64 at = t.completedAt->toMSecsSinceEpoch();
        // The milliseconds give the sort key, and their date in the zone decides the list.
        const bool sameDay = QDateTime::fromMSecsSinceEpoch(at, zone).date() == date;
        (sameDay ? onDay : others).push_back({i, at});
    }
    // Latest first, like laterFirst. Equal instants keep their stored order in both lists; the
    // day's list is never cut.
    const auto later = [](const Done &a, const Done &b) { return a.at > b.at; };
    std::stable_sort(onDay.begin(), onDay.end(), later);
    firstInOrder(others, othersLimit, later);
    DoneByDay out;
    out.onDay.reserve(qsizetype(onDay.size()));
    for (const Done &d : onDay)
        out.onDay.append(m_tasks.at(d.index));
    out.others.reserve(qsizetype(others.size()));
    for (const Done &d : others)
        out.others.append(m_tasks.at(d.index));
    return out;
}

QList<LocalTask> LocalTaskStore::latestSetAside(qsizetype limit) const
{
    struct Aside
    {
        qsizetype index;
        // Points into m_tasks. This holds because the method is const and the list is not touched
        // before the pointers are read.
        const QDateTime *at;
    };
    std::vector<Aside> aside;
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        const LocalTask &t = m_tasks.at(i);
        if (!t.deletedAt && t.abandonedAt)
            aside.push_back({i, &*t.abandonedAt});
    }
    // Same order as setAside(), so the result is its first limit tasks.
    firstInOrder(aside, limit, [](const Aside &a, const Aside &b) { return *a.at > *b.at; });
    QList<LocalTask> out;
    out.reserve(qsizetype(aside.size()));
    for (const Aside &a : aside)
        out.append(m_tasks.at(a.index));
    return out;
}

std::optional<LocalTask> LocalTaskStore::task(const QUuid &id) const
{
    // A tombstone is skipped and the search goes on, unlike indexOf, which returns the first task
    // with the id whatever its state.
    for (const LocalTask &t : m_tasks)
        if (t.id == id && !t.deletedAt)
            return t;
    return std::nullopt;
}

std::optional<QDateTime> LocalTaskStore::lastDoneDay(const LocalTask &task)
{
    std::optional<QDate> latest;
    for (const QString &key : task.doneDays) {
        // Keys that do not parse are skipped; when none parse, the result is empty.
        const auto date = DayMath::parseDayKey(key);
        if (date && (!latest || *date > *latest))
            latest = date;
    }
    if (!latest)
        return std::nullopt;
    // QDate::startOfDay with no zone gives the start of the day in local time.
    return latest->startOfDay();
}

// Mutations ------------------------------------------------------------------

qsizetype LocalTaskStore::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].id == id)
            return i;
    return -1;
}

void LocalTaskStore::change(const QUuid &id, Stamp stamp, const std::function<void(LocalTask &)> &apply)
{
    const qsizetype i = indexOf(id);
    // An unknown id leaves everything untouched: no signal and no save.
    if (i < 0)
        return;
    LocalTask &t = m_tasks[i];
    apply(t);
    // markReviewed and deleteTask pass Stamp::none; deleteTask sets updatedAt to its own time
    // inside the lambda.
    if (stamp == Stamp::now)
        t.updatedAt = Clock::current().now();
    // Listeners are told before the save runs.
    emit changed();
    save();
}

std::optional<LocalTask> LocalTaskStore::add(const QString &title, const std::optional<QDateTime> &due)
{
    const QString trimmed = title.trimmed();
    // A blank title makes nothing and saves nothing.
    if (trimmed.isEmpty())
        return std::nullopt;
    const LocalTask t = LocalTask::create(trimmed, due);
    m_tasks.append(t);
    emit changed();
    save();
    return t;
}

QList<LocalTask> LocalTaskStore::adopt(const QList<TodoItem> &rows, const QDateTime &now)
{
    // Origins of every stored task count, tombstones and done or set-aside tasks included, so a
    // deleted copy is not adopted again.
    QSet<TaskRef> known;
    for (const LocalTask &t : m_tasks)
        if (t.origin)
            known.insert(*t.origin);
    QList<LocalTask> made;
    for (const TodoItem &row : rows) {
        if (known.contains(row.ref))
            continue;
        // A reference twice in one batch is copied once.
        known.insert(row.ref);
        LocalTask t;
        t.id = QUuid::createUuid();
        t.title = row.title;
        t.due = row.due;
        t.notes = row.notes;
        t.estimateMinutes = row.estimateMinutes;
        t.origin = row.ref;
        t.createdAt = now;
        t.updatedAt = now;
        m_tasks.append(t);
        made.append(t);
    }
    // A batch that made nothing neither signals nor saves.
    if (!made.isEmpty()) {
        emit changed();
        save();
    }
    return made;
}

void LocalTaskStore::rename(const QUuid &id, const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    change(id, Stamp::now, [&](LocalTask &t) { t.title = trimmed; });
}

void LocalTaskStore::setDue(const QUuid &id, const std::optional<QDateTime> &due)
{
    change(id, Stamp::now, [&](LocalTask &t) {
        t.due = due;
        // Setting a due date clears isSomeday; clearing the due date leaves isSomeday as it was.
        if (due)
            t.isSomeday = false;
    });
}

void LocalTaskStore::complete(const QUuid &id, const QDateTime &at)
{
    change(id, Stamp::now, [&](LocalTask &t) {
        t.completedAt = at;
        // Clearing the other end state keeps the rule that completedAt and abandonedAt are never
        // both set; setAside does the reverse.
        t.abandonedAt.reset();
    });
}

void LocalTaskStore::setAside(const QUuid &id, const QDateTime &at)
{
    change(id, Stamp::now, [&](LocalTask &t) {
        t.abandonedAt = at;
        t.completedAt.reset();
    });
}

void LocalTaskStore::revive(const QUuid &id)
{
    change(id, Stamp::now, [](LocalTask &t) {
        t.completedAt.reset();
        t.abandonedAt.reset();
    });
}

void LocalTaskStore::markReviewed(const QUuid &id, const QDateTime &at)
{
    change(id, Stamp::none, [&](LocalTask &t) { t.reviewedAt = at; });
}

void LocalTaskStore::deleteTask(const QUuid &id, const QDateTime &at)
{
    change(id, Stamp::none, [&](LocalTask &t) {
        // The tombstone stays in the list with both times set to the given instant, not to the
        // clock.
        t.deletedAt = at;
        t.updatedAt = at;
    });
}

void LocalTaskStore::setNotes(const QUuid &id, const QString &userText)
{
    change(id, Stamp::now, [&](LocalTask &t) { t.notes = ProgressNote::replacingUserText(userText, t.notes); });
}

void LocalTaskStore::appendProgress(const TaskProgress &progress, const QUuid &id)
{
    change(id, Stamp::now, [&](LocalTask &t) { t.notes = ProgressNote::merged(t.notes, progress); });
}

void LocalTaskStore::setDaily(const QUuid &id, bool daily)
{
    change(id, Stamp::now, [&](LocalTask &t) {
        t.isDaily = daily;
        // Turning daily on clears the due date and isSomeday; turning it off restores neither.
        if (daily) {
            t.due.reset();
            t.isSomeday = false;
        }
    });
}

void LocalTaskStore::setOccasional(const QUuid &id, bool occasional)
{
    change(id, Stamp::now, [&](LocalTask &t) {
        t.isOccasional = occasional;
        // Sets isDaily directly without the clearing that setDaily does, so due and isSomeday are
        // kept. Turning occasional off leaves isDaily on.
        if (occasional)
            t.isDaily = true;
    });
}

void LocalTaskStore::markDone(const QUuid &id, const QDateTime &day)
{
    // The key is worked out once, outside the lambda.
    const QString key = ProgressNote::dayString(day);
    change(id, Stamp::now, [&](LocalTask &t) {
        // Present key: removed. Absent key: appended, then the list is sorted as text.
        const qsizetype at = t.doneDays.indexOf(key);
        if (at >= 0) {
            t.doneDays.removeAt(at);
        } else {
            t.doneDays.append(key);
            std::sort(t.doneDays.begin(), t.doneDays.end());
        }
    });
}

void LocalTaskStore::reorder(const QList<QUuid> &ids)
{
    // One clock reading for all tasks moved in this call.
    const QDateTime now = Clock::current().now();
    bool moved = false;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qsizetype at = indexOf(ids[i]);
        if (at < 0)
            continue;
        LocalTask &t = m_tasks[at];
        // A task already at this position keeps its orderedAt. Unknown ids are skipped. When an id
        // appears twice, the later position wins: [a, b, a] gives a the order 2.
        if (t.order && *t.order == double(i))
            continue;
        t.order = double(i);
        t.orderedAt = now;
        moved = true;
    }
    // changed is emitted only when something moved, but the save always runs.
    if (moved)
        emit changed();
    save();
}
