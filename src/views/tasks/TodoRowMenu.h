#pragma once

class QMenu;
class QWidget;
class TodoRow;

// The menus of a task row, built from one set of entries: the context menu,
// and the action panel's "ほかに" menu, which repeats the entries that take
// a local task out of the list (to the practices, set aside, deleted).
// Every entry hands its work to the row.
class TodoRowMenu
{
public:
    // The context menu; a child of the row, which the caller owns.
    static QMenu *context(TodoRow *row);
    // The "ほかに" menu of a local task; a child of parent.
    static QMenu *more(TodoRow *row, QWidget *parent);

private:
    static void addLeaving(QMenu *menu, TodoRow *row);
};
