/*
 * Keeps the rows the user closed in the task list standing in place. close records a row's rank
 * and index from the list as it was shown; shown rebuilds the open groups with those rows put
 * back, marked done; letGo, clear and momentLeft decide when they go. m_standing is the only
 * state, and shown is const, so it can be called for every redraw.
 */
#include "model/ClosedInPlace.h"

#include <QSet>
#include <algorithm>

QList<ShownGroup> ClosedInPlace::shown(const QList<TodoGroup> &open) const
{
    // One list per rank from 0 to 3; ranks outside are clamped in, so a rank of 7 lands in group
    // 3.
    QList<ShownTask> byRank[4];
    QSet<TaskRef> openRefs;
    for (const TodoGroup &group : open) {
        for (const TodoItem &item : group.items) {
            byRank[std::clamp(group.rank, 0, 3)].append({item, false});
            // The refs of open tasks: a standing row whose task is open again is skipped, so the
            // task shows once, as open.
            openRefs.insert(item.ref);
        }
    }
    // Put back lowest index first, so that each lands where it stood among
    // the others put back before it.
    QList<Standing> standing = m_standing;
    std::stable_sort(standing.begin(), standing.end(),
                     [](const Standing &a, const Standing &b) { return a.index < b.index; });
    for (const Standing &s : standing) {
        if (openRefs.contains(s.item.ref))
            continue;
        QList<ShownTask> &tasks = byRank[std::clamp(s.rank, 0, 3)];
        // The index is clamped to the group's current size: a row that stood at index 5 of a group
        // now 2 long goes last, at 2.
        tasks.insert(std::clamp<qsizetype>(s.index, 0, tasks.size()), {s.item, true});
    }
    QList<ShownGroup> groups;
    // Empty ranks are left out.
    for (int rank = 0; rank < 4; ++rank)
        if (!byRank[rank].isEmpty())
            groups.append({rank, byRank[rank]});
    return groups;
}

bool ClosedInPlace::close(const QList<ShownGroup> &shown, const TaskRef &ref, qint64 at)
{
    for (const ShownGroup &group : shown) {
        for (qsizetype i = 0; i < group.tasks.size(); ++i) {
            if (group.tasks[i].item.ref != ref)
                continue;
            // A ref closed twice keeps only its latest place and time.
            m_standing.removeIf([&](const Standing &s) { return s.item.ref == ref; });
            // The index counts the standing rows above it, which matches how shown puts rows back.
            m_standing.append({group.tasks[i].item, group.rank, int(i), at});
            return true;
        }
    }
    return false;
}

bool ClosedInPlace::letGo(qint64 now, bool pointerOnList, const std::optional<TaskRef> &focused)
{
    return m_standing.removeIf([&](const Standing &s) {
        // A row goes only when all three hold: the pointer on the list keeps every row, and the
        // focused row stays even after its moment.
        return now - s.closedAt >= kMomentMs && !pointerOnList && !(focused && *focused == s.item.ref);
    }) > 0;
}

qint64 ClosedInPlace::momentLeft(qint64 now) const
{
    qint64 left = 0;
    // Takes the smallest positive remainder; rows whose moment is over add nothing. For rows
    // closed 300 and 1200 ms before now, it gives 700.
    for (const Standing &s : m_standing)
        if (const qint64 rest = s.closedAt + kMomentMs - now; rest > 0 && (left == 0 || rest < left))
            left = rest;
    return left;
}

bool ClosedInPlace::clear()
{
    const bool any = !m_standing.isEmpty();
    m_standing.clear();
    return any;
}

bool ClosedInPlace::holds(const TaskRef &ref) const
{
    return std::any_of(m_standing.begin(), m_standing.end(), [&](const Standing &s) { return s.item.ref == ref; });
}
