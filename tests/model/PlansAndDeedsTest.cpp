/*
 * Tests the plan and deed operations of rig.plans() on a ModelRig Rig. Day-only and timed plans
 * are placed, moved and removed, and each timed plan is mirrored as an event in the chosen plan
 * calendar. Session records (deeds) are written, edited, removed and exported to the calendar.
 * PlansTest builds an English rig with a writable plan calendar and one local task. The
 * daylight-saving tests set the Berlin time zone before the rig is made, so wall-clock minutes can
 * be checked on days of 23 and 25 hours. Results are read back from the day notes, the fake
 * calendar's stored events and the session store.
 */
#include "ModelRig.h"

#include "model/DayClock.h"
#include "support/LanguageFixtures.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

// A writable calendar "Plans" chosen for timed plans.
void choosePlanCalendar(Rig &rig)
{
    // The calendar is added and then chosen by id. Timed plans get events only when the chosen
    // plan calendar exists and is writable (see the next test).
    CalendarInfo plans;
    plans.id = QStringLiteral("plans");
    plans.title = QStringLiteral("Plans");
    plans.writable = true;
    rig.calendars.addCalendar(plans);
    rig.settings.setPlanCalendarIdentifier(QStringLiteral("plans"));
}

struct PlansTest : InEnglish
{
    Rig rig;
    AppModel *model = nullptr;
    LocalTask task;

    // The calendar and the task are set up before build(), so the built model starts with both.
    void SetUp() override
    {
        InEnglish::SetUp();
        choosePlanCalendar(rig);
        task = *rig.local.add(QStringLiteral("Letters"));
        model = &rig.build();
    }

    QDateTime today() const { return rig.clock.now(); }
    // Plans are read from the day store's note for that day.
    QList<DayPlan> plansOn(const QDateTime &day) const { return rig.days.note(day).plans; }

    DayPlan timedPlan(int startMinutes, int minutes = 30) const
    {
        DayPlan plan;
        plan.taskID = task.id;
        plan.title = task.title;
        plan.startMinutes = startMinutes;
        plan.minutes = minutes;
        plan.timed = true;
        return plan;
    }

    // A missing event id reads as no event, so a test can check that a plan or record has no event
    // in one call.
    std::optional<CalendarEvent> event(const std::optional<QString> &id)
    {
        if (!id)
            return std::nullopt;
        return rig.calendars.eventWithId(*id);
    }
};

TEST_F(PlansTest, ATaskStandsOnceUntimedAndATimeTakesItsPlace)
{
    // placeOnDay makes a day-only plan of 30 minutes. Called again for the same task and day, it
    // returns that same plan.
    const DayPlan untimed = rig.plans().placeOnDay(task, today());
    EXPECT_FALSE(untimed.timed);
    EXPECT_EQ(untimed.minutes, 30);
    EXPECT_EQ(rig.plans().placeOnDay(task, today()).id, untimed.id); // the same plan the second time
    DayPlan again = untimed;
    again.id = QUuid::createUuid();
    // A second day-only plan for the same task and day, even with a new id, is not added.
    rig.plans().placePlan(again, today());
    ASSERT_EQ(plansOn(today()).size(), 1);
    EXPECT_TRUE(rig.calendars.storedEvents().isEmpty()); // day-only plans never reach the calendar

    // A time for the task replaces its day-only plan and is mirrored as an event.
    rig.plans().placePlan(timedPlan(600), today());
    ASSERT_EQ(plansOn(today()).size(), 1);
    const DayPlan timed = plansOn(today()).first();
    EXPECT_TRUE(timed.timed);
    const std::optional<CalendarEvent> written = event(timed.eventID);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->calendarId, QStringLiteral("plans"));
    // A plan event's title is a mark followed by the task title. Its start and end are the plan's
    // minutes on the plan's date.
    EXPECT_EQ(written->title, QStringLiteral("○ Letters"));
    EXPECT_EQ(written->start, QDateTime(today().date(), QTime(10, 0)));
    EXPECT_EQ(written->end, QDateTime(today().date(), QTime(10, 30)));

    // A second time on the same day is a second plan; a day-only placement
    // of a task with a time adds nothing.
    rig.plans().placePlan(timedPlan(14 * 60), today());
    DayPlan dayOnly = untimed;
    dayOnly.id = QUuid::createUuid();
    rig.plans().placePlan(dayOnly, today());
    // When the task already has a timed plan that day, placeOnDay returns that plan instead of
    // making a new one.
    EXPECT_EQ(rig.plans().placeOnDay(task, today()).id, timed.id);
    EXPECT_EQ(plansOn(today()).size(), 2);
    EXPECT_EQ(rig.calendars.storedEvents().size(), 2);

    // Free plans (without a task) are never merged.
    DayPlan free = timedPlan(16 * 60);
    free.taskID.reset();
    rig.plans().placePlan(free, today());
    rig.plans().placePlan(free, today());
    // The count is 4: two timed task plans and two entries for the same free plan placed twice.
    EXPECT_EQ(plansOn(today()).size(), 4);
}

