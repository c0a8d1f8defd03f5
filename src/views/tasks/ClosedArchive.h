#pragma once

#include "model/TodoGroups.h"
#include "stores/LocalTask.h"
#include "views/ink/ViewContext.h"

#include <QList>
#include <QString>
#include <QWidget>

class ClosedRow;
class InkButton;
class QVBoxLayout;
class Reveal;
class TaskListModel;

// One archive of closed tasks: a header with its count that folds it, the
// lines of its first `shown` tasks while open, and "show more". Opening,
// closing and paging move its height over 0.2 s (ease-out): the lines stand
// in a Reveal box, laid out at their full height and uncovered as it grows.
// heightChanged() tells the list at every step, so what stands below moves.
class ClosedArchive : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMotionMs = 200;

    ClosedArchive(const ViewContext &context, TaskListModel &list, const QString &title, const QString &hint,
                  const QString &name);

    void setTasks(const QList<LocalTask> &tasks);
    bool isOpen() const { return m_open; }
    bool hasTasks() const { return !m_tasks.isEmpty(); }
    void refresh();

signals:
    // Opened, closed or paged, or a step of that motion.
    void heightChanged();
    // A task brought back from one of its lines (ClosedRow::revived).
    void revived(const LocalTask &task);

private:
    ViewContext m_context;
    TaskListModel &m_list;
    QString m_title;
    QList<LocalTask> m_tasks;
    QList<LocalTask> m_shownTasks;
    bool m_open = false;
    int m_shown = ArchivePage::kStep;
    InkButton *m_header = nullptr;
    Reveal *m_body = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QList<ClosedRow *> m_rows;
    InkButton *m_more = nullptr;
};
