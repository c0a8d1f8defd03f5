#include "sync/SyncMerge.h"

#include "core/JsonWriter.h"
#include "core/MergeOrder.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

namespace SyncMerge {

namespace {

constexpr qint64 distantPast = std::numeric_limits<qint64>::min();

qint64 msecs(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

qint64 msecs(const std::optional<QDateTime> &date)
{
    return date ? date->toMSecsSinceEpoch() : distantPast;
}

// Whether a rule gives its first argument for two equal copies. Then a copy
// equal to the one already held changes nothing and is passed over: a copy
// taken back holds tens of thousands of records equal to those on disk.
enum class EqualCopies { keepFirst, merge };

// One pass over a then b into a table keyed by identity (the element met
// earlier is always the rule's first argument), in order of first meeting.
template<typename T, typename KeyFn, typename Rule>
QList<T> fold(const QList<T> &a, const QList<T> &b, KeyFn key, Rule rule, EqualCopies equal)
{
    using Key = std::decay_t<decltype(key(a.first()))>;
    QList<T> out;
    out.reserve(a.size() + b.size());
    QHash<Key, qsizetype> at;
    at.reserve(a.size() + b.size());
    for (const QList<T> *list : {&a, &b}) {
        for (const T &item : *list) {
            const auto k = key(item);
            const auto it = at.constFind(k);
            if (it == at.cend()) {
                at.insert(k, out.size());
                out.append(item);
            } else if (equal == EqualCopies::merge || !(out.at(*it) == item)) {
                out[*it] = rule(out.at(*it), item);
            }
        }
    }
    return out;
}

// Sorts on a key computed once per element; keys must be unique so that the
// order is total and independent of the input order.
template<typename T, typename SortKeyFn>
QList<T> sortedBy(QList<T> items, SortKeyFn sortKey)
{
    using SortKey = std::decay_t<decltype(sortKey(items.first()))>;
    std::vector<SortKey> keys;
    keys.reserve(size_t(items.size()));
    for (const T &item : items)
        keys.push_back(sortKey(item));
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) { return keys[size_t(x)] < keys[size_t(y)]; });
    QList<T> out;
    out.reserve(items.size());
    for (qsizetype i : order)
        out.append(std::move(items[i]));
    return out;
}

SessionRecord pick(const SessionRecord &a, const SessionRecord &b)
{
    // A deletion wins; of two, the earlier; of live copies the later edit,
    // and of equal edits the one with a calendar event id.
    const auto stamp = [](const SessionRecord &r) {
        return r.deletedAt ? std::tuple(1, -msecs(*r.deletedAt), false)
                           : std::tuple(0, msecs(r.editedAt), r.calendarEventID.has_value());
    };
    const bool aWins = MergeOrder::firstPrevails(a, b, stamp);
    SessionRecord winner = aWins ? a : b;
    const SessionRecord &loser = aWins ? b : a;
    // A live copy without a calendar event keeps the other live copy's.
    if (!winner.deletedAt && !loser.deletedAt && !winner.calendarEventID)
        winner.calendarEventID = loser.calendarEventID;
    return winner;
}

LocalTask combine(const LocalTask &a, const LocalTask &b)
{
    // The later change is the base; of equal changes a deleted copy. The
    // done days and the order are joined apart from the base.
    const bool baseIsA = MergeOrder::firstPrevails(
        a, b, [](const LocalTask &t) { return std::pair(msecs(t.updatedAt), t.deletedAt.has_value()); },
        [](LocalTask t) {
            t.doneDays.clear();
            t.order.reset();
            t.orderedAt.reset();
            return MergeOrder::canonicalText(t);
        });
    const LocalTask &base = baseIsA ? a : b;
    const LocalTask &other = baseIsA ? b : a;
    LocalTask out = base;
    // Equal lists (the common case) need no joining, only the same sorted,
    // duplicate-free form as any other union.
    QStringList days = a.doneDays == b.doneDays ? a.doneDays : a.doneDays + b.doneDays;
    const auto notAscending = [](const QString &x, const QString &y) { return !(x < y); };
    if (std::adjacent_find(days.cbegin(), days.cend(), notAscending) != days.cend()) {
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
    }
    out.doneDays = days;
    // The later order; of two set at the same moment the greater (an absent
    // order counting least).
    const auto ordered = [](const LocalTask &t) {
        return std::tuple(msecs(t.orderedAt), t.order.has_value(), t.order.value_or(0.0));
    };
    if (ordered(base) < ordered(other)) {
        out.order = other.order;
        out.orderedAt = other.orderedAt;
    }
    return out;
}

// What a day's note is compared by when two were changed at the same moment:
// field by field in the order of their keys, an empty field (which the rule
// fills from the other note) before any that is not, so that filling a gap
// never lowers a note below the one it was filled from.
QByteArray dayContent(const DayNote &n)
{
    QByteArray out;
    const auto field = [&out](bool filled, const QByteArray &text) {
        out.append(filled ? '1' : '0').append(text).append('\0');
    };
    const auto text = [](const auto &value) {
        QByteArray t;
        JsonWriter w(t);
        w.value(QJsonValue(value), 0);
        return t;
    };
    field(true, n.day.toUtf8());
    field(n.deletedAt.has_value(), n.deletedAt ? KivJSON::dateString(*n.deletedAt).toLatin1() : QByteArray());
    field(n.guide && !n.guide->isEmpty(), n.guide ? text(*n.guide) : QByteArray());
    field(!n.intention.isEmpty(), text(n.intention));
    DayNote plansOnly;
    plansOnly.plans = n.plans;
    plansOnly.unreadPlans = n.unreadPlans;
    field(!n.plans.isEmpty() || !n.unreadPlans.isEmpty(), MergeOrder::canonicalText(plansOnly));
    field(!n.reflection.isEmpty(), text(n.reflection));
    field(n.sweptAt.has_value(), n.sweptAt ? KivJSON::dateString(*n.sweptAt).toLatin1() : QByteArray());
    return out;
}

DayNote combine(const DayNote &a, const DayNote &b)
{
    const bool baseIsA = MergeOrder::firstPrevails(
        a, b, [](const DayNote &n) { return msecs(n.updatedAt); }, &dayContent);
    const DayNote &other = baseIsA ? b : a;
    DayNote out = baseIsA ? a : b;
    // Each gap is filled only with something: an empty guide stays as the
    // base has it (absent or empty), whatever form the other's takes.
    if (out.intention.isEmpty())
        out.intention = other.intention;
    if (out.reflection.isEmpty())
        out.reflection = other.reflection;
    // The plans go as one list, those that did not read with them.
    if (out.plans.isEmpty() && out.unreadPlans.isEmpty()) {
        out.plans = other.plans;
        out.unreadPlans = other.unreadPlans;
    }
    if ((!out.guide || out.guide->isEmpty()) && other.guide && !other.guide->isEmpty())
        out.guide = other.guide;
    if (!out.sweptAt)
        out.sweptAt = other.sweptAt;
    return out;
}

} // namespace

