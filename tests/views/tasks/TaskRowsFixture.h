/*
 * Shared setup for task-row view tests: TaskRowsFixture builds a headless AppModel from a ModelRig
 * with a fake desktop, and RowsHost lays out the pooled rows of the hub's open tasks group by
 * group. A test adds tasks through the rig and calls show() or builds its own RowsHost. It then
 * calls settle() so queued work runs, finds rows by title and drives them with click, hover and
 * child. TearDown drops the host, runs pending events and only then drops the rig, so no row
 * outlives the model it reads.
 */
#pragma once

#include "model/ModelRig.h"
#include "model/TaskListModel.h"
#include "platform/fakes/FakeDesktop.h"
#include "model/TodoGroups.h"
#include "views/ViewTest.h"
#include "views/tasks/TodoRow.h"
#include "views/tasks/TodoRowPool.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// gtest uses this overload to print QString values in failure messages, as quoted UTF-8.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The rows of the hub's open tasks in one column, rebuilt from a queued
// call after every change of the hub's items, as the task list does.
class RowsHost : public QWidget
{
public:
    RowsHost(TaskListModel &list, const ViewContext &context, TaskHub &hub)
        : m_context(context)
        , m_hub(hub)
        , m_pool(context, list, this)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setSpacing(5);
        resize(560, 600);
        QObject::connect(
            &hub, &TaskHub::itemsChanged, this, [this] { rebuild(); }, Qt::QueuedConnection);
        rebuild();
    }
    void rebuild()
    {
        QSet<TaskRef> keep;
        int index = 0;
        for (const TodoGroup &group : TodoGroups::of(m_hub.items(), Clock::current().now())) {
            for (const TodoItem &item : group.items) {
                TodoRow *row = m_pool.row(item, group, item.ref == justAdded);
                // The running index puts each row, new or reused from the pool, at its place in
                // group order; for example groups [A, B] and [C] give indices 0, 1 and 2.
                m_layout->insertWidget(index++, row);
                row->show();
                keep << item.ref;
            }
        }
        // Rows of tasks that no longer appear in any group are dropped from the pool.
        m_pool.keepOnly(keep);
        // Counts every rebuild, including the one the constructor makes.
        ++rebuilds;
    }
    TodoRowPool &pool() { return m_pool; }
    std::optional<TaskRef> justAdded;
    int rebuilds = 0;

private:
    ViewContext m_context;
    TaskHub &m_hub;
    TodoRowPool m_pool;
    QVBoxLayout *m_layout;
};

// Task rows over a headless model whose clock stands at Wednesday
// 2025-03-05 09:00, and a fake desktop.
struct TaskRowsFixture : ViewTest
{
    std::unique_ptr<ModelRigs::Rig> rig = std::make_unique<ModelRigs::Rig>();
    // Mutable because the const context() stores a non-const pointer to it.
    mutable FakeDesktop desk;
    AppModel *model = nullptr;
    std::unique_ptr<RowsHost> host;

    void SetUp() override
    {
        ViewTest::SetUp();
        model = &rig->build();
    }
    void TearDown() override
    {
        host.reset();
        QCoreApplication::processEvents();
        rig.reset();
        ViewTest::TearDown();
    }
    ViewContext context() const
    {
        ViewContext c;
        c.desktop = &desk;
        return c;
    }
    RowsHost &show()
    {
        host = std::make_unique<RowsHost>(model->taskList(), context(), *rig->hub);
        host->show();
        settle();
        return *host;
    }
    static void settle()
    {
        // Events posted while earlier ones are handled need a later pass; three passes cover
        // chains of work up to that depth.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    TodoRow *row(const QString &title) const
    {
        for (const TodoItem &item : rig->collaborators->taskHub().items())
            if (item.title == title)
                return host->pool().find(item.ref);
        return nullptr;
    }
    std::optional<LocalTask> task(const QString &title) const
    {
        for (const LocalTask &t : rig->local.tasks())
            if (t.title == title)
                return t;
        return std::nullopt;
    }
    QList<QDateTime> placed(const QString &title) const
    {
        // The title must name an existing local task, because the optional is dereferenced
        // unchecked.
        return rig->plans().placedDays(task(title)->id, rig->clock.now());
    }
    // Clicks a button inside a widget (a row or an open popover).
    template<class T = QAbstractButton>
    static T *child(QWidget *in, const QString &name)
    {
        // A null container gives null, and a failure is recorded naming the child that was sought.
        T *w = in ? in->findChild<T *>(name) : nullptr;
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void click(QWidget *in, const QString &name)
    {
        settle();
        auto *button = child(in, name);
        ASSERT_NE(button, nullptr);
        // These fatal assertions return only from click, leaving the calling test running.
        ASSERT_TRUE(button->isVisible()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
    static void hover(QWidget *w)
    {
        // Moves the pointer to 4 pixels from the left edge, halfway down the widget.
        QTest::mouseMove(w, QPoint(4, w->height() / 2));
        settle();
    }
    // Minutes are always zero; for example at(3, 5, 9) is 2025-03-05 09:00, the fixture clock's
    // starting time.
    static QDateTime at(int month, int day, int hour) { return QDateTime(QDate(2025, month, day), QTime(hour, 0)); }
};
