/*
 * Checks SyncMerge's three merges for session records, tasks and day notes. Each takes two lists
 * and returns one merged, sorted list. Most cases also run with the arguments swapped, because
 * each device passes its own list first and all devices must reach the same result. The later
 * tests compare encoded JSON bytes rather than structs, since the uploaded bytes are what must
 * match across devices. The helpers collect ids and shuffle lists with a fixed seed, so any
 * failure can be repeated.
 */
#include "SyncFixtures.h"
#include "core/KivJSON.h"
#include "sync/SyncMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace SyncFixtures;

namespace {

// Collects record ids in list order, so an ordering check can compare one list of ids instead of
// whole records.
QList<QUuid> ids(const QList<SessionRecord> &records)
{
    QList<QUuid> out;
    for (const SessionRecord &r : records)
        out.append(r.id);
    return out;
}

// The list is taken by value, so the caller's list is untouched. A Mersenne Twister seeded from
// the argument gives the same permutation for a seed on every run.
template<typename T>
QList<T> shuffled(QList<T> list, unsigned seed)
{
    std::mt19937 rng(seed);
    std::shuffle(list.begin(), list.end(), rng);
    return list;
}

} // namespace

// An empty side adds nothing: for each of the three kinds, merging with an empty list gives the
// other list back as it was.
TEST(SyncMergeTest, EmptyAndOneSidedListsComeThroughUnchanged)
{
    EXPECT_TRUE(SyncMerge::mergeRecords({}, {}).isEmpty());
    EXPECT_TRUE(SyncMerge::mergeTasks({}, {}).isEmpty());
    EXPECT_TRUE(SyncMerge::mergeDays({}, {}).isEmpty());

    const SessionRecord r = record(1, 0, QStringLiteral("読経"), 5, std::nullopt, QStringLiteral("ev"));
    EXPECT_EQ(SyncMerge::mergeRecords({r}, {}), QList<SessionRecord>{r});
    EXPECT_EQ(SyncMerge::mergeRecords({}, {r}), QList<SessionRecord>{r});
    const LocalTask t = task(1, 0, QStringLiteral("掃除"), 3);
    EXPECT_EQ(SyncMerge::mergeTasks({}, {t}), QList<LocalTask>{t});
    const DayNote d = day(QStringLiteral("2025-03-04"), 1, QStringLiteral("静かに"));
    EXPECT_EQ(SyncMerge::mergeDays({d}, {}), QList<DayNote>{d});
}