TEST_F(PlansTest, WithoutAWritablePlanCalendarTimedPlansAreKeptWithoutEvents)
{
    // The first pass chooses no calendar. The second chooses an id that was never added to the
    // fake calendars.
    for (const std::optional<QString> &calendar : {std::optional<QString>(), std::optional<QString>("rounds-gone")}) {
        rig.settings.setPlanCalendarIdentifier(calendar);
        DayPlan plan = timedPlan(600);
        plan.eventID = QStringLiteral("stale"); // never kept: the calendar's answer is
        rig.plans().placePlan(plan, today());
        // Each pass stores its plan with no event id, and the two passes leave 2 plans.
        EXPECT_FALSE(plansOn(today()).last().eventID);
    }
    EXPECT_TRUE(rig.calendars.storedEvents().isEmpty());
    EXPECT_EQ(plansOn(today()).size(), 2);
}

TEST_F(PlansTest, MovingAPlanRewritesItsEvent)
{
    // A free plan is placed first, so the moved plan is second and the test can check that the
    // move keeps its position.
    DayPlan other = timedPlan(8 * 60);
    other.taskID.reset();
    rig.plans().placePlan(other, today());
    rig.plans().placePlan(timedPlan(600), today());
    const DayPlan placed = plansOn(today()).last();
    ASSERT_TRUE(placed.eventID);

    // movePlan sets the new start and length, deletes the old event and writes a new one.
    rig.plans().movePlan(placed.id, 11 * 60, 45, today());
    ASSERT_EQ(plansOn(today()).size(), 2);
    const DayPlan moved = plansOn(today()).last(); // the order is kept
    EXPECT_EQ(moved.id, placed.id);
    EXPECT_EQ(moved.startMinutes, 11 * 60);
    EXPECT_EQ(moved.minutes, 45);
    ASSERT_TRUE(moved.eventID);
    // The event is replaced, not edited in place, so its id changes.
    EXPECT_NE(moved.eventID, placed.eventID);
    EXPECT_FALSE(event(placed.eventID)); // the old event is gone
    const std::optional<CalendarEvent> rewritten = event(moved.eventID);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->start, QDateTime(today().date(), QTime(11, 0)));
    EXPECT_EQ(rewritten->end, QDateTime(today().date(), QTime(11, 45)));

    // A day-only plan moved into the day's hours gets a time and an event.
    const QDateTime tomorrow = today().addDays(1);
    const DayPlan untimed = rig.plans().placeOnDay(task, tomorrow);
    // Moving a day-only plan to a time makes it timed and writes its event.
    rig.plans().movePlan(untimed.id, 9 * 60, 30, tomorrow);
    const DayPlan nowTimed = plansOn(tomorrow).first();
    EXPECT_TRUE(nowTimed.timed);
    ASSERT_TRUE(event(nowTimed.eventID));
    EXPECT_EQ(event(nowTimed.eventID)->start, QDateTime(tomorrow.date(), QTime(9, 0)));

    // An unknown plan moves nothing.
    const int events = rig.calendars.storedEvents().size();
    // An unknown plan id leaves the plans and the events as they were.
    rig.plans().movePlan(QUuid::createUuid(), 0, 30, today());
    EXPECT_EQ(rig.calendars.storedEvents().size(), events);
}

