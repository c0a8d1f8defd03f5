#include "views/ViewTest.h"
#include "views/tasks/TaskRowDrag.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

TodoItem item(const QString &id, const QString &source = QStringLiteral("local"))
{
    TodoItem t;
    t.ref = {source, id, std::nullopt};
    t.title = id;
    return t;
}

QList<TodoItem> abcd()
{
    return {item(QStringLiteral("A")), item(QStringLiteral("B")), item(QStringLiteral("C")), item(QStringLiteral("D"))};
}

TEST(TaskRowDrag, ThePayloadCarriesTheWholeReferenceUnderTheProgramsOwnType)
{
    const TaskRef ref{QStringLiteral("reminders"), QStringLiteral("x-1"), QStringLiteral("list-9")};
    std::unique_ptr<QMimeData> data(TaskRowDrag::mimeData(ref));
    EXPECT_TRUE(data->hasFormat(TaskRowDrag::mimeType()));
    EXPECT_FALSE(data->hasText()) << "other programs are offered no text";
    EXPECT_EQ(TaskRowDrag::draggedRef(data.get()), ref);

    QMimeData text;
    text.setText(QStringLiteral("x-1"));
    EXPECT_FALSE(TaskRowDrag::draggedRef(&text));
    QMimeData broken;
    broken.setData(TaskRowDrag::mimeType(), "{\"id\": 3}");
    EXPECT_FALSE(TaskRowDrag::draggedRef(&broken));
    EXPECT_FALSE(TaskRowDrag::draggedRef(nullptr));
}

struct TaskRowDragTest : ViewTest
{
    QWidget row;
    TaskRowDrag *reorderable = new TaskRowDrag(&row);
    QList<QList<TaskRef>> moves;

    void setUpRow(bool enabled)
    {
        row.show();
        const QList<TodoItem> items = abcd();
        reorderable->set(enabled, items[2], items, [this](const QList<TaskRef> &order) { moves << order; });
    }

    // A drag comes over the row and is let go: true when the row took it.
    // (The toolkit delivers the drop only when the row welcomed the drag.)
    bool drop(QMimeData *data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &enter);
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(&row, &event);
        return event.isAccepted();
    }
};

TEST_F(TaskRowDragTest, ARowTakesOnlyTheProgramsOwnDragsThatChangeTheOrder)
{
    setUpRow(true);
    EXPECT_TRUE(row.acceptDrops());

    std::unique_ptr<QMimeData> fromA(TaskRowDrag::mimeData(item(QStringLiteral("A")).ref));
    EXPECT_TRUE(drop(fromA.get()));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].size(), 4);
    EXPECT_EQ(moves[0][2].id, QStringLiteral("A"));

    QMimeData text;
    text.setText(QStringLiteral("A"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "text from another program is not welcomed";
    EXPECT_FALSE(drop(&text)) << "nor taken";
    std::unique_ptr<QMimeData> self(TaskRowDrag::mimeData(item(QStringLiteral("C")).ref));
    EXPECT_FALSE(drop(self.get())) << "a drop onto itself is refused";
    std::unique_ptr<QMimeData> stranger(TaskRowDrag::mimeData(item(QStringLiteral("Z")).ref));
    EXPECT_FALSE(drop(stranger.get())) << "a row of another list is refused";
    EXPECT_EQ(moves.size(), 1);
}

TEST_F(TaskRowDragTest, ADisabledRowIsLeftAsItIs)
{
    setUpRow(false);
    EXPECT_FALSE(row.acceptDrops());
}

} // namespace