// One record id on both sides: which copy survives, with which calendar id.
TEST(SyncMergeTest, RecordRuleTable)
{
    struct Case
    {
        const char *name;
        SessionRecord a, b;
        QString title;                     // the winner's content
        std::optional<int> deletedAt;      // the winner's deletion
        std::optional<QString> calendarID; // the result's calendar event id
    };
    const QString A = QStringLiteral("A"), B = QStringLiteral("B");
    const QString evA = QStringLiteral("evA"), evB = QStringLiteral("evB");
    // By the case names, record's fourth argument is the edit time, the fifth the deletion time
    // and the sixth the calendar event id. A deletion outranks any later edit. Between two
    // deletions the earlier one wins (9 against 4 gives 4). Otherwise the later edit wins, and a
    // winner without a calendar id keeps the loser's: B wins at 20 but keeps evA. Ties fall to a
    // fixed order between the two copies, whichever argument holds them.
    const Case cases[] = {
        {"deleted on one side, edited later on the other: stays deleted", record(1, 0, A, 1, 2), record(1, 0, B, 50), A,
         2, std::nullopt},
        {"the same, the other way round", record(1, 0, A, 50), record(1, 0, B, 1, 2), B, 2, std::nullopt},
        {"deleted on both: the earlier deletion", record(1, 0, A, {}, 9), record(1, 0, B, {}, 4), B, 4, std::nullopt},
        {"equal deletion times: the greater copy", record(1, 0, A, {}, 4), record(1, 0, B, {}, 4), B, 4, std::nullopt},
        {"later edit wins and keeps the earlier calendar id",
         record(1, 0, A, 10, {}, evA),
         record(1, 0, B, 20),
         B,
         {},
         evA},
        {"later edit with its own calendar id keeps it",
         record(1, 0, A, 10, {}, evA),
         record(1, 0, B, 20, {}, evB),
         B,
         {},
         evB},
        {"an edit beats no edit", record(1, 0, A, 3), record(1, 0, B, {}, {}, evB), A, {}, evB},
        {"no edit times, only the second has a calendar id: the second",
         record(1, 0, A),
         record(1, 0, B, {}, {}, evB),
         B,
         {},
         evB},
        {"no edit times, both with calendar ids: the greater copy",
         record(1, 0, A, {}, {}, evA),
         record(1, 0, B, {}, {}, evB),
         B,
         {},
         evB},
        {"no edit times, neither with a calendar id: the greater copy", record(1, 0, A), record(1, 0, B), B, {}, {}},
        {"edited at the same moment, both with calendar ids: the greater copy",
         record(1, 0, B, 6, {}, evA),
         record(1, 0, A, 6, {}, evB),
         A,
         {},
         evB},
    };
    // The swapped run is compared as a whole list, so the calendar id and every other field must
    // match as well.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SessionRecord> out = SyncMerge::mergeRecords({c.a}, {c.b});
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out[0].title, c.title);
        EXPECT_EQ(out[0].deletedAt, maybeAt(c.deletedAt));
        EXPECT_EQ(out[0].calendarEventID, c.calendarID);
        // Every device reaches the same copy, whichever of the two is its own.
        EXPECT_EQ(SyncMerge::mergeRecords({c.b}, {c.a}), out);
    }
}

// Copies of one id within a single list are reduced like copies from two sides. The copy edited at
// 9 wins even though it comes first and the other list is empty.
TEST(SyncMergeTest, DuplicatesInsideOneListMergeByTheSameRule)
{
    const SessionRecord older = record(1, 0, QStringLiteral("古い"), 1);
    const SessionRecord newer = record(1, 0, QStringLiteral("新しい"), 9);
    const QList<SessionRecord> out = SyncMerge::mergeRecords({newer, older}, {});
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].title, QStringLiteral("新しい"));
}

// The base is the copy changed later. On equal change times a deleted copy wins; otherwise the
// second argument wins. A deletion at 5 still loses to an edit at 8. Whatever the base, the
// result's change time is the later of the two, as the last check in the loop shows.
TEST(SyncMergeTest, TaskRuleTable)
{
    struct Case
    {
        const char *name;
        LocalTask a, b;
        QString title; // the base's content
        std::optional<int> deletedAt;
    };
    const QString A = QStringLiteral("A"), B = QStringLiteral("B");
    const Case cases[] = {
        {"later change is the base", task(1, 0, A, 9), task(1, 0, B, 5), A, {}},
        {"later change on the second side", task(1, 0, A, 5), task(1, 0, B, 9), B, {}},
        {"same change time, neither deleted: the second", task(1, 0, A, 5), task(1, 0, B, 5), B, {}},
        {"same change time, the first deleted: the first", task(1, 0, A, 5, 5), task(1, 0, B, 5), A, 5},
        {"an older deletion loses to a later edit", task(1, 0, A, 5, 5), task(1, 0, B, 8), B, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<LocalTask> out = SyncMerge::mergeTasks({c.a}, {c.b});
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out[0].title, c.title);
        EXPECT_EQ(out[0].deletedAt, maybeAt(c.deletedAt));
        EXPECT_EQ(out[0].updatedAt, std::max(c.a.updatedAt, c.b.updatedAt));
    }
}

