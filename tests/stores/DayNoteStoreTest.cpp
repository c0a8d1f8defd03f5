/*
 * Tests DayNoteStore against the fixture's folder, counting each changedLocally emission as one
 * save. The cases cover reading a day without creating it, trimming of intention and reflection
 * lines, and the rule that an unchanged line writes nothing. They also cover plan edits, reviving
 * a tombstoned day, and lookups of sweeps and guides by date. The last cases check the cleanup at
 * load of duplicate plans and of plans that cannot be decoded. Several checks build a second store
 * on the same folder to show what actually reached the file.
 */
#include "StoreFixture.h"

#include "core/KivJSON.h"
#include "core/L.h"
#include "stores/DayNoteStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

// Shared fixture: one store built with an empty QString path, and a spy that counts its
// changedLocally emissions as saves.
class DayNoteStoreTest : public StoreFixture
{
protected:
    // The store is declared before the spy because members initialise in declaration order, and
    // the spy needs the constructed store to connect to.
    DayNoteStore store{QString()};
    QSignalSpy saves{&store, &StoreBase::changedLocally};
};

TEST_F(DayNoteStoreTest, ReadingADayWritesNothing)
{
    // Looking up a day that has no note yields an empty note keyed by the local date: 22:00 on 4
    // March gives "2025-03-04". Nothing is added to allNotes and no file is created.
    const DayNote n = store.note(at(2025, 3, 4, 22));
    EXPECT_EQ(n.day, QStringLiteral("2025-03-04"));
    EXPECT_TRUE(n.plans.isEmpty());
    EXPECT_TRUE(store.allNotes().isEmpty());
    EXPECT_FALSE(exists(DayNoteStore::fileName));
}

TEST_F(DayNoteStoreTest, LinesAreTrimmedAndEveryWriteStampsAndSaves)
{
    struct Case
    {
        const char *name;
        QString text;
        QString stored;
    };
    // Trimming covers the ideographic space U+3000 as well as ASCII spaces and line breaks.
    const Case cases[] = {
        {"framed by spaces and a line break", QStringLiteral("  sit well \n"), QStringLiteral("sit well")},
        {"ideographic spaces", QStringLiteral("\u3000静かに\u3000"), QStringLiteral("静かに")},
        {"a line over a stored one", QStringLiteral("walk  "), QStringLiteral("walk")},
    };
    int day = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = saves.count();
        // Moving the clock one second per case makes each stamp distinct, so matching clock.now()
        // below shows the note was stamped again.
        clock.advance(1000);
        store.setIntention(c.text, at(2025, 3, day));
        store.setReflection(c.text, at(2025, 3, day));
        const DayNote n = store.note(at(2025, 3, day));
        EXPECT_EQ(n.intention, c.stored);
        EXPECT_EQ(n.reflection, c.stored);
        EXPECT_EQ(n.updatedAt, clock.now());
        // Two saves per case: one for setIntention and one for setReflection.
        EXPECT_EQ(saves.count(), before + 2);
        ++day;
    }
    // Each case uses its own day (1 to 3). Setting both lines on one day still keeps a single note
    // for that day.
    EXPECT_EQ(store.allNotes().size(), 3) << "one note per day";
}

TEST_F(DayNoteStoreTest, TheStoredLineAgainWritesNothing)
{
    // Browsing days hands the loaded lines back: nothing may be written then,
    // neither an empty note for a day only looked at nor a new change time.
    store.setIntention(QStringLiteral("   "), at(2025, 3, 1));
    // A blank or null line on a day without a note equals the empty stored line after trimming, so
    // neither call creates a note or emits.
    store.setReflection(QString(), at(2025, 3, 1));
    EXPECT_EQ(saves.count(), 0);
    EXPECT_TRUE(store.allNotes().isEmpty()) << "no empty note for a day only looked at";

    store.setIntention(QStringLiteral("sit"), at(2025, 3, 2));
    const QDateTime stamped = store.note(at(2025, 3, 2)).updatedAt;
    clock.advance(60000);
    // " sit " trims to the stored "sit", and 18:00 falls on the same day key. The store therefore
    // neither saves nor restamps, even though the clock moved a minute.
    store.setIntention(QStringLiteral(" sit "), at(2025, 3, 2, 18));
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(store.note(at(2025, 3, 2)).updatedAt, stamped);

    // A null line differs from the stored "sit", so this counts as a write, unlike the blank line
    // on an empty day above.
    store.setIntention(QString(), at(2025, 3, 2));
    EXPECT_EQ(saves.count(), 2) << "clearing a stored line is a change";
    EXPECT_TRUE(store.note(at(2025, 3, 2)).intention.isEmpty());
}

