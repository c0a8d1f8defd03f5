#include "model/TodoGroups.h"

#include <gtest/gtest.h>

namespace {

// Tasks default to the local source, and the id doubles as the title so results read as letters.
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

// A missing order gives an empty list, which matches the cases expecting no change.
QStringList ids(const std::optional<QList<TaskRef>> &order)
{
    QStringList out;
    if (order)
        for (const TaskRef &r : *order)
            out << r.id;
    return out;
}

} // namespace

TEST(TodoGroups, FixedOrderOfGroupsWithTheHubsOrderInside)
{
    const QDateTime now(QDate(2025, 3, 5), QTime(18, 0));
    const auto item = [](const char *title, std::optional<QDateTime> due) {
        TodoItem i;
        i.ref = {"local", QString::fromUtf8(title), std::nullopt};
        i.title = QString::fromUtf8(title);
        i.due = due;
        return i;
    };
    // With now at 18:00, a task due at 09:00 is still today's (rank 1), one due at 23:59 the day
    // before is past due (rank 0), the next day's task is later, and the two undated tasks stay in
    // input order.
    const QList<TodoItem> items = {item("b undated", std::nullopt), item("later", QDateTime(QDate(2025, 3, 6), {})),
                                   item("a undated", std::nullopt), item("this morning", now.addSecs(-9 * 3600)),
                                   item("last night", QDateTime(QDate(2025, 3, 4), QTime(23, 59)))};
    const QList<TodoGroup> groups = TodoGroups::of(items, now);
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].rank, 0);
    EXPECT_EQ(groups[0].items.first().title, "last night");
    EXPECT_EQ(groups[1].items.first().title, "this morning") << "an hour passed today is still today";
    EXPECT_EQ(groups[2].items.first().title, "later");
    EXPECT_EQ(groups[3].items.size(), 2);
    EXPECT_EQ(groups[3].items[0].title, "b undated") << "the hub's order, never re-sorted";
    EXPECT_TRUE(TodoGroups::of({}, now).isEmpty());

    TodoItem local = item("x", std::nullopt);
    local.ref.id = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // The first argument is the group rank: only the undated group, rank 3, allows reordering.
    EXPECT_TRUE(TodoGroups::canReorder(3, local));
    EXPECT_FALSE(TodoGroups::canReorder(2, local)) << "dated groups never";
    local.ref.source = QStringLiteral("reminders");
    EXPECT_FALSE(TodoGroups::canReorder(3, local));
    // The same rule turns down a local undated task whose id is the plain text "not a uuid".
    EXPECT_FALSE(TodoGroups::canReorder(3, item("not a uuid", std::nullopt)));

    // The first field is the smaller of the count and the page size, and the second is what is
    // left: 50 with pages of 20 gives 20 and 30.
    EXPECT_EQ(ArchivePage::of(50, 20), (ArchivePage{20, 30}));
    EXPECT_EQ(ArchivePage::of(50, 60), (ArchivePage{50, 0}));
    EXPECT_EQ(ArchivePage::of(3, 20), (ArchivePage{3, 0}));
}

TEST(TodoGroups, TheDraggedTaskTakesTheTargetsPlace)
{
    struct Case
    {
        QString dragged, onto;
        QStringList expected; // empty: nothing changes
    };
    const Case cases[] = {
        {QStringLiteral("A"), QStringLiteral("C"), {"B", "C", "A", "D"}},
        {QStringLiteral("D"), QStringLiteral("B"), {"A", "D", "B", "C"}},
        {QStringLiteral("A"), QStringLiteral("D"), {"B", "C", "D", "A"}},
        {QStringLiteral("B"), QStringLiteral("B"), {}},
        {QStringLiteral("X"), QStringLiteral("B"), {}}, // a row of another list
        {QStringLiteral("B"), QStringLiteral("X"), {}},
    };
    const QList<TodoItem> items = abcd();
    for (const Case &c : cases) {
        // The dragged task takes the target's index in the original list. A, at 0, dropped onto C,
        // at 2, lands at 2: B C A D.
        const auto order = TodoGroups::moved(items, item(c.dragged).ref, item(c.onto).ref);
        EXPECT_EQ(ids(order), c.expected) << c.dragged.toStdString() << " onto " << c.onto.toStdString();
        if (order) {
            EXPECT_EQ(order->size(), items.size());
        }
    }
    // An empty list holds neither task, so there is no order.
    EXPECT_FALSE(TodoGroups::moved({}, item(QStringLiteral("A")).ref, item(QStringLiteral("A")).ref));
}

// Two tasks of different sources may share an id: the drag names the whole
// reference, so the task that was dragged is the one that moves.
TEST(TodoGroups, TasksSharingAnIdAreToldApartBySource)
{
    const QList<TodoItem> items{item(QStringLiteral("7"), QStringLiteral("local")), item(QStringLiteral("B")),
                                item(QStringLiteral("7"), QStringLiteral("reminders"))};
    // The reminders task 7, dragged onto the local task 7 at index 0, takes index 0, and the
    // others shift down by one.
    const auto order = TodoGroups::moved(items, items[2].ref, items[0].ref);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->at(0), items[2].ref);
    EXPECT_EQ(order->at(1), items[0].ref);
    EXPECT_EQ(order->at(2), items[1].ref);
}
