/*
 * Feeds SyncWork::merge thousands of randomly drawn bundle pairs and a few hand-built tie cases,
 * comparing results through their encoded bytes. Draw holds one seeded generator and builds every
 * field from small fixed pools, so the same ids, times and texts recur on both sides. content()
 * strips the device and save stamp before comparing, so only the merged lists and settings count.
 */
#include "core/KivJSON.h"
#include "sync/SyncMerge.h"
#include "sync/SyncWork.h"

#include <gtest/gtest.h>

#include <random>

// Every merge gives the same result whichever copy is "mine", and merging a
// copy with itself (or with what it already merged in) changes nothing: the
// properties two machines rely on to reach one answer. Each side is drawn at
// random from a few ids, stamps and contents, so that equal stamps,
// deletions on either or both sides, equal and differing copies, and
// unread records meet often.
namespace {

// Every draw comes from this one generator in sequence, so the order of calls inside each builder
// fixes what a seed produces; reordering calls changes every later draw.
struct Draw
{
    std::mt19937 random;

    // Takes the raw 32-bit output modulo n; n must be positive.
    int upTo(int n) { return int(random() % unsigned(n)); }
    bool chance() { return upTo(2) == 0; }
    template<typename T>
    T oneOf(std::initializer_list<T> choices)
    {
        return *(choices.begin() + upTo(int(choices.size())));
    }
    // Only two moments exist, a minute apart, so about half of all paired stamps tie.
    QDateTime moment() { return QDateTime(QDate(2025, 3, 4), QTime(9, 0), Qt::UTC).addSecs(60 * upTo(2)); }
    std::optional<QDateTime> maybeMoment() { return chance() ? std::optional(moment()) : std::nullopt; }
    QString text() { return oneOf<QString>({QString(), QStringLiteral("tea"), QStringLiteral("写経")}); }
    // n becomes the last 12 digits, zero-padded: id(3) ends in 000000000003, so the same n on both
    // sides names the same item and the two copies meet in the merge.
    QUuid id(int n) { return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

    UnreadRecord unread()
    {
        return oneOf<UnreadRecord>({{R"({"end": 12345678901234567891})", {QStringLiteral("x")}},
                                    {R"({"title": 5, "title": 6})", {QStringLiteral("x")}},
                                    {"1.50e3", {QStringLiteral("x")}}});
    }
    QList<UnreadRecord> unreads()
    {
        QList<UnreadRecord> out;
        for (int n = upTo(3); n > 0; --n)
            out << unread();
        // The 0 to 2 drawn entries pass through UnreadRecord::joined with an empty second list, so
        // the bundle holds them in the form joined gives.
        return UnreadRecord::joined(out, {});
    }

    SessionRecord record(int n)
    {
        SessionRecord r;
        r.id = id(n);
        r.title = text();
        r.start = moment();
        r.end = r.start.addSecs(1500);
        r.completed = chance();
        r.calendarEventID = chance() ? std::optional(oneOf<QString>({"EV-1", "EV-2"})) : std::nullopt;
        r.deletedAt = maybeMoment();
        r.editedAt = maybeMoment();
        return r;
    }
    LocalTask task(int n)
    {
        LocalTask t;
        t.id = id(n);
        t.title = text();
        t.createdAt = QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);
        t.updatedAt = moment();
        t.deletedAt = maybeMoment();
        t.completedAt = maybeMoment();
        // Each day is kept with even odds, giving any of the eight subsets.
        for (const char *day : {"2025-03-01", "2025-03-02", "2025-03-03"})
            if (chance())
                t.doneDays << QString::fromLatin1(day);
        // Half the tasks have no order and no order stamp at all.
        if (chance()) {
            t.order = oneOf<double>({0.0, 1.0, 2.5});
            t.orderedAt = maybeMoment();
        }
        return t;
    }
    DayNote note(int n)
    {
        DayNote d;
        // n from 0 to 2 makes the day key, so notes with the same n collide across sides just as
        // ids do.
        d.day = QStringLiteral("2025-03-0%1").arg(n + 1);
        d.intention = text();
        d.reflection = text();
        for (int p = upTo(3); p > 0; --p)
            d.plans << DayPlan{.id = id(100 + upTo(3)), .title = text(), .startMinutes = 60 * upTo(3)};
        if (chance())
            d.unreadPlans = {unread()};
        d.guide = chance() ? std::optional(text()) : std::nullopt;
        d.sweptAt = maybeMoment();
        d.updatedAt = moment();
        // Deleted on one draw in eight: one in four passes both chances, then maybeMoment gives a
        // stamp half the time.
        d.deletedAt = chance() && chance() ? maybeMoment() : std::nullopt;
        return d;
    }
    SharedSettings settings()
    {
        SharedSettings s;
        s.updatedAt = moment();
        s.focusMinutes = oneOf({25, 40});
        s.ambienceScene = oneOf<QString>({QStringLiteral("rain"), QStringLiteral("wind")});
        return s;
    }

