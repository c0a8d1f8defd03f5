#pragma once

#include "core/TaskSource.h"
#include "model/TodoGroups.h"
#include "views/ink/ViewContext.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

class TaskListModel;
class TodoRow;
class QWidget;

// The task rows of a list, one per task reference, kept across reloads:
// a row asked for again gets its fresh item and keeps its view state (open
// popovers, a rename under way). Rows whose task left the list are hidden
// and deleted on a later turn of the event loop, so a row whose own action
// removed its task is never deleted inside that action.
class TodoRowPool : public QObject
{
    Q_OBJECT
public:
    // Rows are made as children of `host`, each with its model over `list`.
    TodoRowPool(const ViewContext &context, TaskListModel &list, QWidget *host, QObject *parent = nullptr);

    // The row of the item (made when new), given its fresh state: the task,
    // the open group it stands in, whether it was just added.
    TodoRow *row(const TodoItem &item, const TodoGroup &group, bool justWritten);
    TodoRow *find(const TaskRef &ref) const { return m_rows.value(ref); }
    // Retires every row whose reference is not in `keep`.
    void keepOnly(const QSet<TaskRef> &keep);
    int size() const { return int(m_rows.size()); }

signals:
    // A task was closed from its row (TodoRow::closed).
    void closed(const TodoItem &item);

private:
    ViewContext m_context;
    TaskListModel &m_list;
    QWidget *m_host;
    QHash<TaskRef, TodoRow *> m_rows;
};