TEST_F(PlansTest, RemovingPlansRemovesTheirEvents)
{
    const QDateTime yesterday = today().addDays(-1);
    const QDateTime later = today().addDays(3);
    // Two timed plans on each of three days make 6 events.
    for (const QDateTime &day : {yesterday, today(), later}) {
        rig.plans().placePlan(timedPlan(600), day);
        rig.plans().placePlan(timedPlan(900), day);
    }
    ASSERT_EQ(rig.calendars.storedEvents().size(), 6);
    // placedDays lists the start of each day, from the given day on, that holds a plan for the
    // task. Yesterday is not listed.
    EXPECT_EQ(rig.plans().placedDays(task.id, today()),
              (QList<QDateTime>{today().date().startOfDay(), later.date().startOfDay()}));

    const DayPlan first = plansOn(today()).first();
    // removePlan takes one plan off one day together with its event.
    rig.plans().removePlan(first.id, today());
    EXPECT_FALSE(event(first.eventID));
    EXPECT_EQ(plansOn(today()).size(), 1);

    // From today on: today's and later plans go with their events, yesterday's stay.
    rig.plans().unplaceFrom(task.id, today());
    EXPECT_TRUE(plansOn(today()).isEmpty());
    EXPECT_TRUE(plansOn(later).isEmpty());
    EXPECT_EQ(plansOn(yesterday).size(), 2);
    // The 2 events left are yesterday's.
    EXPECT_EQ(rig.calendars.storedEvents().size(), 2);
    EXPECT_TRUE(rig.plans().placedDays(task.id, today()).isEmpty());

    // unplace clears only the given day.
    rig.plans().unplace(task.id, yesterday);
    EXPECT_TRUE(plansOn(yesterday).isEmpty());
    EXPECT_TRUE(rig.calendars.storedEvents().isEmpty());
}

// localTask resolves only a local reference whose id is the UUID of a stored task. A reminders
// reference with the same id, an id that is not a UUID, and a fresh UUID all give nothing.
TEST_F(PlansTest, LocalTaskOfAReference)
{
    const QString id = task.id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(rig.plans().localTask(TaskRef{QStringLiteral("local"), id, {}}), task);
    EXPECT_FALSE(rig.plans().localTask(TaskRef{QStringLiteral("reminders"), id, {}}));
    EXPECT_FALSE(rig.plans().localTask(TaskRef{QStringLiteral("local"), QStringLiteral("not-a-uuid"), {}}));
    EXPECT_FALSE(rig.plans().localTask(
        TaskRef{QStringLiteral("local"), QUuid::createUuid().toString(QUuid::WithoutBraces), {}}));
}

TEST_F(PlansTest, RemovingAndExportingDeeds)
{
    SessionRecord record;
    record.title = QStringLiteral("Letters");
    record.start = QDateTime(today().date(), QTime(8, 0));
    record.end = record.start.addSecs(25 * 60);
    record.completed = true;
    rig.store.append(record);

    // Exporting writes the title whatever the setting says, once.
    rig.settings.setCalendarShowsTitle(false);
    rig.settings.setCalendarIdentifier(QStringLiteral("rounds"));
    rig.plans().exportToCalendar(record);
    EXPECT_EQ(model->notice(), QStringLiteral("Written to the calendar."));
    const SessionRecord exported = rig.store.records().first();
    ASSERT_TRUE(event(exported.calendarEventID));
    EXPECT_EQ(event(exported.calendarEventID)->title, QStringLiteral("◯ Letters"));
    // The notice is cleared so the next check shows whether the second export set one.
    model->setNotice(std::nullopt);
    // The record already has an event id, so exporting it again writes no second event and gives
    // no notice.
    rig.plans().exportToCalendar(exported);
    EXPECT_FALSE(model->notice());
    EXPECT_EQ(rig.calendars.storedEvents().size(), 1);

    // Removing the deed removes its event and leaves a tombstone.
    rig.plans().removeDeed(exported.id);
    EXPECT_TRUE(rig.calendars.storedEvents().isEmpty());
    EXPECT_TRUE(rig.store.records().isEmpty());
    ASSERT_EQ(rig.store.allRecords().size(), 1);
    EXPECT_EQ(rig.store.allRecords().first().deletedAt, today());
    rig.plans().removeDeed(QUuid::createUuid()); // unknown: nothing
    EXPECT_EQ(rig.store.allRecords().size(), 1);
}

