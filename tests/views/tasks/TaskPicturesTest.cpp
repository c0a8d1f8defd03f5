// Still pictures of the task rows, the action panel, the placement
// calendar and the closed lines, in Japanese and English, light and dark,
// at text scale 1.0 and 1.6, written to <build>/snapshots/tasks.
#include "views/tasks/TaskRowsFixture.h"

#include "model/TaskListModel.h"
#include "model/TaskPlacement.h"
#include "model/TaskRowModel.h"
#include "sources/LocalTaskSource.h"
#include "views/ink/Popover.h"
#include "views/ink/StillPicture.h"
#include "views/tasks/ClosedRow.h"
#include "views/tasks/PlaceCalendar.h"
#include "views/tasks/TodoListView.h"
#include "model/RunModel.h"

#include <QApplication>
#include <QEnterEvent>

namespace {

const QString kFolder = QStringLiteral(QUILLMERE_BUILD_DIR "/snapshots/tasks");

QList<StillPicture::Setting> settings()
{
    return StillPicture::everySetting();
}

struct TaskPicturesTest : TaskRowsFixture
{
    void save(const QImage &image, const QString &name, const StillPicture::Setting &s)
    {
        // A failed save fails the test, but as a fatal assertion inside a helper it returns only
        // from save, so the loop goes on to the next picture.
        ASSERT_TRUE(StillPicture::save(image, kFolder, name + QLatin1Char('-') + s.tag()));
    }
};

} // namespace

TEST_F(TaskPicturesTest, RowsPanelCalendarAndClosedLines)
{
    rig->addTask(QStringLiteral("御礼状を書く — Write the thank-you letters"));
    const TodoItem overdue = *rig->collaborators->taskHub().add(QStringLiteral("請求書を払う"), at(3, 3, 9));
    const TodoItem fresh = *rig->collaborators->taskHub().add(QStringLiteral("Mend the garden gate before the rain"));
    const TodoItem chosen = *rig->collaborators->taskHub().add(QStringLiteral("本を返す"), at(3, 8, 9));
    rig->plans().placeOnDay(*task(QStringLiteral("本を返す")), at(3, 6, 9));
    model->run().take(chosen);
    const TodoItem finished = rig->addTask(QStringLiteral("床を拭く"));
    rig->collaborators->taskHub().complete(finished.ref);
    rig->collaborators->taskHub().add(QStringLiteral("週報を出す"), at(3, 5, 17));
    const TodoItem dropped = rig->addTask(QStringLiteral("Learn the cello"));
    rig->collaborators->taskHub().setAside(dropped.ref);
    Q_UNUSED(overdue);

    for (const StillPicture::Setting &s : settings()) {
        StillPicture::Applied applied(s);
        // The host is made anew in each pass, so its rows are built under the current setting and
        // not reused from the previous pass.
        host = std::make_unique<RowsHost>(model->taskList(), context(), *rig->hub);
        // Set before rebuild so the pool builds the fresh task's row with the just-added flag; the
        // constructor's own rebuild ran without it.
        host->justAdded = fresh.ref;
        host->rebuild();
        host->resize(520, 400);
        host->show();
        settle();
        TodoRow *hovered = row(QStringLiteral("本を返す"));
        // A synthetic enter event at (4, 4) gives the row its hovered look without moving the real
        // pointer.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(hovered, &enter);
        host->adjustSize();
        // adjustSize may change the width too, so the width is put back to 520 and only the height
        // follows the hovered content.
        host->resize(520, host->sizeHint().height());
        settle();
        save(StillPicture::grab(host.get(), s.devicePixelRatio), QStringLiteral("rows"), s);

        hovered->openActions();
        settle();
        Popover *panel = hovered->actionsPopover();
        // A fatal assertion here ends the whole test, so no later picture is taken if the popover
        // is missing.
        ASSERT_NE(panel, nullptr);
        save(StillPicture::grab(panel, s.devicePixelRatio), QStringLiteral("panel"), s);
        hovered->closeActions();

        QWidget calendarBox;
        auto *layout = new QVBoxLayout(&calendarBox);
        // The margin follows the text scale, for example 14 at scale 1.0 and round(22.4) = 22 at
        // scale 1.6.
        const int pad = int(std::round(14 * Kiv::scale()));
        layout->setContentsMargins(pad, pad, pad, pad);
        // The placement the task's row has.
        TaskRowModel *row = model->taskList().makeRow(&calendarBox);
        // The row model reads the same local task that was placed on a day, so the calendar shows
        // that placement.
        row->set(LocalTaskSource::row(*task(QStringLiteral("本を返す"))), TodoGroup{});
        auto *calendar = new PlaceCalendar(*row->placement());
        layout->addWidget(calendar);
        // The width scales the same way, for example 300 at 1.0 and 480 at 1.6.
        calendarBox.setFixedWidth(int(std::round(300 * Kiv::scale())));
        calendarBox.show();
        calendarBox.adjustSize();
        settle();
        save(StillPicture::grab(&calendarBox, s.devicePixelRatio), QStringLiteral("calendar"), s);

        QWidget closed;
        auto *column = new QVBoxLayout(&closed);
        column->setContentsMargins(0, 0, 0, 0);
        ClosedRow *first = nullptr;
        // Completed lines come before set-aside ones, so the line that gets hovered is a completed
        // task whenever one exists.
        for (const LocalTask &t : rig->local.completed(rig->clock.now()) + rig->local.setAside()) {
            auto *line = new ClosedRow(context(), model->taskList(), t);
            column->addWidget(line);
            if (!first)
                first = line;
        }
        closed.resize(520, 100);
        closed.show();
        settle();
        QEnterEvent enterLine(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(first, &enterLine);
        closed.adjustSize();
        // As with the rows, only the height is taken from adjustSize and the width stays 520.
        closed.resize(520, closed.height());
        settle();
        save(StillPicture::grab(&closed, s.devicePixelRatio), QStringLiteral("closed"), s);
        // The host and its rows are dropped before the whole list is built, so the rows are not in
        // two views at once.
        host.reset();
        settle();

        // The whole screen as a still picture: tasks in every group, the
        // archives expanded.
        ViewContext still = context();
        still.snapshot = true;
        TodoListView list(still, model->taskList());
        list.resize(520, 760);
        list.show();
        settle();
        list.reload();
        // The second settle lets work queued by reload finish before the grab.
        settle();
        save(StillPicture::grab(&list, s.devicePixelRatio), QStringLiteral("list"), s);
    }
}
