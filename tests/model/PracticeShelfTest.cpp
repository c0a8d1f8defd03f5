/*
 * Checks how PracticeShelf sorts daily practices into an every-day group and an occasional group,
 * which move and today mark it offers for each, and how it finds the last-worked time and its
 * tally text from focus rounds and done days. The fixture keeps a LocalTask store in scoped
 * directories. It forces the test language around each test, and its helpers add a daily task to
 * the store and build a session record for a task.
 */
#include "model/PracticeShelf.h"

#include "core/L.h"
#include "stores/LocalTaskStore.h"
#include "support/ScopedDirs.h"

#include <gtest/gtest.h>

namespace {

struct PracticeShelfTest : ::testing::Test
{
    ScopedDirs dirs;
    // Declared after dirs so the directories exist before the store is built on them; swapping the
    // two members would hand the store an unbuilt path.
    LocalTaskStore store{dirs.dataDir()};

    // With true the expected labels and dates come out in Japanese, as the strings below show;
    // TearDown's nullopt drops the override so no later test inherits it.
    void SetUp() override { Lang::setForTesting(true); }
    void TearDown() override { Lang::setForTesting(std::nullopt); }

    // Adds the title as a daily task, optionally also occasional, and returns a hub item pointing
    // at it by the "local" source, its UUID without braces and no list, the shape taskOf resolves.
    TodoItem practice(const QString &title, bool occasional = false)
    {
        const std::optional<LocalTask> task = store.add(title);
        EXPECT_TRUE(task);
        store.setDaily(task->id, true);
        if (occasional)
            store.setOccasional(task->id, true);
        TodoItem item;
        item.ref = TaskRef{QStringLiteral("local"), task->id.toString(QUuid::WithoutBraces), std::nullopt};
        item.title = title;
        return item;
    }
    // Builds a record of the given length in minutes, starting at start and tied to ref; it is a
    // focus round unless another phase is passed.
    static SessionRecord round(const TaskRef &ref, const QDateTime &start, int minutes, Phase phase = Phase::focus)
    {
        SessionRecord r;
        r.id = QUuid::createUuid();
        r.phase = phase;
        r.start = start;
        r.end = start.addSecs(minutes * 60);
        r.taskRef = ref;
        return r;
    }
};

// The items go in as bath, sit, foreign, write, notUuid, gone, and every-day keeps that order
// without bath; the other source, the unparseable id and the unknown UUID resolve to no task and
// fall into every-day.
TEST_F(PracticeShelfTest, GroupsKeepTheHubsOrderAndUnknownTasksCountAsEveryDay)
{
    const TodoItem sit = practice(QStringLiteral("sit"));
    const TodoItem bath = practice(QStringLiteral("bath"), true);
    const TodoItem write = practice(QStringLiteral("write"));
    TodoItem foreign;
    foreign.ref = TaskRef{QStringLiteral("reminders"), QStringLiteral("x1"), QStringLiteral("list")};
    TodoItem notUuid;
    notUuid.ref = TaskRef{QStringLiteral("local"), QStringLiteral("not-a-uuid"), std::nullopt};
    TodoItem gone;
    gone.ref = TaskRef{QStringLiteral("local"), QUuid::createUuid().toString(QUuid::WithoutBraces), std::nullopt};

    const PracticeShelf::Groups g = PracticeShelf::groups({bath, sit, foreign, write, notUuid, gone}, store);
    QStringList everyDay;
    for (const TodoItem &i : g.everyDay)
        everyDay << i.ref.id;
    EXPECT_EQ(everyDay, (QStringList{sit.ref.id, foreign.ref.id, write.ref.id, notUuid.ref.id, gone.ref.id}));
    ASSERT_EQ(g.occasional.size(), 1);
    EXPECT_EQ(g.occasional.first().title, QStringLiteral("bath"));

    // The moves offered, and the today mark only off the occasional group.
    const auto bathTask = PracticeShelf::taskOf(bath, store);
    // An occasional task gets the other move label than a daily one, and moveMakesOccasional is
    // false because its move goes the other way.
    EXPECT_EQ(PracticeShelf::moveLabel(bathTask), QStringLiteral("日々に移す"));
    EXPECT_FALSE(PracticeShelf::moveMakesOccasional(bathTask));
    EXPECT_FALSE(PracticeShelf::showsTodayMark(bathTask));
    EXPECT_EQ(PracticeShelf::moveLabel(PracticeShelf::taskOf(sit, store)), QStringLiteral("折々に移す"));
    // An item with no task is treated like a daily one: the daily move label, and the today mark
    // shown.
    EXPECT_EQ(PracticeShelf::moveLabel(std::nullopt), QStringLiteral("折々に移す"));
    EXPECT_TRUE(PracticeShelf::showsTodayMark(std::nullopt));
}

// The latest of the task's focus rounds (by their start) and its done days.
TEST_F(PracticeShelfTest, LastWorkedComesFromRoundsAndDoneDays)
{
    const TodoItem item = practice(QStringLiteral("sit"));
    const QUuid id = QUuid::fromString(item.ref.id);
    const QDateTime day10(QDate(2025, 3, 10), QTime(0, 0));
    // Re-reads the task on each call, so the done day marked later in the test is seen.
    auto task = [&] { return PracticeShelf::taskOf(item, store); };

    // No rounds and no done days give no time, and tally turns that absence into its fixed text.
    EXPECT_FALSE(PracticeShelf::lastWorked(item, task(), {}));
    EXPECT_EQ(PracticeShelf::tally(std::nullopt), QStringLiteral("まだ手をつけていません"));

    // A round from 23:50 on the 9th to 00:15 on the 10th counts for the 9th.
    const SessionRecord acrossMidnight = round(item.ref, QDateTime(QDate(2025, 3, 9), QTime(23, 50)), 25);
    // The round ends at 00:15 on the 10th, but lastWorked returns its start, so the tally names
    // the 9th.
    std::optional<QDateTime> last = PracticeShelf::lastWorked(item, task(), {acrossMidnight});
    EXPECT_EQ(last, acrossMidnight.start);
    EXPECT_EQ(PracticeShelf::tally(last), QStringLiteral("最後は3月9日"));

    // Rounds that do not count: a break, a deleted round, another list or
    // source with the same id, a round without a task.
    SessionRecord breakRound = round(item.ref, day10.addDays(2), 5, Phase::shortBreak);
    SessionRecord deleted = round(item.ref, day10.addDays(3), 25);
    deleted.deletedAt = day10.addDays(3);
    TaskRef otherList = item.ref;
    otherList.listID = QStringLiteral("L");
    TaskRef otherSource = item.ref;
    otherSource.source = QStringLiteral("reminders");
    SessionRecord untasked = round(item.ref, day10.addDays(5), 25);
    untasked.taskRef.reset();
    // Every extra round starts on the 12th to the 15th, after the counted one, so any of them
    // counted would change the result.
    last = PracticeShelf::lastWorked(item, task(),
                                     {acrossMidnight, breakRound, deleted, round(otherList, day10.addDays(4), 25),
                                      round(otherSource, day10.addDays(4), 25), untasked});
    EXPECT_EQ(last, acrossMidnight.start);

    // A round let go before its end counts; a later done day wins over it.
    SessionRecord letGo = round(item.ref, day10.addSecs(9 * 3600), 10);
    letGo.completed = false;
    EXPECT_EQ(PracticeShelf::lastWorked(item, task(), {acrossMidnight, letGo}), letGo.start);
    // Done at 08:00 on the 12th, yet lastWorked gives 00:00 that day: done days count by date and
    // beat any earlier round.
    store.markDone(id, QDateTime(QDate(2025, 3, 12), QTime(8, 0)));
    last = PracticeShelf::lastWorked(item, task(), {acrossMidnight, letGo});
    EXPECT_EQ(last, QDateTime(QDate(2025, 3, 12), QTime(0, 0)));
    // isDoneToday compares the done day with the date of now: 21:00 the same day is true, 00:01
    // the next day is false, and no task is never done.
    EXPECT_TRUE(PracticeShelf::isDoneToday(task(), QDateTime(QDate(2025, 3, 12), QTime(21, 0))));
    EXPECT_FALSE(PracticeShelf::isDoneToday(task(), QDateTime(QDate(2025, 3, 13), QTime(0, 1))));
    EXPECT_FALSE(PracticeShelf::isDoneToday(std::nullopt, QDateTime(QDate(2025, 3, 12), QTime(21, 0))));

    // Only the date follows the language.
    Lang::setForTesting(false);
    // The prefix stays Japanese while the month and day switch to English.
    EXPECT_EQ(PracticeShelf::tally(last), QStringLiteral("最後はMar 12"));
    EXPECT_EQ(PracticeShelf::tally(std::nullopt), QStringLiteral("まだ手をつけていません"));
}

} // namespace
