#pragma once

#include "model/TaskRowModel.h"
#include "views/ink/ViewContext.h"

class QMenu;
class QWidget;

// The menus of a task row, built from one set of entries: the context menu,
// and the action panel's "ほかに" menu, which repeats the entries that take
// a local task out of the list (to the practices, set aside, deleted).
// Every entry hands its work to the row's model; an entry that opens one of
// the row's popovers asks the model for it, and an outside task's list is
// opened in the file manager.
class TodoRowMenu
{
public:
    // The context menu of the row; a child of `row`, which the caller owns.
    // `shown`: what the row shows of its task.
    static QMenu *context(const ViewContext &context, TaskRowModel &model, const TaskRowModel::Shown &shown,
                          QWidget *row);
    // The "ほかに" menu of a local task; a child of parent.
    static QMenu *more(TaskRowModel &model, QWidget *parent);

private:
    static void addLeaving(QMenu *menu, TaskRowModel &model);
};
