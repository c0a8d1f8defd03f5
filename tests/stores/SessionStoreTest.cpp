/*
 * Tests `SessionStore`, which keeps the session records in its JSON file under the fixture folder.
 * The tests cover loading a history that holds bad entries, append, update, tombstoning delete,
 * the change signals and `focusSummary`'s per-task daily totals. Most tests change one store, then
 * open a second store on the same folder to see what reached the disk. `rec()` makes a completed
 * round titled "write", tied by default to local task A. `fileArray()` reads the file raw, so it
 * also counts tombstones and kept bad entries.
 */
#include "StoreFixture.h"

#include "core/KivJSON.h"
#include "stores/DayEvent.h"
#include "stores/Lookback.h"
#include "stores/SessionStore.h"

#include "support/BadRecords.h"

#include <QSignalSpy>
#include <limits>

namespace {

class SessionStoreTest : public StoreFixture
{
protected:
    // The task reference defaults to local task "A" with no list id; passing nullopt gives a round
    // with no task.
    static SessionRecord rec(const QDateTime &start, qint64 seconds, Phase phase = Phase::focus,
                             std::optional<TaskRef> ref = TaskRef{"local", "A", std::nullopt})
    {
        return SessionRecord{QUuid::createUuid(),
                             phase,
                             QStringLiteral("write"),
                             start,
                             start.addSecs(seconds),
                             true,
                             std::nullopt,
                             ref,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt};
    }

