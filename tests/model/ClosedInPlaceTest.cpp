#include "model/ClosedInPlace.h"

#include <gtest/gtest.h>

namespace {

TodoItem item(const QString &id)
{
    TodoItem t;
    t.ref = {QStringLiteral("local"), id, std::nullopt};
    t.title = id;
    return t;
}

// Open groups, each a rank and the ids of its tasks in order.
QList<TodoGroup> open(const QList<std::pair<int, QStringList>> &groups)
{
    QList<TodoGroup> out;
    for (const auto &[rank, ids] : groups) {
        TodoGroup g{rank, {}};
        for (const QString &id : ids)
            g.items << item(id);
        out << g;
    }
    return out;
}

// What stands, closed rows marked with a "✓": "1: A✓ B | 3: C".
QString seen(const QList<ShownGroup> &groups)
{
    QStringList parts;
    for (const ShownGroup &g : groups) {
        QStringList ids;
        for (const ShownTask &t : g.tasks)
            ids << t.item.ref.id + (t.done ? QStringLiteral("✓") : QString());
        parts << QString::number(g.rank) + QStringLiteral(": ") + ids.join(u' ');
    }
    return parts.join(QStringLiteral(" | "));
}

TaskRef ref(const QString &id)
{
    return item(id).ref;
}

} // namespace

// Each closed row takes back the place it had, whatever the order of the
// closing, and a group emptied by it stands with it.
TEST(ClosedInPlace, ClosedRowsStandWhereTheyStoodWithTheirGroup)
{
    ClosedInPlace closed;
    QList<TodoGroup> now = open({{1, {"T"}}, {3, {"A", "B", "C", "D"}}});
    EXPECT_EQ(seen(closed.shown(now)), "1: T | 3: A B C D");

    // The user closes B, then A, then D, then T, each from the list as it
    // stands; the source drops each from the open tasks.
    for (const char *id : {"B", "A", "D", "T"}) {
        ASSERT_TRUE(closed.close(closed.shown(now), ref(QString::fromLatin1(id)), 0)) << id;
        for (TodoGroup &g : now)
            g.items.removeIf([&](const TodoItem &i) { return i.ref.id == QString::fromLatin1(id); });
        now.removeIf([](const TodoGroup &g) { return g.items.isEmpty(); });
    }
    EXPECT_EQ(seen(closed.shown(now)), "1: T✓ | 3: A✓ B✓ C D✓");
    EXPECT_FALSE(closed.close(closed.shown(now), ref(QStringLiteral("Z")), 0)) << "not in the list";

    // A group that has since grown shorter puts it last; a task brought
    // back shows open.
    EXPECT_EQ(seen(closed.shown(open({{1, {"T"}}}))), "1: T | 3: A✓ B✓ D✓");
}

TEST(ClosedInPlace, ARowGoesOnceItsMomentIsOverAndTheUserHasLeftIt)
{
    const qint64 m = ClosedInPlace::kMomentMs;
    struct Case
    {
        const char *what;
        qint64 at;
        bool pointerOnList;
        std::optional<QString> focused;
        bool goes;
    };
    const Case cases[] = {
        {"within its moment", m - 1, false, std::nullopt, false},
        {"the pointer still on the list", 60 * m, true, std::nullopt, false},
        {"the keyboard still on it", 60 * m, false, QStringLiteral("A"), false},
        {"left by pointer and keyboard", m, false, QStringLiteral("B"), true},
        {"never reached", m, false, std::nullopt, true},
    };
    for (const Case &c : cases) {
        ClosedInPlace closed;
        const QList<TodoGroup> list = open({{3, {"A", "B"}}});
        ASSERT_TRUE(closed.close(closed.shown(list), ref(QStringLiteral("A")), 0));
        const std::optional<TaskRef> focused = c.focused ? std::optional(ref(*c.focused)) : std::nullopt;
        EXPECT_EQ(closed.letGo(c.at, c.pointerOnList, focused), c.goes) << c.what;
        EXPECT_EQ(closed.holds(ref(QStringLiteral("A"))), !c.goes) << c.what;
    }

    ClosedInPlace closed;
    ASSERT_TRUE(closed.close(closed.shown(open({{3, {"A"}}})), ref(QStringLiteral("A")), 0));
    EXPECT_TRUE(closed.clear());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_FALSE(closed.clear());
}

TEST(ClosedInPlace, AFirstCheckBeforeTheMomentEndsWaitsForTheRest)
{
    // A timer set for the moment may fire a little early; the row then
    // still stands, and the list must look again when the moment is over.
    const qint64 m = ClosedInPlace::kMomentMs;
    ClosedInPlace closed;
    const QList<TodoGroup> list = open({{3, {"A", "B"}}});
    ASSERT_TRUE(closed.close(closed.shown(list), ref(QStringLiteral("A")), 0));
    ASSERT_TRUE(closed.close(closed.shown(list), ref(QStringLiteral("B")), 300));
    EXPECT_EQ(closed.momentLeft(0), m);
    EXPECT_FALSE(closed.letGo(m - 40, false, std::nullopt));
    EXPECT_EQ(closed.momentLeft(m - 40), 40) << "the sooner of the two moments";
    EXPECT_TRUE(closed.letGo(m - 40 + closed.momentLeft(m - 40), false, std::nullopt));
    EXPECT_TRUE(closed.holds(ref(QStringLiteral("B"))));
    EXPECT_EQ(closed.momentLeft(m), 300);
    EXPECT_TRUE(closed.letGo(m + 300, false, std::nullopt));
    EXPECT_EQ(closed.momentLeft(m + 300), 0) << "nothing left to wait for";
}
