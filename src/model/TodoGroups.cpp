#include "model/TodoGroups.h"

#include "core/L.h"
#include "sources/LocalTaskSource.h"
#include "sources/TodoOrder.h"

namespace TodoGroups {

QList<TodoGroup> of(const QList<TodoItem> &items, const QDateTime &now)
{
    QList<TodoItem> byRank[4];
    const TodoOrder::DayRanks ranks(now);
    for (const TodoItem &item : items)
        byRank[std::clamp(ranks.rank(item), 0, 3)].append(item);
    QList<TodoGroup> groups;
    for (int rank = 0; rank < 4; ++rank)
        if (!byRank[rank].isEmpty())
            groups.append({rank, byRank[rank]});
    return groups;
}

bool canReorder(int rank, const TodoItem &item)
{
    return rank == 3 && LocalTaskSource::localId(item.ref).has_value();
}

std::optional<QList<TaskRef>> moved(const QList<TodoItem> &items, const TaskRef &dragged, const TaskRef &onto)
{
    if (items.isEmpty())
        return std::nullopt;
    qsizetype from = -1, to = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // If a reference appears twice, its first occurrence is used.
        if (from < 0 && items[i].ref == dragged)
            from = i;
        if (to < 0 && items[i].ref == onto)
            to = i;
    }
    if (from < 0 || to < 0 || from == to)
        return std::nullopt;
    QList<TaskRef> order;
    order.reserve(items.size());
    for (const TodoItem &item : items)
        order.append(item.ref);
    // QList::move takes the item out at from and inserts it at to. For example, A,B,C,D with B
    // dropped onto D gives A,C,D,B, and D dropped onto B gives A,D,B,C.
    order.move(from, to);
    return order;
}

std::optional<QList<TaskRef>> stepped(const QList<TodoItem> &items, const TaskRef &ref, int step)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].ref != ref)
            continue;
        const qsizetype to = i + step;
        // Stepping past either end gives none, for example a step of -1 at index 0.
        if (to < 0 || to >= items.size())
            return std::nullopt;
        return moved(items, ref, items[to].ref);
    }
    return std::nullopt;
}

QString placeText(int place, int count)
{
    return L(QStringLiteral("{1}件中{0}番目へ移しました"), place, count);
}

} // namespace TodoGroups