// The history window may hand over a copy taken before the record was
// deleted or edited, here or on another device and synced since.
TEST_F(PlansTest, ExportingAStaleCopyWritesOnlyTheLiveStoredRecord)
{
    rig.settings.setCalendarIdentifier(QStringLiteral("rounds"));
    auto deed = [&](const QString &title, int hour) {
        SessionRecord r;
        r.id = QUuid::createUuid();
        r.title = title;
        r.start = QDateTime(today().date(), QTime(hour, 0));
        r.end = r.start.addSecs(25 * 60);
        r.completed = true;
        return r;
    };
    const SessionRecord edited = deed(QStringLiteral("Letters"), 8);
    const SessionRecord deleted = deed(QStringLiteral("Reading"), 10);
    const SessionRecord unknown = deed(QStringLiteral("Walking"), 12);
    rig.store.append(edited);
    rig.store.append(deleted);

    // The store ends with the edited version of the first record and a tombstone for the second.
    // The copies held by the test stay stale.
    SessionRecord newer = edited;
    newer.title = QStringLiteral("Letters to Ann");
    newer.editedAt = today();
    rig.store.update(newer);
    rig.store.deleteRecord(deleted, today());
    // allRecords keeps the deleted record in second place, now as a tombstone.
    const SessionRecord tombstone = rig.store.allRecords().at(1);

    // Gone: nothing written, no event, the tombstone stays as it was.
    for (const SessionRecord &gone : {deleted, unknown}) {
        SCOPED_TRACE(gone.title.toStdString());
        rig.plans().exportToCalendar(gone);
        EXPECT_TRUE(rig.calendars.storedEvents().isEmpty());
        EXPECT_FALSE(model->notice());
    }
    EXPECT_EQ(rig.store.allRecords().size(), 2);
    EXPECT_EQ(rig.store.allRecords().at(1), tombstone);

    // Edited: the stored title is written and kept; only the event id is new.
    rig.plans().exportToCalendar(edited);
    const SessionRecord exported = *rig.store.liveRecord(edited.id);
    ASSERT_TRUE(event(exported.calendarEventID));
    EXPECT_EQ(event(exported.calendarEventID)->title, QStringLiteral("◯ Letters to Ann"));
    SessionRecord expected = newer;
    expected.calendarEventID = exported.calendarEventID;
    EXPECT_EQ(exported, expected);

    // A stale copy without the event id does not write a second event.
    rig.plans().exportToCalendar(edited);
    EXPECT_EQ(rig.calendars.storedEvents().size(), 1);
}

TEST_F(PlansTest, ExportFailuresAreTold)
{
    SessionRecord record;
    record.title = QStringLiteral("Letters");
    record.start = today();
    record.end = today().addSecs(60 * 25);
    rig.store.append(record);

    // A write error's text becomes the notice, and no event id is stored.
    rig.calendars.setWriteError(QStringLiteral("disk full"));
    rig.plans().exportToCalendar(record);
    EXPECT_EQ(model->notice(), QStringLiteral("disk full"));
    EXPECT_FALSE(rig.store.records().first().calendarEventID);

    rig.calendars.setAuthorization(CalendarAccess::Denied);
    rig.calendars.setGrantsAccess(false);
    // With access denied and the request refused, the export is stopped and the notice asks for
    // calendar access.
    rig.calendarService->requestAccess();
    rig.plans().exportToCalendar(record);
    EXPECT_EQ(model->notice(), QStringLiteral("Please allow calendar access in Settings first."));
}

// Plan minutes are wall-clock minutes of the day, also on the day the clocks
// go forward (2025-03-30 in Berlin has 23 hours).
TEST(PlanTimes, PlansLandOnTheWallClockOfADaylightSavingDay)
{
    // The rig's clock stands at 22:30 on the spring-forward day, so plans are placed on that day.
    ScopedTimeZone berlin("Europe/Berlin");
    Rig rig(QDateTime(QDate(2025, 3, 30), QTime(22, 30)));
    choosePlanCalendar(rig);
    rig.build();

    DayPlan plan;
    plan.title = QStringLiteral("Walk");
    plan.startMinutes = 600;
    plan.minutes = 60;
    rig.plans().placePlan(plan, rig.clock.now());
    ASSERT_EQ(rig.calendars.storedEvents().size(), 1);
    const CalendarEvent written = rig.calendars.storedEvents().first();
    // Wall-clock minutes: 600 is 10:00 even though an hour was skipped. Counting 600 real minutes
    // from midnight would give 11:00.
    EXPECT_EQ(written.start, QDateTime(QDate(2025, 3, 30), QTime(10, 0)));
    EXPECT_EQ(written.end, QDateTime(QDate(2025, 3, 30), QTime(11, 0)));

    // plan.id is the id of the plan passed to placePlan, so the move finds the stored plan. The
    // move lands at 23:00 on the same day.
    rig.plans().movePlan(plan.id, 23 * 60, 30, rig.clock.now());
    const CalendarEvent moved = rig.calendars.storedEvents().first();
    EXPECT_EQ(moved.start, QDateTime(QDate(2025, 3, 30), QTime(23, 0)));
}