TEST_F(DayNoteStoreTest, PlansAddRemoveReplace)
{
    const QDateTime day = at(2025, 3, 4, 13);
    // Unlike an unchanged setIntention, removePlan with an unknown id on a day without a note
    // still creates that note and emits once.
    store.removePlan(QUuid::createUuid(), day);
    EXPECT_EQ(saves.count(), 1) << "removing an absent plan still stamps and saves";
    EXPECT_EQ(store.allNotes().size(), 1);

    const DayPlan plan{.title = "sit", .startMinutes = 540, .minutes = 25};
    // The same DayPlan value is added twice, so two entries share one id. Neither has a taskID, so
    // the duplicate-plan cleanup at load leaves both in place.
    store.addPlan(plan, day);
    store.addPlan(plan, day);
    EXPECT_EQ(store.note(day).plans.size(), 2);
    EXPECT_EQ(DayNoteStore(QString()).note(day).plans.size(), 2) << "copies of one plan survive loading";

    const DayPlan other{.title = "walk", .startMinutes = 600};
    store.addPlan(other, day);
    // Removing by plan.id drops both copies that share the id, leaving only other.
    store.removePlan(plan.id, day);
    EXPECT_EQ(store.note(day).plans, QList<DayPlan>{other});
    // replacePlans stores the list exactly as given, order included.
    store.replacePlans({plan, other}, day);
    EXPECT_EQ(store.note(day).plans, (QList<DayPlan>{plan, other}));
}

TEST_F(DayNoteStoreTest, WritingToADeletedDayRevivesItWithWhatItHeld)
{
    // A tombstone: deletedAt is set, yet the note still holds a reflection and a sweep time, and
    // replaceAll takes it in as it stands.
    DayNote dead = DayNote::empty("2025-03-04");
    dead.reflection = QStringLiteral("kept");
    dead.sweptAt = at(2025, 3, 4, 20);
    dead.deletedAt = at(2025, 3, 5);
    store.replaceAll({dead});
    EXPECT_TRUE(store.note(at(2025, 3, 4)).reflection.isEmpty()) << "a tombstone reads as an empty day";
    // The tombstone's sweepAt is ignored while the note is deleted.
    EXPECT_FALSE(store.isSwept(at(2025, 3, 4)));

    // Writing to the tombstoned day clears deletedAt and keeps the fields it held. The old
    // reflection and sweep return next to the new intention, still as one note.
    store.setIntention("back", at(2025, 3, 4, 9));
    ASSERT_EQ(store.allNotes().size(), 1);
    const DayNote n = store.note(at(2025, 3, 4));
    EXPECT_FALSE(n.deletedAt);
    EXPECT_EQ(n.reflection, QStringLiteral("kept"));
    EXPECT_EQ(n.intention, QStringLiteral("back"));
    EXPECT_TRUE(store.isSwept(at(2025, 3, 4, 23)));
}

