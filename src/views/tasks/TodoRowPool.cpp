#include "views/tasks/TodoRowPool.h"

#include "model/TaskListModel.h"
#include "views/tasks/TodoRow.h"

TodoRowPool::TodoRowPool(const ViewContext &context, TaskListModel &list, QWidget *host, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_list(list)
    , m_host(host)
{
}

TodoRow *TodoRowPool::row(const TodoItem &item, const TodoGroup &group, bool justWritten)
{
    // A new row is made only on a miss; an existing row is reused and just receives set() with the
    // fresh item.
    TodoRow *row = m_rows.value(item.ref);
    if (!row) {
        row = new TodoRow(m_context, m_list, m_host);
        // Signal-to-signal connection: a row's closed is forwarded as the pool's own closed.
        connect(row, &TodoRow::closed, this, &TodoRowPool::closed);
        m_rows.insert(item.ref, row);
    }
    row->set(item, group, justWritten);
    return row;
}

void TodoRowPool::keepOnly(const QSet<TaskRef> &keep)
{
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        TodoRow *row = it.value();
        // A rename pointing at the retired task is cleared in the list model, so it does not
        // outlive its row.
        if (m_list.renaming() == it.key())
            m_list.setRenaming(std::nullopt);
        // Hidden at once so it vanishes from the list now; deleteLater defers the deletion to the
        // event loop.
        row->hide();
        row->deleteLater();
        it = m_rows.erase(it);
    }
}
