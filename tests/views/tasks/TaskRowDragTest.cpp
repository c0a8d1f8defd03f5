/*
 * Tests TaskRowDrag, which both builds a task row's drag payload and decides whether a row takes a
 * drop. The first test round-trips a TaskRef through mimeData and draggedRef, and checks payloads
 * that must not decode. The fixture adds four undated local tasks A, B, C and D, attaches a
 * TaskRowDrag for C to a bare widget, and sends that widget synthetic drag-enter and drop events.
 * It then reads the hub's order back as a string of titles.
 */
#include "model/ModelRig.h"
#include "model/TaskListModel.h"
#include "model/TaskRowModel.h"
#include "views/ViewTest.h"
#include "views/tasks/TaskRowDrag.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

TEST(TaskRowDrag, ThePayloadCarriesTheWholeReferenceUnderTheProgramsOwnType)
{
    const TaskRef ref{QStringLiteral("reminders"), QStringLiteral("x-1"), QStringLiteral("list-9")};
    std::unique_ptr<QMimeData> data(TaskRowDrag::mimeData(ref));
    EXPECT_TRUE(data->hasFormat(TaskRowDrag::mimeType()));
    // The payload holds only the program's own format, so a text target elsewhere finds nothing to
    // take.
    EXPECT_FALSE(data->hasText()) << "other programs are offered no text";
    EXPECT_EQ(TaskRowDrag::draggedRef(data.get()), ref);

    QMimeData text;
    text.setText(QStringLiteral("x-1"));
    // draggedRef gives nothing for plain text, for JSON in the right format that lacks a whole
    // reference, and for a null pointer.
    EXPECT_FALSE(TaskRowDrag::draggedRef(&text));
    QMimeData broken;
    broken.setData(TaskRowDrag::mimeType(), "{\"id\": 3}");
    EXPECT_FALSE(TaskRowDrag::draggedRef(&broken));
    EXPECT_FALSE(TaskRowDrag::draggedRef(nullptr));
}

// A row of C among the undated local tasks A, B, C and D.
struct TaskRowDragTest : ViewTest
{
    std::unique_ptr<ModelRigs::Rig> rig = std::make_unique<ModelRigs::Rig>();
    std::unique_ptr<TaskRowModel> model;
    QWidget row;
    TaskRowDrag *reorderable = nullptr;

    void TearDown() override
    {
        // Torn down in reverse order: the drag was given *model, and the model was made from the
        // rig's task list, so each goes before the thing it refers to.
        delete reorderable;
        model.reset();
        rig.reset();
        ViewTest::TearDown();
    }
    void setUpRow(bool enabled)
    {
        TaskListModel &list = rig->build().taskList();
        for (const char *title : {"A", "B", "C", "D"})
            rig->addTask(QString::fromLatin1(title));
        model.reset(list.makeRow(nullptr));
        model->set(ref("C"), TodoGroup{3, rig->hub->items()});
        reorderable = new TaskRowDrag(&row, *model);
        reorderable->setEnabled(enabled);
        row.show();
    }
    TodoItem ref(const char *title) const
    {
        for (const TodoItem &i : rig->hub->items())
            if (i.title == QLatin1String(title))
                return i;
        // The failure is not fatal; an empty item is returned so the test goes on and reports
        // every missing title.
        ADD_FAILURE() << title;
        return {};
    }
    QString order() const
    {
        QString out;
        for (const TodoItem &i : rig->hub->items())
            out += i.title;
        return out;
    }

    // A drag comes over the row and is let go: true when the row took it.
    // (The toolkit delivers the drop only when the row welcomed the drag.)
    bool drop(QMimeData *data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &enter);
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        // Cleared first so that isAccepted reports only what the row's drop handler decided.
        event.setAccepted(false);
        QApplication::sendEvent(&row, &event);
        return event.isAccepted();
    }
};

TEST_F(TaskRowDragTest, ARowTakesOnlyTheProgramsOwnDragsThatChangeTheOrder)
{
    setUpRow(true);
    EXPECT_TRUE(row.acceptDrops());

    std::unique_ptr<QMimeData> fromA(TaskRowDrag::mimeData(ref("A").ref));
    EXPECT_TRUE(drop(fromA.get()));
    // A dropped onto C lands just after C: ABCD becomes BCAD.
    EXPECT_EQ(order(), "BCAD");

    QMimeData text;
    text.setText(QStringLiteral("A"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "text from another program is not welcomed";
    EXPECT_FALSE(drop(&text)) << "nor taken";
    std::unique_ptr<QMimeData> self(TaskRowDrag::mimeData(ref("C").ref));
    EXPECT_FALSE(drop(self.get())) << "a drop onto itself is refused";
    std::unique_ptr<QMimeData> stranger(
        TaskRowDrag::mimeData({QStringLiteral("local"), QStringLiteral("Z"), std::nullopt}));
    EXPECT_FALSE(drop(stranger.get())) << "a row of another list is refused";
    // None of the refused drops changed the order left by the first drop.
    EXPECT_EQ(order(), "BCAD");
}

TEST_F(TaskRowDragTest, ADisabledRowIsLeftAsItIs)
{
    setUpRow(false);
    // A disabled TaskRowDrag leaves drops switched off on its widget.
    EXPECT_FALSE(row.acceptDrops());
}

} // namespace