    // One copy of a list: a few of three keys, each drawn afresh, keys once.
    template<typename T, typename Make>
    QList<T> list(Make make)
    {
        QList<T> out;
        for (int n = 0; n < 3; ++n)
            if (chance())
                out.insert(upTo(int(out.size()) + 1), make(n));
        return out;
    }
    SyncBundle bundle()
    {
        SyncBundle b;
        b.records = list<SessionRecord>([this](int n) { return record(n); });
        b.tasks = list<LocalTask>([this](int n) { return task(n); });
        b.days = list<DayNote>([this](int n) { return note(n); });
        if (chance())
            b.settings = settings();
        b.unreadRecords = unreads();
        b.unreadTasks = unreads();
        b.unreadDays = unreads();
        return b;
    }
};

// The bundle's content as its encoding gives it, with the stamps left out.
std::string content(SyncBundle b)
{
    // b is a copy, so overwriting device and savedAt leaves the caller's bundle alone; the
    // dereference relies on every drawn value encoding.
    b.device = QStringLiteral("d");
    b.savedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return b.encode()->toStdString();
}

TEST(MergeEitherWayTest, EveryMergeGivesOneAnswerInEitherOrderAndChangesNothingTwice)
{
    // A fixed seed draws the same 4000 pairs on every run, so a failing round number can be
    // replayed.
    Draw draw{std::mt19937(95)};
    for (int round = 0; round < 4000; ++round) {
        const SyncBundle mine = draw.bundle();
        const SyncBundle theirs = draw.bundle();
        const SyncBundle merged = SyncWork::merge(mine, theirs);
        const SyncBundle other = SyncWork::merge(theirs, mine);
        ASSERT_EQ(content(merged), content(other)) << "round " << round;
        // Merged with itself, or with what it already took in, a copy stays.
        ASSERT_EQ(content(SyncWork::merge(mine, mine)), content(SyncWork::merge(mine, SyncBundle()))) << round;
        // Merging the result back with either input, in either position, must give the result
        // again.
        ASSERT_EQ(content(SyncWork::merge(mine, merged)), content(merged)) << "round " << round;
        ASSERT_EQ(content(SyncWork::merge(merged, theirs)), content(merged)) << "round " << round;
    }
}

// The cases the random draw meets, each named: the rules' ties.
TEST(MergeEitherWayTest, TiesOnEveryStampAreSettledByContentNotBySide)
{
    const QDateTime t(QDate(2025, 3, 4), QTime(9, 0), Qt::UTC);
    LocalTask task = LocalTask::create(QStringLiteral("letters"));
    task.updatedAt = t;
    LocalTask renamed = task;
    renamed.title = QStringLiteral("letters to Jo");
    // deletedB starts from the renamed copy, so the two deletions differ in title and in stamp,
    // five seconds apart.
    LocalTask deletedA = task, deletedB = renamed;
    deletedA.deletedAt = t;
    deletedB.deletedAt = t.addSecs(5);
    SharedSettings forty, twenty;
    // Both settings share one stamp and differ only in focus minutes, so neither side can win by
    // time.
    forty.updatedAt = twenty.updatedAt = t;
    forty.focusMinutes = 40;
    twenty.focusMinutes = 20;
    struct Case
    {
        const char *name;
        std::function<std::string(bool)> merged;
    };
    const auto tasks = [](const LocalTask &a, const LocalTask &b) {
        return [a, b](bool flip) {
            SyncBundle x, y;
            x.tasks = {a};
            y.tasks = {b};
            // flip swaps which bundle is passed first; each case compares only the two orders, not
            // which value wins.
            return content(flip ? SyncWork::merge(y, x) : SyncWork::merge(x, y));
        };
    };
    const Case cases[] = {
        {"both live, titles differ", tasks(task, renamed)},
        {"both deleted, titles differ", tasks(deletedA, deletedB)},
        {"settings changed at the same moment",
         [&](bool flip) {
             SyncBundle x, y;
             x.settings = forty;
             y.settings = twenty;
             return content(flip ? SyncWork::merge(y, x) : SyncWork::merge(x, y));
         }},
        {"unread records in another order",
         [&](bool flip) {
             SyncBundle x, y;
             // The second side holds the first side's entry plus one more, listed before it.
             x.unreadRecords = {{"[1]", {QStringLiteral("x")}}};
             y.unreadRecords = {{"[0]", {QStringLiteral("x")}}, {"[1]", {QStringLiteral("x")}}};
             return content(flip ? SyncWork::merge(y, x) : SyncWork::merge(x, y));
         }},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.merged(false), c.merged(true)) << c.name;
}

} // namespace