QList<SessionRecord> mergeRecords(const QList<SessionRecord> &a, const QList<SessionRecord> &b)
{
    // Of two equal records every rule ends in a tie, which goes to the first.
    auto merged = fold(
        a, b, [](const SessionRecord &r) { return r.id; },
        [](const SessionRecord &x, const SessionRecord &y) { return pick(x, y); }, EqualCopies::keepFirst);
    return sortedBy(std::move(merged), [](const SessionRecord &r) { return std::pair(msecs(r.start), r.id); });
}

QList<LocalTask> mergeTasks(const QList<LocalTask> &a, const QList<LocalTask> &b)
{
    // Two equal tasks still merge: their done days come out sorted and single.
    auto merged = fold(
        a, b, [](const LocalTask &t) { return t.id; },
        [](const LocalTask &x, const LocalTask &y) { return combine(x, y); }, EqualCopies::merge);
    return sortedBy(std::move(merged), [](const LocalTask &t) { return std::pair(msecs(t.createdAt), t.id); });
}

QList<DayNote> mergeDays(const QList<DayNote> &a, const QList<DayNote> &b)
{
    // Of two equal notes the first is the base and has nothing to fill.
    auto merged = fold(
        a, b, [](const DayNote &n) { return n.day; }, [](const DayNote &x, const DayNote &y) { return combine(x, y); },
        EqualCopies::keepFirst);
    return sortedBy(std::move(merged), [](const DayNote &n) { return n.day; });
}

} // namespace SyncMerge
