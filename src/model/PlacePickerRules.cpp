#include "model/PlacePickerRules.h"

#include "sources/LocalTaskSource.h"
#include "sources/TodoOrder.h"

#include <QHash>
#include <algorithm>

namespace PlacePickerRules {

namespace {

int movedStart(int s, DayLine::Opening gap, std::optional<int> now)
{
    // Without now, or when the start is already at or after it, the start stays.
    if (!now || s >= *now)
        return s;
    const int gapEnd = gap.start + gap.minutes;
    // Rounds now down to the half hour: 887 (14:47) gives 870; with a gap 780+90 the cap is 865
    // and wins over 870, and max(s, …) keeps the cap from falling below the start.
    const int h = *now / 30 * 30;
    return std::min(std::max(h, s), std::max(s, gapEnd - 5));
}

} // namespace

Choice initial(DayLine::Opening gap, std::optional<int> now, bool asDeed)
{
    const int gapEnd = gap.start + gap.minutes;
    int s = gap.start;
    // A deed keeps the gap's start even when it lies before now.
    if (!asDeed && now && gap.start < *now)
        s = movedStart(gap.start, gap, now);
    // Length is the room left after the start, at most 30: start 865 in a gap ending at 870 gives
    // 5.
    return {s, std::min(gapEnd - s, 30)};
}

Choice toPlan(Choice current, DayLine::Opening gap, std::optional<int> now)
{
    const int gapEnd = gap.start + gap.minutes;
    Choice c = current;
    c.start = movedStart(current.start, gap, now);
    // Shrinks to the room left after the moved start but never below 5, even if that reaches past
    // the gap's end.
    c.minutes = std::min(c.minutes, std::max(gapEnd - c.start, 5));
    return c;
}

QList<LocalTask> samu(const QList<LocalTask> &open, const QList<QUuid> &placedIDs, const QDateTime &now)
{
    QList<TodoItem> items;
    QHash<QString, LocalTask> byID;
    for (const LocalTask &t : open) {
        // Tasks are keyed by their row's ref id so the sorted items can be mapped back; a sorted
        // item without a match is dropped.
        const TodoItem item = LocalTaskSource::row(t);
        byID.insert(item.ref.id, t);
        items << item;
    }
    QList<LocalTask> ordered;
    for (const TodoItem &item : TodoOrder::sorted(items, now)) {
        const auto it = byID.constFind(item.ref.id);
        if (it != byID.constEnd())
            ordered << *it;
    }
    if (placedIDs.isEmpty())
        return ordered;
    QList<LocalTask> placed, others;
    for (const LocalTask &t : ordered)
        (placedIDs.contains(t.id) ? placed : others) << t;
    return placed + others;
}

Split split(const QList<LocalTask> &samu, const QList<QUuid> &placedIDs)
{
    Split s;
    for (const LocalTask &t : samu)
        (t.due || placedIDs.contains(t.id) ? s.shown : s.folded) << t;
    // When every task would be folded, nothing is folded and all are shown.
    if (s.shown.isEmpty()) {
        s.shown = samu;
        s.folded.clear();
    }
    return s;
}

} // namespace PlacePickerRules