// Done days do not follow the base; the result holds every day from both copies, sorted and
// without repeats. Copy one, changed at 9, has one day and copy two, changed at 1, has two; both
// argument orders give both days in order.
TEST(SyncMergeTest, DoneDaysAreTheSortedUnionWhicheverSideIsTheBase)
{
    LocalTask one = task(1, 0, QStringLiteral("行持"), 9);
    one.doneDays = {QStringLiteral("2024-01-02")};
    LocalTask two = task(1, 0, QStringLiteral("行持"), 1);
    two.doneDays = {QStringLiteral("2024-01-02"), QStringLiteral("2024-01-01")};
    const QStringList expected{QStringLiteral("2024-01-01"), QStringLiteral("2024-01-02")};
    EXPECT_EQ(SyncMerge::mergeTasks({one}, {two})[0].doneDays, expected);
    EXPECT_EQ(SyncMerge::mergeTasks({two}, {one})[0].doneDays, expected);
    // The same unsorted list on both sides comes out sorted, each day once.
    two.doneDays.append(QStringLiteral("2024-01-01"));
    // Both sides now hold the same unsorted list with one day twice, so the union adds nothing and
    // the merge itself must sort and drop the repeat.
    one.doneDays = two.doneDays;
    EXPECT_EQ(SyncMerge::mergeTasks({one}, {two})[0].doneDays, expected);
}

// Order and its time travel together from whichever copy was reordered later, apart from the
// choice of base. The copy changed at 20 stays the base for the title. The other copy's reorder at
// 15 is later than the base's at 3, so the result takes order 1 and time 15 in both argument
// orders.
TEST(SyncMergeTest, ALaterReorderTravelsWithItsOrderEvenFromTheOlderCopy)
{
    LocalTask newer = task(1, 0, QStringLiteral("新"), 20);
    newer.order = 4;
    newer.orderedAt = at(3);
    LocalTask older = task(1, 0, QStringLiteral("旧"), 10);
    older.order = 1;
    older.orderedAt = at(15);
    for (bool newerFirst : {true, false}) {
        const LocalTask out =
            newerFirst ? SyncMerge::mergeTasks({newer}, {older})[0] : SyncMerge::mergeTasks({older}, {newer})[0];
        EXPECT_EQ(out.title, QStringLiteral("新"));
        EXPECT_EQ(out.order, 1.0);
        EXPECT_EQ(out.orderedAt, at(15));
    }
    // A later reorder that cleared the order clears it in the result too.
    older.order.reset();
    EXPECT_FALSE(SyncMerge::mergeTasks({newer}, {older})[0].order.has_value());
    // An earlier reorder does not travel.
    older.order = 1;
    older.orderedAt = at(1);
    EXPECT_EQ(SyncMerge::mergeTasks({newer}, {older})[0].order, 4.0);
}

// The note changed at 5 is the base, and each of its empty parts is filled from the note changed
// at 1: intention, reflection, plans, guide and swept time. The change time stays 5.
TEST(SyncMergeTest, DayRuleFillsTheNewerNotesGapsFromTheOlder)
{
    const DayPlan p1 = plan(1, QStringLiteral("写経")), p2 = plan(2, QStringLiteral("作務")),
                  p3 = plan(3, QStringLiteral("坐禅"));
    const QString key = QStringLiteral("2025-03-04");

    DayNote older = day(key, 1, QStringLiteral("朝の一行"), {p1, p2});
    older.reflection = QStringLiteral("夜の一行");
    older.guide = QStringLiteral("整える");
    older.sweptAt = at(0);
    DayNote newer = day(key, 5);
    // The guide is cleared on purpose, to show that an empty guide is filled too.
    newer.guide = QString();

    DayNote out = SyncMerge::mergeDays({newer}, {older})[0];
    EXPECT_EQ(out.updatedAt, at(5));
    EXPECT_EQ(out.intention, QStringLiteral("朝の一行"));
    EXPECT_EQ(out.reflection, QStringLiteral("夜の一行"));
    EXPECT_EQ(out.plans, (QList<DayPlan>{p1, p2}));
    EXPECT_EQ(out.guide, QStringLiteral("整える"));
    EXPECT_EQ(out.sweptAt, at(0));

    // The newer note's own content, however short, is never mixed.
    newer.intention = QStringLiteral(" ");
    newer.plans = {p3};
    out = SyncMerge::mergeDays({older}, {newer})[0];
    EXPECT_EQ(out.intention, QStringLiteral(" "));
    EXPECT_EQ(out.plans, QList<DayPlan>{p3});
}