TEST_F(DayNoteStoreTest, LastSwept)
{
    // Sweeps are recorded on 9 and 14 June.
    store.markSwept(at(2025, 6, 9, 8), at(2025, 6, 9, 8, 30));
    store.markSwept(at(2025, 6, 14, 8), at(2025, 6, 14, 8, 30));
    struct Case
    {
        QDateTime before;
        std::optional<QDateTime> expected;
    };
    // lastSwept returns midnight of the latest swept day strictly before the date given. Noon on
    // the 14th yields the 9th, because the 14th itself does not count. 00:01 on the 15th yields
    // the 14th, and 23:00 on the 9th finds nothing.
    const Case cases[] = {
        {at(2025, 6, 14, 12), at(2025, 6, 9)},
        {at(2025, 6, 15, 0, 1), at(2025, 6, 14)},
        {at(2025, 6, 9, 23), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(store.lastSwept(c.before), c.expected) << c.before.toString().toStdString();
}

TEST_F(DayNoteStoreTest, GuidesLapseOnTheNextSweepDay)
{
    struct Case
    {
        const char *name;
        QDate set;
        QDate lastDay; // still current
        QDate lapsed;  // the next sweep day
    };
    // In these cases the next sweep day is the following 4th, 9th, 14th, 19th, 24th or 29th. A
    // month without a 29th moves on to the 4th: 24 February 2025 lapses on 4 March, while 24
    // February 2024 lapses on the 29th.
    const Case cases[] = {
        {"mid-month", QDate(2025, 6, 9), QDate(2025, 6, 13), QDate(2025, 6, 14)},
        {"across a 31-day month end", QDate(2025, 3, 29), QDate(2025, 4, 3), QDate(2025, 4, 4)},
        {"across February of a common year", QDate(2025, 2, 24), QDate(2025, 3, 3), QDate(2025, 3, 4)},
        {"on the 29th of a leap February", QDate(2024, 2, 24), QDate(2024, 2, 28), QDate(2024, 2, 29)},
        {"across a 30-day month end", QDate(2025, 4, 29), QDate(2025, 5, 3), QDate(2025, 5, 4)},
        {"across the year end", QDate(2025, 12, 29), QDate(2026, 1, 3), QDate(2026, 1, 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own store after freshFolder, so no guide from an earlier case is
        // read back.
        freshFolder();
        DayNoteStore notes{QString()};
        // The guide is set at 20:00, yet it is found from midnight of that day, and the text is
        // trimmed.
        notes.setGuide(QStringLiteral(" 一歩ずつ "), c.set.startOfDay().addSecs(3600 * 20));
        EXPECT_EQ(notes.currentGuide(c.set.startOfDay()), QStringLiteral("一歩ずつ"));
        // 86399 seconds after midnight is 23:59:59, the last second on which the guide is still
        // current.
        EXPECT_EQ(notes.currentGuide(c.lastDay.startOfDay().addSecs(86399)), QStringLiteral("一歩ずつ"));
        EXPECT_FALSE(notes.currentGuide(c.lapsed.startOfDay()));
        EXPECT_FALSE(notes.currentGuide(c.set.addDays(-1).startOfDay())) << "nothing before it was set";
    }
}

TEST_F(DayNoteStoreTest, AnEmptyGuideHidesNoOlderOne)
{
    // A later blank guide does not mask the earlier one: lastGuide skips it and returns "walk"
    // with its day at midnight. currentGuide is empty on the 14th because the 14th is the sweep
    // day after the 9th, while on the 13th "walk" still holds.
    store.setGuide("walk", at(2025, 6, 9, 20));
    store.setGuide("  ", at(2025, 6, 14, 20));
    const auto g = store.lastGuide(at(2025, 6, 14, 21));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->text, QStringLiteral("walk"));
    EXPECT_EQ(g->day, at(2025, 6, 9));
    EXPECT_FALSE(store.currentGuide(at(2025, 6, 14, 21)));
    EXPECT_EQ(store.currentGuide(at(2025, 6, 13, 21)), QStringLiteral("walk"));
}

TEST_F(DayNoteStoreTest, DuplicatePlansAreRemovedAndWrittenBackAtLoad)
{
    const QUuid task = QUuid::createUuid();
    DayNote dup = DayNote::empty("2025-03-04");
    dup.updatedAt = at(2025, 3, 1);
    // Two plans for one task at the same start are duplicates, and only the first survives
    // cleanup. The clean note has no plans.
    dup.plans = {DayPlan{.taskID = task, .title = "a", .startMinutes = 540},
                 DayPlan{.taskID = task, .title = "b", .startMinutes = 540}};
    DayNote clean = DayNote::empty("2025-03-05");
    clean.updatedAt = at(2025, 3, 1);
    write(DayNoteStore::fileName, KivJSON::encode(KivJSON::encodeList(QList<DayNote>{dup, clean})));

    // Setting the clock before loading gives the restamp of the cleaned note a known value.
    clock.setNow(at(2025, 3, 6, 7));
    DayNoteStore loaded{QString()};
    ASSERT_EQ(loaded.allNotes().size(), 2);
    EXPECT_EQ(loaded.allNotes()[0].plans.size(), 1);
    EXPECT_EQ(loaded.allNotes()[0].plans[0].title, QStringLiteral("a"));
    EXPECT_EQ(loaded.allNotes()[0].updatedAt, clock.now());
    // Only the note that was cleaned gets a new stamp; the clean note keeps 1 March.
    EXPECT_EQ(loaded.allNotes()[1].updatedAt, at(2025, 3, 1));

    const QByteArray rewritten = bytes(DayNoteStore::fileName);
    // The load writes the cleaned notes back, byte for byte the encoding of allNotes.
    EXPECT_EQ(rewritten, KivJSON::encode(KivJSON::encodeList(loaded.allNotes())));
    DayNoteStore again{QString()};
    EXPECT_EQ(bytes(DayNoteStore::fileName), rewritten) << "a clean file is not rewritten";
}

TEST_F(DayNoteStoreTest, ReplaceAllCleansAndAlwaysSaves)
{
    const QUuid task = QUuid::createUuid();
    DayNote n = DayNote::empty("2025-03-04");
    // Two day-only plans for one task: cleanup keeps the first. replaceAll emits on every call,
    // even when handed the list it already holds.
    n.plans = {DayPlan{.taskID = task, .title = "x", .timed = false},
               DayPlan{.taskID = task, .title = "y", .timed = false}};
    store.replaceAll({n});
    EXPECT_EQ(store.allNotes()[0].plans.size(), 1);
    EXPECT_EQ(saves.count(), 1);
    store.replaceAll(store.allNotes());
    EXPECT_EQ(saves.count(), 2);
}

// A plan that doesn't read costs only itself: its day is read with the
// lines and every other plan, the plan is kept as it stood with its reason
// and told of, and every later write of the day, or of the file, keeps it.
TEST_F(DayNoteStoreTest, APlanThatDoesNotReadCostsOnlyItself)
{
    // The language setting is fixed for the reason and unreadNote texts compared below; nullopt at
    // the end resets it.
    Lang::setForTesting(false);
    const DayPlan good{.title = "Letters", .startMinutes = 540, .minutes = 30};
    const QString id = KivJSON::uuidString(QUuid::createUuid());
    struct Bad
    {
        const char *name;
        QJsonValue json;
        QString reason;
    };
    // Each bad plan carries the reason that decoding reports. 4294967296 lies above the int range
    // named in its reason, and "600" is text rather than a number.
    const Bad bad[] = {
        {"a missing title", QJsonObject{{"id", id}, {"startMinutes", 600}, {"minutes", 30}}, "“title” is missing"},
        {"an id that is no UUID",
         QJsonObject{{"id", "plan-7"}, {"title", "Walk"}, {"startMinutes", 600}, {"minutes", 30}},
         "“id” is “plan-7”, where an identifier (UUID) was wanted"},
        {"a length no number of minutes can be",
         QJsonObject{{"id", id}, {"title", "Walk"}, {"startMinutes", 600}, {"minutes", 4294967296.0}},
         "“minutes” is 4294967296, where a whole number up to ±2147483647 was wanted"},
        {"minutes as text", QJsonObject{{"id", id}, {"title", "Walk"}, {"startMinutes", "600"}, {"minutes", 30}},
         "“startMinutes” is text, where a whole number was wanted"},
        {"a task id that is no UUID",
         QJsonObject{{"id", id}, {"taskID", "t"}, {"title", "Walk"}, {"startMinutes", 600}, {"minutes", 30}},
         "“taskID” is “t”, where an identifier (UUID) was wanted"},
    };
    // The good plan comes first and the five bad ones follow in order, which is the order
    // unreadPlans keeps.
    QJsonArray plans{good.toJson()};
    for (const Bad &b : bad)
        plans.append(b.json);
    DayNote other = DayNote::empty("2025-03-05");
    other.intention = "Rest";
    // The day is written as raw JSON so that invalid plans can sit next to valid fields; the
    // second note comes from toJson.
    const QJsonObject day{{"day", "2025-03-04"},
                          {"intention", "Sit first"},
                          {"reflection", ""},
                          {"plans", plans},
                          {"updatedAt", "2025-03-04T08:00:00.000Z"}};
    write(DayNoteStore::fileName, QJsonDocument(QJsonArray{day, other.toJson()}).toJson());

    auto loaded = std::make_unique<DayNoteStore>(QString());
    ASSERT_EQ(loaded->allNotes().size(), 2);
    // No whole note failed, so unreadRecords stays empty. The bad plans remain with their day,
    // each holding its original JSON and its reason.
    EXPECT_TRUE(loaded->unreadRecords().isEmpty());
    const DayNote read = loaded->note(at(2025, 3, 4, 12));
    EXPECT_EQ(read.intention, QStringLiteral("Sit first"));
    EXPECT_EQ(read.plans, QList<DayPlan>{good});
    ASSERT_EQ(read.unreadPlans.size(), std::size(bad));
    for (qsizetype i = 0; i < read.unreadPlans.size(); ++i) {
        SCOPED_TRACE(bad[i].name);
        EXPECT_EQ(read.unreadPlans[i].json(), bad[i].json);
        EXPECT_EQ(read.unreadPlans[i].reason().toStdString(), bad[i].reason.toStdString());
    }
    // The file-level message counts the five unread plans.
    EXPECT_TRUE(loaded->unreadNote().startsWith(QStringLiteral("days.json holds entries that couldn’t be read: 5 (")))
        << loaded->unreadNote().toStdString();

    // Edits of the day, and of another day, write the plans back as they stood.
    const DayPlan added{.title = "Tea", .startMinutes = 900, .minutes = 15};
    // Edits on the day and on another day rewrite the file, yet the reload shows the unread plans
    // written back unchanged next to the new plan list.
    loaded->addPlan(added, at(2025, 3, 4));
    loaded->removePlan(good.id, at(2025, 3, 4));
    loaded->setIntention(QStringLiteral("Rest well"), at(2025, 3, 5));
    loaded = std::make_unique<DayNoteStore>(QString());
    const DayNote again = loaded->note(at(2025, 3, 4, 12));
    EXPECT_EQ(again.plans, QList<DayPlan>{added});
    EXPECT_EQ(again.unreadPlans, read.unreadPlans);
    EXPECT_EQ(loaded->note(at(2025, 3, 5)).intention, QStringLiteral("Rest well"));

    // Notes taken in from elsewhere that bring an unread plan are told of.
    QSignalSpy told(loaded.get(), &StoreBase::unreadChanged);
    // Handing the store its own notes brings no new unread plan and emits nothing. Adding a note
    // with one unread plan emits once and raises the count to 6.
    loaded->setAllNotes(loaded->allNotes());
    EXPECT_EQ(told.count(), 0);
    DayNote synced = DayNote::empty("2025-03-06");
    synced.unreadPlans = {UnreadRecord{"7", KivJSON::DecodeError{QStringLiteral("x")}}};
    loaded->setAllNotes(loaded->allNotes() + QList<DayNote>{synced});
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(loaded->unreadNote().startsWith(QStringLiteral("days.json holds entries that couldn’t be read: 6 (")));
    Lang::setForTesting(std::nullopt);
}

} // namespace