    QJsonArray fileArray() const { return KivJSON::parse(bytes(SessionStore::fileName)).array(); }
};

// A history written by an older build, with one bad round of each kind
// among 40,000 good ones: every good round is read, each bad one is kept
// with its reason, and the next save writes both back, the bad ones as they
// stood, so that the next start reads the same again.
TEST_F(SessionStoreTest, EachBadRoundCostsOnlyItselfAndIsWrittenBackAsItStood)
{
    // `BadRecords` supplies the 40,000 good rounds, one bad round of each kind, and a history text
    // mixing the two.
    const QList<SessionRecord> good = BadRecords::goodRounds(40000);
    const QList<BadRecords::Kind> bad = BadRecords::rounds();
    write(SessionStore::fileName, BadRecords::historyText(good, bad));

    SessionStore store(dir());
    EXPECT_TRUE(store.lastError().isEmpty()) << store.lastError().toStdString();
    // Bad entries alone do not get the whole file set aside, so no `.unreadable-` copy may appear.
    EXPECT_TRUE(QDir(dir()).entryList({QStringLiteral("*.unreadable-*")}).isEmpty());
    ASSERT_EQ(store.allRecords().size(), good.size());
    EXPECT_EQ(store.allRecords(), good);
    // `expectKept` checks that each bad round is held in `unreadRecords()` with its reason.
    ASSERT_NO_FATAL_FAILURE(BadRecords::expectKept(store.unreadRecords(), bad));
    EXPECT_TRUE(store.unreadNote().startsWith(QStringLiteral("sessions.json holds entries that couldn’t be read: 7 (")))
        << store.unreadNote().toStdString();

    const SessionRecord added = rec(at(2025, 3, 4, 9), 1500);
    // `append` saves, so the store opened next reads the new round from disk.
    store.append(added);
    const SessionStore again(dir());
    EXPECT_EQ(again.allRecords().size(), good.size() + 1);
    EXPECT_EQ(again.allRecords().last(), added);
    // The kept bad entries go back to the file unchanged, compared as JSON.
    EXPECT_EQ(BadRecords::jsonOf(again.unreadRecords()), BadRecords::jsonOf(bad));
    // The raw file holds every good round, the added one and every bad entry.
    EXPECT_EQ(fileArray().size(), good.size() + 1 + bad.size());
}

TEST_F(SessionStoreTest, DeleteKeepsATombstoneInTheFileAndDropsItFromRecords)
{
    SessionStore store(dir());
    const SessionRecord a = rec(at(2025, 3, 4, 9), 1500);
    const SessionRecord b = rec(at(2025, 3, 4, 10), 1500);
    store.append(a);
    store.append(b);
    ASSERT_EQ(fileArray().size(), 2);

    // `deleteRecord` is matched by id alone; the copy's changed title must not reach the store.
    SessionRecord other = a;
    other.title = QStringLiteral("ignored");
    store.deleteRecord(other, at(2025, 3, 5, 8));

    ASSERT_EQ(store.allRecords().size(), 2);
    EXPECT_EQ(store.allRecords()[0].title, QStringLiteral("write")) << "only the deletion time changes";
    EXPECT_EQ(store.allRecords()[0].deletedAt, at(2025, 3, 5, 8));
    // `records()` hides tombstoned entries while `allRecords()` keeps them with their deletion
    // time.
    ASSERT_EQ(store.records().size(), 1);
    EXPECT_EQ(store.records()[0].id, b.id);

    const QJsonObject stored = fileArray()[0].toObject();
    EXPECT_EQ(stored.value("deletedAt").toString(), KivJSON::dateString(at(2025, 3, 5, 8)));
    SessionStore reread(dir());
    EXPECT_EQ(reread.allRecords(), store.allRecords());
}

TEST_F(SessionStoreTest, UnknownIdsChangeNothingAndSaveNothing)
{
    SessionStore store(dir());
    // An id not in the store leaves both calls without effect: no `changedLocally` signal and no
    // file created.
    QSignalSpy calls(&store, &StoreBase::changedLocally);
    const SessionRecord stranger = rec(at(2025, 3, 4, 9), 60);
    store.update(stranger);
    store.deleteRecord(stranger, at(2025, 3, 4, 10));
    EXPECT_EQ(calls.count(), 0);
    EXPECT_FALSE(exists(SessionStore::fileName));
}

TEST_F(SessionStoreTest, UpdateReplacesTheWholeRecord)
{
    SessionStore store(dir());
    SessionRecord r = rec(at(2025, 3, 4, 9), 1500);
    store.append(r);
    r.title = QStringLiteral("edited");
    r.editedAt = at(2025, 3, 4, 12);
    r.taskRef.reset();
    store.update(r);
    // `update`, matched by id, replaces every field, including clearing `taskRef`.
    EXPECT_EQ(SessionStore(dir()).allRecords(), QList<SessionRecord>{r});
}

TEST_F(SessionStoreTest, AssigningAnEqualHistoryNotifiesNoOne)
{
    SessionStore store(dir());
    store.append(rec(at(2025, 3, 4, 9), 60));
    QSignalSpy changed(&store, &StoreBase::changed);
    // An equal list emits no `changed`, a different one emits one. Neither writes, so reopening
    // still finds the appended round.
    store.setAllRecords(store.allRecords());
    EXPECT_EQ(changed.count(), 0);
    store.setAllRecords({});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(SessionStore(dir()).allRecords().size(), 1) << "assigning does not save";
}

TEST_F(SessionStoreTest, FocusSummaryCountsTheTasksFocusRoundsOfTheDay)
{
    const TaskRef task{"local", "A", std::nullopt};
    const QDateTime day = at(2025, 3, 4, 15);
    struct Case
    {
        const char *name;
        QList<SessionRecord> records;
        SessionStore::FocusSummary expected;
    };
    SessionRecord deleted = rec(at(2025, 3, 4, 9), 600);
    deleted.deletedAt = at(2025, 3, 4, 10);
    SessionRecord unfinished = rec(at(2025, 3, 4, 9), 600);
    unfinished.completed = false;
    // Seconds are summed and rounded once to the nearest minute: 740 + 730 = 1470 s = 24.5 min,
    // giving 25. 29 s gives 0 and 30 s gives 1, so halves round up. A round counts only if it is a
    // focus round, began on the given day and is not deleted. Its `taskRef` must match in source,
    // id and list id. The `completed` flag is not consulted.
    const Case cases[] = {
        {"two rounds round once: 12:20 + 12:10 = 24:30 -> 25",
         {rec(at(2025, 3, 4, 9), 740), rec(at(2025, 3, 4, 10), 730)},
         {2, 25}},
        {"29 s rounds down", {rec(at(2025, 3, 4, 9), 29)}, {1, 0}},
        {"30 s rounds up", {rec(at(2025, 3, 4, 9), 30)}, {1, 1}},
        {"an unfinished round counts", {unfinished}, {1, 10}},
        {"a break of the task does not count", {rec(at(2025, 3, 4, 9), 300, Phase::shortBreak)}, {0, 0}},
        {"a round that began the day before does not count", {rec(at(2025, 3, 3, 23, 50), 1200)}, {0, 0}},
        {"a deleted round does not count", {deleted}, {0, 0}},
        {"a round without a task does not count", {rec(at(2025, 3, 4, 9), 600, Phase::focus, std::nullopt)}, {0, 0}},
        {"a list id must match too",
         {rec(at(2025, 3, 4, 9), 600, Phase::focus, TaskRef{"local", "A", QStringLiteral("L")})},
         {0, 0}},
        {"another source does not count",
         {rec(at(2025, 3, 4, 9), 600, Phase::focus, TaskRef{"reminders", "A", std::nullopt})},
         {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh store on the same folder; `setAllRecords` writes nothing, so
        // cases cannot leak into each other.
        SessionStore store(dir());
        store.setAllRecords(c.records);
        EXPECT_EQ(store.focusSummary(task, day), c.expected);
    }
}

// A record read from a file may end millennia after it began; every total of
// minutes built from it (the progress line, the look-back, the day's deeds)
// stays a sane number instead of overflowing.
TEST_F(SessionStoreTest, MinutesOfRecordsReachingFarAheadStayWithinRange)
{
    const QDateTime start = at(2025, 3, 4, 9);
    SessionRecord far = rec(start, 0);
    // From 2025 to the year 9999 is far more minutes than an int holds.
    far.end = QDateTime(QDate(9999, 12, 31), QTime(23, 59), Qt::UTC);
    // Two records each lasting nearly the longest span a QDateTime holds:
    // their sum in milliseconds overflows, too.
    SessionRecord farthest = rec(start, 0);
    // About 9e18 ms, close to the qint64 limit; two such spans summed in milliseconds overflow
    // qint64.
    farthest.end = QDateTime::fromMSecsSinceEpoch(9'000'000'000'000'000'000LL, Qt::UTC);
    ASSERT_TRUE(farthest.end.isValid());
    // Every minute total below is expected to clamp at the largest int.
    const int most = std::numeric_limits<int>::max();

    SessionStore store(dir());
    store.setAllRecords({far});
    EXPECT_EQ(store.focusSummary(far.taskRef.value(), start), (SessionStore::FocusSummary{1, most}));
    SessionRecord again = farthest;
    // A fresh id makes the copy a second, distinct record.
    again.id = QUuid::createUuid();
    store.setAllRecords({farthest, again});
    EXPECT_EQ(store.focusSummary(far.taskRef.value(), start), (SessionStore::FocusSummary{2, most}));

    const Lookback::Summary lookback = Lookback::summary({farthest, again}, std::nullopt, start);
    EXPECT_EQ(lookback.minutes, most);
    ASSERT_EQ(lookback.lines.size(), 1);
    EXPECT_EQ(lookback.lines[0].minutes, most);
    // `DayDeed::deeds` for the start's day must clamp its minutes the same way.
    const QList<DayDeed> deeds = DayDeed::deeds({far}, start.date());
    ASSERT_EQ(deeds.size(), 1);
    EXPECT_EQ(deeds[0].minutes, most);
}

} // namespace