struct DeedsTest : ::testing::Test
{
    // Members are set up in the order they are declared: the time zone first, then the rig, then
    // build(). The rig is therefore made and built under Berlin time.
    ScopedTimeZone berlin{"Europe/Berlin"};
    std::unique_ptr<Rig> rig = std::make_unique<Rig>(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    AppModel *model = &rig->build();

    // Only live records can be read this way; a tombstone or a missing id cannot.
    SessionRecord stored(const QUuid &id) const { return *rig->store.liveRecord(id); }
};

TEST_F(DeedsTest, ADeedStandsAtTheWallClockMinutesOfItsDay)
{
    struct Case
    {
        QDate day;
        int start, minutes;
        QTime from, to;
    };
    // 2025-03-30: clocks go from 2:00 to 3:00; 2025-10-26: from 3:00 back to 2:00.
    const Case cases[] = {
        {QDate(2025, 3, 30), 14 * 60, 45, QTime(14, 0), QTime(14, 45)},
        {QDate(2025, 10, 26), 14 * 60, 45, QTime(14, 0), QTime(14, 45)},
        {QDate(2025, 10, 26), 60, 30, QTime(1, 0), QTime(1, 30)},
        {QDate(2025, 3, 5), 23 * 60 + 30, 30, QTime(23, 30), QTime(0, 0)},
    };
    // The date-time at 20:00 only picks the day. The start and the length are wall-clock minutes
    // of that day.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.start));
        const SessionRecord r =
            rig->plans().writeDeed(QStringLiteral("walk"), c.start, c.minutes, QDateTime(c.day, QTime(20, 0)));
        const SessionRecord s = stored(r.id);
        EXPECT_EQ(s.start.toLocalTime().time(), c.from);
        EXPECT_EQ(s.end.toLocalTime().time(), c.to);
        EXPECT_EQ(s.start.toLocalTime().date(), c.day);
        // On every day the stored length in real seconds is minutes times 60. The 23:30 deed ends
        // at 00:00 of the next day.
        EXPECT_EQ(s.start.secsTo(s.end), c.minutes * 60);
        EXPECT_TRUE(s.isHandWritten());
        EXPECT_EQ(s.manual, true);
        EXPECT_TRUE(s.completed);
        EXPECT_EQ(s.phase, Phase::focus);
        EXPECT_FALSE(s.taskRef);
        // A written deed is hand-made and completed focus time, with no task and no event.
        EXPECT_FALSE(s.calendarEventID);
    }
}