// A day's plans travel as one list with those that did not read: the older
// note's unread plans come along with its plans into a newer note without
// any, and never join a newer note that holds plans of its own.
TEST(SyncMergeTest, PlansThatDidNotReadTravelWithTheirList)
{
    const QString key = QStringLiteral("2025-03-04");
    // Each UnreadRecord pairs raw text that did not decode with its error. The two differ only in
    // the raw text, so the equality checks show which list came through.
    const UnreadRecord odd{R"({"title": "odd"})", KivJSON::DecodeError{QStringLiteral("「{0}」がありません"), {"id"}}};
    const UnreadRecord other{"7", KivJSON::DecodeError{QStringLiteral("「{0}」がありません"), {"id"}}};
    DayNote older = day(key, 1, QString(), {plan(1, QStringLiteral("写経"))});
    older.unreadPlans = {odd};

    DayNote newer = day(key, 5, QStringLiteral("朝"));
    // The newer note has an intention but neither plans nor unread plans, so it takes both lists
    // from the older note.
    DayNote out = SyncMerge::mergeDays({newer}, {older})[0];
    EXPECT_EQ(out.plans, older.plans);
    EXPECT_EQ(out.unreadPlans, QList<UnreadRecord>{odd});

    // An unread plan of its own counts as the newer note having plans. The older note's readable
    // plan is therefore not taken, and the result has no readable plans.
    newer.unreadPlans = {other};
    out = SyncMerge::mergeDays({older}, {newer})[0];
    EXPECT_TRUE(out.plans.isEmpty());
    EXPECT_EQ(out.unreadPlans, QList<UnreadRecord>{other});
}

