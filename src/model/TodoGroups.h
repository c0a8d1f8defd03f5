#pragma once

#include "core/TaskSource.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <optional>

// The open tasks in their date groups: past due (0), today (1), coming up
// (2), no date (3), always in that order and only those that hold a task;
// inside a group the hub's order is kept as it is.
struct TodoGroup
{
    int rank = 3;
    QList<TodoItem> items;
    bool operator==(const TodoGroup &) const = default;
};

namespace TodoGroups {
QList<TodoGroup> of(const QList<TodoItem> &items, const QDateTime &now);
// Whether a row of the group can be dragged onto the others: undated local
// tasks with a readable id only.
bool canReorder(int rank, const TodoItem &item);

// The new order of `items` when the task `dragged` is dropped onto the
// task `onto`: the dragged one takes the index the target had (dragged
// down it lands just after the target, dragged up just before it). None
// when nothing is to change: an empty list, a task not in the list (a row
// of another list), or a drop onto itself.
std::optional<QList<TaskRef>> moved(const QList<TodoItem> &items, const TaskRef &dragged, const TaskRef &onto);
// The keyboard's move (Alt+Up, Alt+Down): the task `ref` one place up
// (step -1) or down (step 1), as dragging it onto its neighbour does. None
// at either end of the list or for a task not in it.
std::optional<QList<TaskRef>> stepped(const QList<TodoItem> &items, const TaskRef &ref, int step);
// What a screen reader says after a move: the task's new place, counted
// from 1, among `count` ("Moved to 2 of 5").
QString placeText(int place, int count);
} // namespace TodoGroups

// One page of an archive of closed tasks: how many rows show and how many
// the show-more button still tells of.
struct ArchivePage
{
    int rows = 0;
    int remaining = 0;
    static constexpr int kStep = 20;
    static ArchivePage of(int count, int shown)
    {
        const int rows = std::max(0, std::min(shown, count));
        return {rows, count - rows};
    }
    bool operator==(const ArchivePage &) const = default;
};
