#pragma once

#include "core/TaskSource.h"
#include "model/TodoGroups.h"

#include <QList>
#include <QtGlobal>
#include <optional>

// One task as the list shows it: open, or closed from its own row and
// still standing where it stood, marked done.
struct ShownTask
{
    TodoItem item;
    bool done = false;
    bool operator==(const ShownTask &) const = default;
};

// A date group as the list shows it (see TodoGroup).
struct ShownGroup
{
    int rank = 3;
    QList<ShownTask> tasks;
    bool operator==(const ShownGroup &) const = default;
};

// The rows of the task list that the user closed and that stand where they
// stood, marked done, until the user has left them. A closed row that went
// at once would let the row below slide into its place under the pointer
// or the keyboard, and the second press of a double click, a third click
// or a second Space would close that task too. So a closed row stands for
// a moment at the least, and then for as long as the pointer is over the
// list or the keyboard is on it; its group stands with it. Nothing else
// of the list moves for it: it only takes back the place it had.
class ClosedInPlace
{
public:
    // The least a closed row stands, in milliseconds.
    static constexpr qint64 kMomentMs = 1000;

    // The open groups with each closed row back in its place: at the index
    // it had in its group (counted with the closed rows standing before
    // it), or last when the group has grown shorter. A task that is open
    // again (brought back) shows as open, once.
    QList<ShownGroup> shown(const QList<TodoGroup> &open) const;

    // Keeps `ref`, closed at `at` (ms), where it stands in `shown` (the
    // list as the user saw it when closing it). False when it is not there.
    bool close(const QList<ShownGroup> &shown, const TaskRef &ref, qint64 at);

    // Lets go of the rows the user has left: their moment is over, the
    // pointer is off the list and the keyboard is not on them. True when
    // any went.
    bool letGo(qint64 now, bool pointerOnList, const std::optional<TaskRef> &focused);
    // How long, in milliseconds from `now`, until the next standing row's
    // moment is over; 0 when no row waits for its moment. A check made
    // before a moment ended (a timer that fired a little early) is made
    // again after this.
    qint64 momentLeft(qint64 now) const;
    // Lets go of every row (the list is out of sight). True when any went.
    bool clear();

    bool isEmpty() const { return m_standing.isEmpty(); }
    bool holds(const TaskRef &ref) const;

private:
    struct Standing
    {
        TodoItem item;
        int rank = 3;
        int index = 0;
        qint64 closedAt = 0;
    };
    QList<Standing> m_standing;
};