// Two devices that changed a day's note at the same moment must end with the
// same note, whichever copy each holds as its own.
TEST(SyncMergeTest, DayNotesChangedAtTheSameMomentConverge)
{
    const QString key = QStringLiteral("2025-03-04");
    DayNote withReflection = day(key, 3, QString(), {plan(1, QStringLiteral("写経"))});
    withReflection.reflection = QStringLiteral("夜");
    struct Case
    {
        const char *name;
        DayNote a, b;
    };
    // Every case uses change time 3, so neither side wins on time. Comparing encoded JSON checks
    // the bytes a device would upload.
    const Case cases[] = {
        {"different intentions", day(key, 3, QStringLiteral("一")), day(key, 3, QStringLiteral("二"))},
        {"one fills the other's gaps", day(key, 3, QStringLiteral("朝")), withReflection},
        {"different plans", day(key, 3, QString(), {plan(1, QStringLiteral("写経"))}),
         day(key, 3, QString(), {plan(2, QStringLiteral("作務"))})},
        {"alike", day(key, 3, QStringLiteral("同")), day(key, 3, QStringLiteral("同"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<DayNote> onA = SyncMerge::mergeDays({c.a}, {c.b});
        const QList<DayNote> onB = SyncMerge::mergeDays({c.b}, {c.a});
        EXPECT_EQ(KivJSON::encodeList(onA), KivJSON::encodeList(onB));
        // A device that merged once and one that takes in its upload agree too.
        EXPECT_EQ(SyncMerge::mergeDays({c.b}, onA), onA);
        EXPECT_EQ(SyncMerge::mergeDays(onA, {c.a}), onA);
    }
}

TEST(SyncMergeTest, ResultsAreSortedWithTiesBrokenOnIdentity)
{
    // Records by start, equal starts by id.
    const QList<SessionRecord> out =
        SyncMerge::mergeRecords({record(3, 10), record(2, 0)}, {record(1, 10), record(4, 5)});
    // The starts are 10, 0, 10 and 5, giving 2 then 4; the tie at 10 between ids 1 and 3 falls to
    // id order.
    EXPECT_EQ(ids(out), (QList<QUuid>{uid(2), uid(4), uid(1), uid(3)}));

    // Tasks by creation, equal creation by id.
    const QList<LocalTask> tasks = SyncMerge::mergeTasks(
        {task(9, 5, QStringLiteral("x"), 5)}, {task(7, 5, QStringLiteral("y"), 5), task(8, 1, QStringLiteral("z"), 1)});
    // The creation times are 5, 5 and 1: task 8 comes first, and 7 precedes 9 on the tie.
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[0].id, uid(8));
    EXPECT_EQ(tasks[1].id, uid(7));
    EXPECT_EQ(tasks[2].id, uid(9));

    // Day notes by key.
    const QList<DayNote> days =
        SyncMerge::mergeDays({day(QStringLiteral("2025-03-05"), 0)},
                             {day(QStringLiteral("2024-12-31"), 0), day(QStringLiteral("2025-01-01"), 0)});
    EXPECT_EQ(days[0].day, QStringLiteral("2024-12-31"));
    EXPECT_EQ(days[1].day, QStringLiteral("2025-01-01"));
    EXPECT_EQ(days[2].day, QStringLiteral("2025-03-05"));
}

// Devices hold the same elements in different stored orders; the merged
// lists, and so the uploaded bytes, must come out the same on each.
TEST(SyncMergeTest, SameElementsInAnyOrderGiveIdenticalBytes)
{
    QList<SessionRecord> a, b;
    QList<LocalTask> ta, tb;
    QList<DayNote> da, db;
    // Starts cycle through 0 to 3 and creation times through 0 to 2, so about 15 to 20 elements
    // share each value and only the id tie-break orders them. Days are taken only for the first 28
    // values, whose keys are all distinct (28 gives 01), so the days are ordered, never merged.
    for (uint i = 1; i <= 60; ++i) {
        // Many equal start and creation times, so the tie-break decides.
        SessionRecord r = record(i, int(i % 4), QStringLiteral("r%1").arg(i), int(i % 3));
        LocalTask t = task(i, int(i % 3), QStringLiteral("t%1").arg(i), int(i % 5));
        DayNote d = day(QStringLiteral("2025-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), int(i));
        (i % 2 ? a : b).append(r);
        (i % 3 ? ta : tb).append(t);
        if (i <= 28)
            (i % 2 ? da : db).append(d);
    }
    // Merges each list against an empty one and encodes all three results into one JSON document,
    // so one comparison covers all three orders.
    auto bytes = [](const QList<SessionRecord> &r, const QList<LocalTask> &t, const QList<DayNote> &d) {
        QJsonObject o{{QStringLiteral("r"), KivJSON::encodeList(SyncMerge::mergeRecords(r, {}))},
                      {QStringLiteral("t"), KivJSON::encodeList(SyncMerge::mergeTasks(t, {}))},
                      {QStringLiteral("d"), KivJSON::encodeList(SyncMerge::mergeDays(d, {}))}};
        return KivJSON::encode(o);
    };
    // The reference joins the halves as a then b; each seed below joins them the other way and
    // shuffles, and must give the same bytes.
    const QByteArray reference = bytes(a + b, ta + tb, da + db);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(bytes(shuffled(b + a, seed), shuffled(tb + ta, seed), shuffled(db + da, seed)), reference);
        // Split between the two arguments the other way round, too.
        const QByteArray swapped = KivJSON::encode(QJsonObject{
            {QStringLiteral("r"), KivJSON::encodeList(SyncMerge::mergeRecords(shuffled(b, seed), shuffled(a, seed)))},
            {QStringLiteral("t"), KivJSON::encodeList(SyncMerge::mergeTasks(shuffled(tb, seed), shuffled(ta, seed)))},
            {QStringLiteral("d"), KivJSON::encodeList(SyncMerge::mergeDays(shuffled(db, seed), shuffled(da, seed)))}});
        EXPECT_EQ(swapped, reference);
    }
}
