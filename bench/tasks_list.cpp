// The task list of a heavy user: 2,000 open tasks and 5,000 closed ones.
#include <QApplication>
// Opening builds and lays out the screen; after one task changes, the list
// reloads with every other row kept.
#include "model/ModelRig.h"
#include "model/TaskListModel.h"
#include "sources/TaskHub.h"
#include "stores/LocalTaskStore.h"
#include "views/tasks/TodoListView.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Tasks with an index below kOpen stay open; every task from kOpen on is closed.
constexpr int kOpen = 2000;
constexpr int kClosed = 5000;

struct Heavy
{
    ModelRigs::Rig rig;
    AppModel *model = nullptr;
    Heavy()
    {
        QList<LocalTask> tasks;
        const QDateTime now = rig.clock.now();
        for (int i = 0; i < kOpen + kClosed; ++i) {
            // Every fifth task gets a due date, from 10 days before now to 29 after: i = 0 is due
            // in -10 days, i = 45 in 5 - 10 = -5.
            LocalTask t =
                LocalTask::create(QStringLiteral("作務 %1").arg(i),
                                  i % 5 == 0 ? std::optional<QDateTime>(now.addDays(i % 40 - 10)) : std::nullopt);
            if (i >= kOpen) {
                // Closed tasks alternate, each an hour further back: i = 2001 was completed an
                // hour ago, i = 2002 abandoned two hours ago.
                if (i % 2)
                    t.completedAt = now.addSecs(-3600 * (i - kOpen));
                else
                    t.abandonedAt = now.addSecs(-3600 * (i - kOpen));
            }
            tasks << t;
        }
        // The tasks are in place before build(), and the hub is reloaded so its items list them.
        rig.local.setAllTasks(tasks);
        model = &rig.build();
        rig.collaborators->taskHub().reload();
    }
};

Heavy &heavy()
{
    // Built once on first use and shared by both benchmarks.
    static Heavy h;
    return h;
}

void FirstShow(benchmark::State &state)
{
    Heavy &h = heavy();
    ViewContext context;
    for (auto _ : state) {
        auto list = std::make_unique<TodoListView>(context, h.model->taskList());
        list->resize(520, 700);
        list->show();
        // Showing and laying out run inside the clock; the teardown is paused.
        QCoreApplication::processEvents();
        state.PauseTiming();
        list.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReloadAfterOneChange(benchmark::State &state)
{
    Heavy &h = heavy();
    ViewContext context;
    // Shown once outside the loop, so each iteration times only a reload of an existing list.
    TodoListView list(context, h.model->taskList());
    list.resize(520, 700);
    list.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Task 1000 gets a new name each time, so every reload sees a real change; the rename
        // itself is untimed.
        const TaskRef ref = h.rig.collaborators->taskHub().items()[kOpen / 2].ref;
        h.rig.collaborators->taskHub().rename(ref, QStringLiteral("改名 %1").arg(++n));
        state.ResumeTiming();
        list.reload();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ReloadAfterOneChange)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

#include "QtWidgetsBenchmarkMain.h"