TEST_F(DeedsTest, MinutesReadBackOnDaylightSavingDays)
{
    for (const QDate &day : {QDate(2025, 3, 30), QDate(2025, 10, 26)})
        for (int m : {0, 60, 179, 180, 600, 1439}) {
            const QDateTime at = DayClock::at(day, m);
            // Minutes 120 to 179 (2:00 to 2:59) are skipped on the March day, so 179 is left out
            // and 180 (3:00) is checked.
            if (day.month() == 3 && m >= 120 && m < 180)
                continue; // those minutes do not exist that day
            EXPECT_EQ(DayClock::minutesOf(at), m) << day.toString().toStdString() << " " << m;
            EXPECT_EQ(at.date(), day);
        }
    // A skipped minute moves forward by the gap: 150 (2:30) lands at 3:30. Minute 1440 is midnight
    // of the next day.
    EXPECT_EQ(DayClock::at(QDate(2025, 3, 30), 150).time(), QTime(3, 30)) << "a skipped minute lands after the gap";
    EXPECT_EQ(DayClock::at(QDate(2025, 3, 30), 1440), QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    // text writes hours without padding and minutes with two digits: 545 is 9 × 60 + 5, so 9:05.
    // 1440 is written 24:00, not 0:00.
    EXPECT_EQ(DayClock::text(1440), QStringLiteral("24:00"));
    EXPECT_EQ(DayClock::text(545), QStringLiteral("9:05"));
}

TEST_F(DeedsTest, BlankOrBrokenTitlesAreStoredAsOneLine)
{
    // A title of only blanks and line breaks is stored as a fixed fallback title.
    EXPECT_EQ(rig->plans().writeDeed(QStringLiteral(" \n "), 600, 30, rig->clock.now()).title, QStringLiteral("只管"));
    // CR, LF and the Unicode line and paragraph separators are removed, not turned into spaces, so
    // the result is abcd.
    EXPECT_EQ(rig->plans().writeDeed(QStringLiteral("a\r\nb\u2028c\u2029d"), 600, 30, rig->clock.now()).title,
              QStringLiteral("abcd"));
    EXPECT_EQ(rig->store.records().size(), 2);
}

TEST_F(DeedsTest, EditingMovesAHandWrittenDeedOnly)
{
    const QDateTime day(QDate(2025, 3, 30), QTime(12, 0));
    const SessionRecord deed = rig->plans().writeDeed(QStringLiteral("walk"), 600, 30, day);
    // The clock moves one minute, so editedAt can be told apart from the time the deed was
    // written.
    rig->clock.advance(60000);

    // The blank title keeps the old one. The start moves to 14:00, and the length of 0 becomes 1
    // minute.
    EXPECT_TRUE(rig->plans().editDeed(deed.id, QStringLiteral("  "), 14 * 60, 0, day));
    SessionRecord s = stored(deed.id);
    EXPECT_EQ(s.title, QStringLiteral("walk")) << "a blank title keeps the old one";
    EXPECT_EQ(s.start, QDateTime(QDate(2025, 3, 30), QTime(14, 0)));
    EXPECT_EQ(s.start.secsTo(s.end), 60) << "no deed shorter than a minute";
    EXPECT_EQ(s.editedAt, rig->clock.now());

    // Records of finished rounds never change.
    SessionRecord round;
    round.id = QUuid::createUuid();
    round.title = QStringLiteral("round");
    round.start = QDateTime(QDate(2025, 3, 30), QTime(9, 0, 12));
    round.end = round.start.addSecs(1500);
    round.completed = true;
    SessionRecord flagged = round;
    flagged.id = QUuid::createUuid();
    flagged.start = QDateTime(QDate(2025, 3, 30), QTime(9, 0));
    flagged.end = flagged.start.addSecs(1500);
    flagged.manual = false;
    SessionRecord withTask = flagged;
    withTask.id = QUuid::createUuid();
    withTask.manual.reset();
    withTask.taskRef = TaskRef{QStringLiteral("local"), QUuid::createUuid().toString(QUuid::WithoutBraces), {}};
    // editDeed refuses each of these records and leaves it exactly as stored, as it also does for
    // an unknown id.
    for (const SessionRecord &r : {round, flagged, withTask}) {
        rig->store.append(r);
        EXPECT_FALSE(rig->plans().editDeed(r.id, QStringLiteral("new"), 600, 30, day));
        EXPECT_EQ(stored(r.id), r);
    }
    EXPECT_FALSE(rig->plans().editDeed(QUuid::createUuid(), QStringLiteral("new"), 600, 30, day));
}

// Editing an exported deed deletes its old event and writes a new one at the new time, so one
// event remains.
TEST_F(DeedsTest, EditingADeedMovesItsCalendarCopy)
{
    const QDateTime day(QDate(2025, 3, 5), QTime(12, 0));
    SessionRecord deed = rig->plans().writeDeed(QStringLiteral("walk"), 600, 30, day);
    rig->settings.setCalendarIdentifier(QStringLiteral("rounds"));
    rig->plans().exportToCalendar(deed);
    const std::optional<QString> oldID = stored(deed.id).calendarEventID;
    ASSERT_TRUE(oldID);

    ASSERT_TRUE(rig->plans().editDeed(deed.id, QStringLiteral("run"), 15 * 60, 45, day));
    const SessionRecord s = stored(deed.id);
    ASSERT_TRUE(s.calendarEventID);
    EXPECT_FALSE(rig->calendars.eventWithId(*oldID)) << "the copy at the old time is gone";
    const std::optional<CalendarEvent> copy = rig->calendars.eventWithId(*s.calendarEventID);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->start, QDateTime(QDate(2025, 3, 5), QTime(15, 0)));
    EXPECT_EQ(copy->end, QDateTime(QDate(2025, 3, 5), QTime(15, 45)));
    EXPECT_EQ(rig->calendars.storedEvents().size(), 1);
}

} // namespace
