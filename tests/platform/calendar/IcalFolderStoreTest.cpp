/*
 * Tests the folder-backed calendar store against iCalendar files on disk. Each test writes .ics,
 * displayname and color files into a temporary account folder. It then reads them back through the
 * store's event, reminder and calendar queries, or writes through saveEvent, saveReminder,
 * completeReminder and removeEvent and checks the file text that results. The fixture installs a
 * fake clock before building the store and destroys the store before clearing the clock, so every
 * time the store reads and every change timer it arms use that clock. The Berlin zone makes
 * expected wall-clock times exact, including across the spring change, and later tests bound
 * recurrence work by reading a global step counter around a query.
 */
#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "platform/calendar/IcalDocument.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/calendar/module/RecurrenceRule.h"
#include "platform/files/Preferences.h"
#include "support/RepeatingItems.h"
#include "support/ScopedDirs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <ctime>
#include "support/ScopedTimeZone.h"

#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs each test in a zone with daylight saving (it changes on 2025-03-30 and
// 2025-10-26), with fresh folders and a clock that only moves by hand.
struct IcalStore : ::testing::Test
{
    // Gives each test its own root folder; the account and its two collection folders are made
    // beneath it in SetUp.
    ScopedDirs dirs;
    // Starts at 09:00 local on 2025-03-04, a Tuesday in winter time (UTC+1). Tests rely on this
    // for COMPLETED and createdAt stamps: 09:00 Berlin is 08:00 UTC.
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 0))};
    // Declared after the clock, so it is destroyed before the clock and the folders.
    ScopedTimeZone zone{"Europe/Berlin"};
    QString account;
    // Built in SetUp only after the clock and the accounts preference are in place, so its first
    // reads see both.
    std::unique_ptr<IcalFolderStore> store;

    void SetUp() override
    {
        // Must precede constructing the store so the store's timers and timestamps come from the
        // fake clock from the start.
        Clock::setCurrent(&clock);
        account = dirs.root() + QStringLiteral("/accounts/home");
        QDir().mkpath(account + QStringLiteral("/work"));
        QDir().mkpath(account + QStringLiteral("/todo"));
        // One account folder in the list; the access test removes this key to see the undetermined
        // state.
        Preferences::standard().setValue(IcalFolderStore::accountsKey(), QJsonArray{account});
        store = std::make_unique<IcalFolderStore>();
    }
    void TearDown() override
    {
        // Destroys the store while the fake clock is still current, so no timer the store armed
        // outlives the clock it points into.
        store.reset();
        Clock::setCurrent(nullptr);
    }

    // Paths in expectations (calendarId, listId, unreadable item paths) are built with this, so
    // they match the store's absolute folder paths exactly.
    QString path(const QString &relative) const { return account + QLatin1Char('/') + relative; }

    // Writes an item file, with the CRLF line ends of the format.
    void put(const QString &relative, const QString &body) const
    {
        // Only real newline characters are replaced. A two-character backslash-n inside a value,
        // as in the DESCRIPTION escapes some tests use, passes through unchanged as the iCalendar
        // escape.
        QString text = body;
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        // A fatal assertion here ends only this helper, not the calling test, which carries on
        // with the file missing.
        ASSERT_TRUE(DataFile::writeAtomically(path(relative), text.toUtf8()));
    }
    // Wraps the given VEVENT or VTIMEZONE lines in a VCALENDAR and stores them as work/<name>.ics,
    // so the file name becomes the item's file stem.
    void putEvent(const QString &name, const QString &lines) const
    {
        put(QStringLiteral("work/") + name + QStringLiteral(".ics"),
            QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\n") + lines
                + QStringLiteral("END:VCALENDAR\n"));
    }
    // Returns the raw file text with the CRLF line ends, so contains() checks match single
    // property lines.
    QString read(const QString &relative) const { return QString::fromUtf8(DataFile::read(path(relative)).bytes); }
    // Passes no calendar ids; other tests pass a list of calendar folder paths to narrow the read
    // to those calendars.
    QList<CalendarEvent> day(int month, int dayOfMonth) const
    {
        return store->eventsOnDay(QDate(2025, month, dayOfMonth), {});
    }
};

// Builds a local wall-clock time in 2025 under the fixture's zone. at(3, 30, 9) is after the
// spring change, so it is 07:00 UTC, while at(3, 4, 9) is 08:00 UTC.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

} // namespace

// COUNT=6 from Monday 3 March gives the 3rd, 10th, 17th, 24th, 31st and 7 April. The EXDATE drops
// the 10th and the RECURRENCE-ID block replaces the 17th, leaving five events in the range.
TEST_F(IcalStore, WeeklySeriesHonoursExdateAndMovedOccurrenceAcrossDaylightSaving)
{
    putEvent(QStringLiteral("weekly"),
             QStringLiteral(
                 "BEGIN:VEVENT\nUID:weekly\nSUMMARY:Standup\n"
                 "DTSTART;TZID=Europe/Berlin:20250303T090000\nDTEND;TZID=Europe/Berlin:20250303T100000\n"
                 "RRULE:FREQ=WEEKLY;COUNT=6\nEXDATE;TZID=Europe/Berlin:20250310T090000\nEND:VEVENT\n"
                 "BEGIN:VEVENT\nUID:weekly\nSUMMARY:Standup moved\nRECURRENCE-ID;TZID=Europe/Berlin:20250317T090000\n"
                 "DTSTART;TZID=Europe/Berlin:20250318T140000\nDTEND;TZID=Europe/Berlin:20250318T143000\nEND:VEVENT\n"));

    // The range, 1 March to 1 May, holds all six generated dates, so only EXDATE and the override
    // decide the count.
    const QList<CalendarEvent> all = store->events(at(3, 1, 0), at(5, 1, 0), {});
    QList<QDateTime> starts;
    for (const CalendarEvent &e : all)
        starts.append(e.start);
    // The 10th is excluded, the 17th moved to the 18th; after the change to
    // summer time on the 30th the series stays at 09:00 on the wall clock.
    EXPECT_EQ(starts, (QList<QDateTime>{at(3, 3, 9), at(3, 18, 14), at(3, 24, 9), at(3, 31, 9), at(4, 7, 9)}));
    ASSERT_EQ(all.size(), 5);
    // The 31st is after the change, yet the one-hour length from DTSTART to DTEND still ends at
    // 10:00 local, not 11:00.
    EXPECT_EQ(all[3].end, at(3, 31, 10));
    EXPECT_EQ(all[1].title, QStringLiteral("Standup moved"));
    // The override's own DTEND sets this end, not the series' one-hour length.
    EXPECT_EQ(all[1].end, at(3, 18, 14, 30));
    // occurrenceDate keeps the slot the override replaces (the 17th at 09:00), which is how a
    // later save or remove finds that occurrence.
    EXPECT_EQ(all[1].occurrenceDate, at(3, 17, 9));
    EXPECT_TRUE(all[1].recurring);
    // The calendar id is the collection folder's path and the title falls back to the folder name,
    // as the folder has no displayname file.
    EXPECT_EQ(all[1].calendarId, path(QStringLiteral("work")));
    EXPECT_EQ(all[1].calendarTitle, QStringLiteral("work"));

    // Reading a single day must give the same answer as the range read: nothing on the excluded
    // 10th or on the 17th the override vacated.
    EXPECT_TRUE(day(3, 10).isEmpty());
    EXPECT_TRUE(day(3, 17).isEmpty());
    EXPECT_EQ(day(3, 18).size(), 1);
}

// On 12 March New York is UTC-4 and Berlin UTC+1, so 09:00 there is 13:00 UTC and 14:00 here. The
// 45-minute DURATION then ends the event at 14:45.
TEST_F(IcalStore, ReadsZonesFloatingTimesAllDayAndFreeEvents)
{
    // New York is already on summer time on 12 March, Berlin not yet: 5 hours apart.
    putEvent(QStringLiteral("ny"),
             QStringLiteral("BEGIN:VEVENT\nUID:ny\nSUMMARY:Call\nDTSTART;TZID=America/New_York:20250312T090000\n"
                            "DURATION:PT45M\nEND:VEVENT\n"));
    // 12:00Z is 13:00 in Berlin winter time. It sorts before the New York call at 14:00, and
    // TRANSPARENT maps to Free.
    putEvent(QStringLiteral("utc"), QStringLiteral("BEGIN:VEVENT\nUID:utc\nDTSTART:20250312T120000Z\nDTEND:"
                                                   "20250312T123000Z\nTRANSP:TRANSPARENT\nEND:VEVENT\n"));
    // Has no TZID and no Z, so it is read on the local clock: 09:00 on the change day stays 09:00.
    putEvent(
        QStringLiteral("float"),
        QStringLiteral("BEGIN:VEVENT\nUID:float\nSUMMARY:Floating\nDTSTART:20250330T090000\nDTEND:20250330T100000\n"
                       "DESCRIPTION:line one\\nline two\nEND:VEVENT\n"));
    // All-day DTEND is exclusive: the trip covers 29, 30 and 31 March, which is why 1 April reads
    // empty.
    putEvent(QStringLiteral("trip"), QStringLiteral("BEGIN:VEVENT\nUID:trip\nSUMMARY:Trip\nDTSTART;VALUE=DATE:"
                                                    "20250329\nDTEND;VALUE=DATE:20250401\nEND:VEVENT\n"));
    // Berlin's spring change is at 02:00, after this event ends, so 23:30 to 00:45 is a plain 75
    // minutes and it appears on the 30th as well as the 29th.
    putEvent(QStringLiteral("late"),
             QStringLiteral("BEGIN:VEVENT\nUID:late\nSUMMARY:Late\nDTSTART;TZID=Europe/Berlin:20250329T233000\n"
                            "DTEND;TZID=Europe/Berlin:20250330T004500\nEND:VEVENT\n"));

    const QList<CalendarEvent> twelfth = day(3, 12);
    ASSERT_EQ(twelfth.size(), 2);
    EXPECT_EQ(twelfth[0].id, QStringLiteral("utc"));
    EXPECT_EQ(twelfth[0].start, at(3, 12, 13));
    EXPECT_EQ(twelfth[0].availability, EventAvailability::Free);
    // The UTC item has no SUMMARY, so its title is empty rather than a placeholder.
    EXPECT_TRUE(twelfth[0].title.isEmpty());
    EXPECT_EQ(twelfth[1].start, at(3, 12, 14));
    EXPECT_EQ(twelfth[1].end, at(3, 12, 14, 45));
    EXPECT_EQ(twelfth[1].availability, EventAvailability::Busy);

    // The day of the change to summer time has 23 hours; it holds the
    // multi-day event, the event from the evening before and the floating one.
    const QList<CalendarEvent> changeDay = day(3, 30);
    // Expected order is all-day first, then by start: the trip, the 23:30 event from the 29th,
    // then the floating 09:00 one.
    ASSERT_EQ(changeDay.size(), 3);
    EXPECT_EQ(changeDay[0].id, QStringLiteral("trip"));
    EXPECT_TRUE(changeDay[0].allDay);
    EXPECT_EQ(changeDay[0].start, at(3, 29, 0));
    EXPECT_EQ(changeDay[0].end, at(4, 1, 0));
    EXPECT_EQ(changeDay[1].id, QStringLiteral("late"));
    EXPECT_EQ(changeDay[1].start.secsTo(changeDay[1].end), 75 * 60);
    EXPECT_EQ(changeDay[2].start, at(3, 30, 9));
    // The DESCRIPTION's backslash-n escape is turned back into a real line break.
    EXPECT_EQ(changeDay[2].notes, QStringLiteral("line one\nline two"));

    // Only the trip reaches the 31st, and nothing reaches 1 April because of the exclusive all-day
    // end.
    EXPECT_EQ(day(3, 31).size(), 1);
    EXPECT_TRUE(day(4, 1).isEmpty());
}

// The file carries parameters, unknown and custom properties, an attendee and an alarm. A save
// must rewrite only the properties the event model holds and leave the rest byte-for-byte.
TEST_F(IcalStore, EditKeepsEveryPropertyItDoesNotSet)
{
    putEvent(QStringLiteral("keep"),
             QStringLiteral(
                 "BEGIN:VEVENT\nUID:keep\nSUMMARY;LANGUAGE=en:Old\nDTSTART;TZID=America/New_York:20250312T090000\n"
                 "DTEND;TZID=America/New_York:20250312T100000\nX-CUSTOM;X-PARAM=1:kept\nCOLOR:red\nFUTURE-PROP:stays\n"
                 "ATTENDEE;CN=Ann:mailto:ann@example.org\n"
                 "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Soon\nTRIGGER:-PT10M\nEND:VALARM\nEND:VEVENT\n"));
    // Has no RECURRENCE-ID, so the event is found by UID alone and saving it writes back to
    // keep.ics.
    std::optional<CalendarEvent> e = store->eventWithId(QStringLiteral("keep"));
    ASSERT_TRUE(e);
    e->title = QStringLiteral("New");
    e->notes = QStringLiteral("written");
    // The new start is given in Berlin time but the file keeps the event's own zone. On 13 March,
    // 15:00 Berlin is 14:00 UTC, which is 10:00 in New York (UTC-4), the DTSTART value checked
    // below.
    e->start = at(3, 13, 15);
    e->end = at(3, 13, 16);
    e->availability = EventAvailability::Free;
    QString error;
    // The save returns the event id, the UID, and on failure the error text explains the failed
    // assertion.
    ASSERT_EQ(store->saveEvent(*e, &error), QStringLiteral("keep")) << error.toStdString();

    const QString text = read(QStringLiteral("work/keep.ics"));
    // SUMMARY keeps its LANGUAGE parameter with the new text, and Free is written as
    // TRANSP:TRANSPARENT.
    for (const char *kept : {"X-CUSTOM;X-PARAM=1:kept", "COLOR:red", "FUTURE-PROP:stays", "ATTENDEE;CN=Ann",
                             "BEGIN:VALARM", "TRIGGER:-PT10M", "SUMMARY;LANGUAGE=en:New",
                             "DTSTART;TZID=America/New_York:20250313T100000", "TRANSP:TRANSPARENT"})
        EXPECT_TRUE(text.contains(QLatin1String(kept))) << kept << "\n" << text.toStdString();
    // Editing must not add the program's own private X- properties to a file it did not create.
    EXPECT_FALSE(text.contains(QLatin1String("X-QUILLMERE")));

    // Read back through the store, not the text, to check the written values parse to the same
    // model values.
    const std::optional<CalendarEvent> back = store->eventWithId(QStringLiteral("keep"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, QStringLiteral("New"));
    EXPECT_EQ(back->notes, QStringLiteral("written"));
    EXPECT_EQ(back->start, at(3, 13, 15));
    EXPECT_EQ(back->end, at(3, 13, 16));
    EXPECT_EQ(back->availability, EventAvailability::Free);
}

// A new event has no source zone, so it is written in the local zone with a VTIMEZONE block that
// defines it, and gets a generated id used as its file stem.
TEST_F(IcalStore, WritesNewEventsInTheLocalZoneAndRemovesThem)
{
    CalendarEvent e;
    e.calendarId = path(QStringLiteral("work"));
    // Non-ASCII text in the title and notes must survive the UTF-8 round trip through the file.
    e.title = QStringLiteral("◯ 味わう");
    e.notes = QStringLiteral("味わう 25分\nOndrevel");
    e.start = at(3, 31, 9);
    e.end = at(3, 31, 9, 25);
    const std::optional<QString> id = store->saveEvent(e);
    ASSERT_TRUE(id);
    // New files are named after the returned id, so the path can be rebuilt from it.
    const QString file = QStringLiteral("work/") + *id + QStringLiteral(".ics");
    const QString text = read(file);
    EXPECT_TRUE(text.contains(QLatin1String("DTSTART;TZID=Europe/Berlin:20250331T090000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("BEGIN:VTIMEZONE")));
    // SEQUENCE 0 is the default, so a first revision writes no SEQUENCE line.
    EXPECT_FALSE(text.contains(QLatin1String("SEQUENCE"))) << "a new event is at its first revision (0)";

    const QList<CalendarEvent> read = day(3, 31);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].id, *id);
    EXPECT_EQ(read[0].title, e.title);
    EXPECT_EQ(read[0].notes, e.notes);
    EXPECT_EQ(read[0].start, e.start);
    EXPECT_EQ(read[0].end, e.end);

    // Copies the event including the calendar id; leaving id unset makes this a second new event,
    // not an edit.
    CalendarEvent allDay = e;
    allDay.allDay = true;
    allDay.start = at(4, 2, 0);
    // End is exclusive for all-day events: 2 to 3 April is one day, so the 3rd reads empty.
    allDay.end = at(4, 3, 0);
    const std::optional<QString> allDayId = store->saveEvent(allDay);
    ASSERT_TRUE(allDayId);
    EXPECT_TRUE(store->eventWithId(*allDayId)->allDay);
    EXPECT_EQ(day(4, 2).size(), 1);
    EXPECT_TRUE(day(4, 3).isEmpty());

    // Removing deletes the whole file, as it holds only this event.
    EXPECT_TRUE(store->removeEvent(*id));
    EXPECT_FALSE(QFile::exists(path(file)));
    EXPECT_TRUE(day(3, 31).isEmpty());
    QString error;
    // A second remove of the same id fails and fills the error instead of silently succeeding.
    EXPECT_FALSE(store->removeEvent(*id, {}, &error));
    EXPECT_FALSE(error.isEmpty());

    e.calendarId = path(QStringLiteral("todo"));
    EXPECT_FALSE(store->saveEvent(e)) << "a reminders list takes no events";
}

TEST_F(IcalStore, EditsAndRemovesSingleOccurrencesOfASeries)
{
    // COUNT=5 gives 3 to 7 March at 07:00.
    putEvent(QStringLiteral("daily"),
             QStringLiteral("BEGIN:VEVENT\nUID:daily\nSUMMARY:Walk\nDTSTART;TZID=Europe/Berlin:20250303T070000\n"
                            "DTEND;TZID=Europe/Berlin:20250303T073000\nRRULE:FREQ=DAILY;COUNT=5\nEND:VEVENT\n"));
    // value(0) gives a default event if the day were empty, and the recurring check then fails
    // cleanly rather than indexing out of range.
    CalendarEvent fourth = day(3, 4).value(0);
    ASSERT_TRUE(fourth.recurring);
    fourth.title = QStringLiteral("Run");
    fourth.start = at(3, 4, 18);
    fourth.end = at(3, 4, 19);
    // Saving one occurrence of a series writes an override for its slot, not a change to the whole
    // series.
    ASSERT_TRUE(store->saveEvent(fourth));
    // Removes only the occurrence whose slot is 5 March 07:00, so the 5th disappears while the
    // rest of the series stays.
    ASSERT_TRUE(store->removeEvent(QStringLiteral("daily"), at(3, 5, 7)));

    const QList<CalendarEvent> all = store->events(at(3, 1, 0), at(3, 10, 0), {});
    QStringList seen;
    for (const CalendarEvent &e : all)
        seen.append(e.start.toString(QStringLiteral("dd HH:mm ")) + e.title);
    // The 4th appears once, moved to 18:00 with the new title, and the 5th is gone.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("03 07:00 Walk"), QStringLiteral("04 18:00 Run"),
                                 QStringLiteral("06 07:00 Walk"), QStringLiteral("07 07:00 Walk")}));
}

// Sets a list title and colour from the folder's side files, then reads, edits, completes and
// creates to-dos. Completed and cancelled to-dos must not be listed.
TEST_F(IcalStore, ListsIncompleteRemindersAndCompletesThem)
{
    put(QStringLiteral("todo/displayname"), QStringLiteral("Errands\n"));
    // The first six hex digits give the red, green and blue the colour check below expects.
    put(QStringLiteral("todo/color"), QStringLiteral("#FF2968FF"));
    put(QStringLiteral("todo/buy.ics"),
        QStringLiteral(
            "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\nBEGIN:VTODO\nUID:buy\nSUMMARY:Buy milk\n"
            "DESCRIPTION:two litres\nDUE;VALUE=DATE:20250305\nCREATED:20250301T080000Z\nX-APPLE-SORT-ORDER:7\n"
            "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT1H\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n"));
    put(QStringLiteral("todo/call.ics"),
        QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\nBEGIN:VTODO\nUID:call\nSUMMARY:Call\n"
                       "DUE;TZID=Europe/Berlin:20250306T143000\nEND:VTODO\nEND:VCALENDAR\n"));
    put(QStringLiteral("todo/done.ics"),
        QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\nBEGIN:VTODO\nUID:done\nSUMMARY:Done\n"
                       "STATUS:COMPLETED\nCOMPLETED:20250302T080000Z\nEND:VTODO\nEND:VCALENDAR\n"));
    put(QStringLiteral("todo/dropped.ics"),
        QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\nBEGIN:VTODO\nUID:dropped\nSUMMARY:Dropped\n"
                       "STATUS:CANCELLED\nEND:VTODO\nEND:VCALENDAR\n"));

    const QList<CalendarInfo> lists = store->calendars(CollectionKind::Reminders);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].title, QStringLiteral("Errands"));
    EXPECT_EQ(lists[0].color, QColor(0xFF, 0x29, 0x68));

    QList<Reminder> open = store->incompleteReminders();
    // done is COMPLETED and dropped is CANCELLED, so two of the four files remain. buy, due on the
    // 5th, is expected before call, due on the 6th.
    ASSERT_EQ(open.size(), 2);
    const Reminder &buy = open[0];
    EXPECT_EQ(buy.id, QStringLiteral("buy"));
    EXPECT_EQ(buy.title, QStringLiteral("Buy milk"));
    EXPECT_EQ(buy.notes, QStringLiteral("two litres"));
    // A DATE-valued DUE becomes local midnight with dueIsDate set, and a timed DUE keeps its time
    // with dueIsDate false.
    EXPECT_EQ(buy.due, at(3, 5, 0));
    EXPECT_TRUE(buy.dueIsDate);
    // CREATED 08:00Z is 09:00 in Berlin winter time.
    EXPECT_EQ(buy.createdAt, at(3, 1, 9));
    EXPECT_EQ(buy.listTitle, QStringLiteral("Errands"));
    EXPECT_EQ(buy.listId, path(QStringLiteral("todo")));
    EXPECT_EQ(open[1].due, at(3, 6, 14, 30));
    EXPECT_FALSE(open[1].dueIsDate);

    Reminder edited = buy;
    // Notes are written with the real newline escaped in DESCRIPTION, as the check after
    // completing shows.
    edited.notes = QStringLiteral("two litres\n2025-03-04 ◯◯");
    ASSERT_TRUE(store->saveReminder(edited));
    // Completing stamps COMPLETED with the fake clock's now: 09:00 Berlin on the 4th is 08:00Z. It
    // also sets STATUS and PERCENT-COMPLETE, while the unknown property, the alarm and the
    // date-only DUE remain.
    ASSERT_TRUE(store->completeReminder(QStringLiteral("buy")));
    const QString text = read(QStringLiteral("todo/buy.ics"));
    for (const char *kept :
         {"STATUS:COMPLETED", "COMPLETED:20250304T080000Z", "PERCENT-COMPLETE:100", "X-APPLE-SORT-ORDER:7",
          "BEGIN:VALARM", "DUE;VALUE=DATE:20250305", "DESCRIPTION:two litres\\n2025-03-04 ◯◯"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept << "\n" << text.toStdString();

    open = store->incompleteReminders();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].id, QStringLiteral("call"));
    // A completed reminder is still found by id; it is only left out of incompleteReminders.
    EXPECT_TRUE(store->reminder(QStringLiteral("buy"))->completed);
    // An id that exists only as an event, or not at all, gives no reminder.
    EXPECT_FALSE(store->reminder(QStringLiteral("weekly"))) << "no such reminder";

    Reminder fresh;
    fresh.listId = path(QStringLiteral("todo"));
    fresh.title = QStringLiteral("New one");
    fresh.due = at(3, 8, 0);
    fresh.dueIsDate = true;
    // A new reminder gets a generated id and its creation time from the fake clock.
    const std::optional<QString> id = store->saveReminder(fresh);
    ASSERT_TRUE(id);
    const std::optional<Reminder> back = store->reminder(*id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, fresh.title);
    EXPECT_EQ(back->due, fresh.due);
    EXPECT_EQ(back->createdAt, clock.now());
}

// Each row gives a folder, its optional displayname and one optional item, and the kind and title
// the store must report. The title falls back to the folder name when no displayname file exists.
TEST_F(IcalStore, ClassifiesCollectionsAndSkipsBrokenFiles)
{
    struct Case
    {
        const char *folder;
        const char *displayname; // nullptr: none
        const char *item;        // "VEVENT", "VTODO" or nullptr for an empty folder
        CollectionKind kind;
        const char *title;
    };
    const Case cases[] = {
        {"plain", nullptr, nullptr, CollectionKind::Events, "plain"},
        {"named-list", "Shopping list", nullptr, CollectionKind::Reminders, "Shopping list"},
        {"reminders", "Quillmere", nullptr, CollectionKind::Reminders, "Quillmere"},
        {"tasks-but-events", nullptr, "VEVENT", CollectionKind::Events, "tasks-but-events"},
        {"mixed", "Family", "VTODO", CollectionKind::Reminders, "Family"},
    };
    // The fixture's two folders are removed so only the listed cases and their files are in the
    // account.
    QDir(path(QStringLiteral("work"))).removeRecursively();
    QDir(path(QStringLiteral("todo"))).removeRecursively();
    for (const Case &c : cases) {
        const QString folder = QString::fromLatin1(c.folder);
        QDir().mkpath(path(folder));
        if (c.displayname)
            put(folder + QStringLiteral("/displayname"), QString::fromUtf8(c.displayname));
        if (c.item)
            put(folder + QStringLiteral("/x.ics"),
                QStringLiteral("BEGIN:VCALENDAR\nBEGIN:%1\nUID:x-%2\nDTSTART:20250304T100000\nEND:%1\nEND:VCALENDAR\n")
                    .arg(QLatin1String(c.item), folder));
    }
    for (const Case &c : cases) {
        // Looks up each folder by its absolute path, which is the calendar id.
        const std::optional<CalendarInfo> info = store->calendar(path(QString::fromLatin1(c.folder)));
        ASSERT_TRUE(info) << c.folder;
        EXPECT_EQ(info->kind, c.kind) << c.folder;
        EXPECT_EQ(info->title, QString::fromUtf8(c.title)) << c.folder;
        // The account title is the account folder's name, home in the fixture.
        EXPECT_EQ(info->accountTitle, QStringLiteral("home"));
        EXPECT_TRUE(info->writable);
    }

    // Garbage, an item without UID, an empty file and an unreadable file are
    // skipped; the good item beside them is still read, and nothing is renamed.
    put(QStringLiteral("plain/good.ics"),
        QStringLiteral(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:good\nDTSTART:20250304T100000\nEND:VEVENT\nEND:VCALENDAR\n"));
    // Bytes that are not a calendar at all; only the good file in this folder should yield an
    // event.
    put(QStringLiteral("plain/garbage.ics"), QStringLiteral("\x01\x02 not a calendar at all"));
    // Truncated mid-property with no END lines, so it must be skipped without stopping the
    // folder's read.
    put(QStringLiteral("plain/cut.ics"), QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:2025"));
    put(QStringLiteral("plain/nouid.ics"),
        QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20250304T110000\nEND:VEVENT\nEND:VCALENDAR\n"));
    put(QStringLiteral("plain/empty.ics"), QString());
    put(QStringLiteral("plain/locked.ics"),
        QStringLiteral(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:locked\nDTSTART:20250304T120000\nEND:VEVENT\nEND:VCALENDAR\n"));
    // Clears every permission bit so a normal user cannot open the file.
    QFile::setPermissions(path(QStringLiteral("plain/locked.ics")), QFileDevice::Permissions());
    QStringList ids;
    for (const CalendarEvent &e : store->eventsOnDay(QDate(2025, 3, 4), {path(QStringLiteral("plain"))}))
        ids.append(e.id);
    // Root ignores file permission bits, so the locked file is readable and its event appears too.
    if (geteuid() != 0)
        EXPECT_EQ(ids, QStringList{QStringLiteral("good")});
    else
        EXPECT_EQ(ids, (QStringList{QStringLiteral("good"), QStringLiteral("locked")}));
    // Six files were written (good, garbage, cut, nouid, empty, locked) and all six are still
    // present, so skipped files are not renamed or removed.
    EXPECT_EQ(QDir(path(QStringLiteral("plain"))).entryList(QDir::Files).size(), 6);
}

// Access state comes from the configured account folders: none gives NotDetermined and empty
// results. A granted request sets up a default account, and an unwritable folder gives Denied.
TEST_F(IcalStore, AccessFollowsTheAccountFolders)
{
    Preferences::standard().remove(IcalFolderStore::accountsKey());
    EXPECT_EQ(store->authorization(), CalendarAccess::NotDetermined);
    EXPECT_TRUE(store->calendars(CollectionKind::Events).isEmpty());
    EXPECT_TRUE(store->incompleteReminders().isEmpty());

    QString error;
    // With no account configured, this creates the default account folder with one events calendar
    // and one task list, and records it in the preferences.
    ASSERT_TRUE(store->requestAccess(&error)) << error.toStdString();
    EXPECT_EQ(store->authorization(), CalendarAccess::FullAccess);
    EXPECT_EQ(store->accountFolders(), QStringList{IcalFolderStore::defaultAccountFolder()});
    const QList<CalendarInfo> calendars = store->calendars(CollectionKind::Events);
    const QList<CalendarInfo> lists = store->calendars(CollectionKind::Reminders);
    ASSERT_EQ(calendars.size(), 1);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(calendars[0].title, QStringLiteral("Quillmere"));
    // The list's title must differ from the calendar's title; the message below gives the reason.
    EXPECT_EQ(lists[0].title, QStringLiteral("Quillmere tasks"))
        << "not the calendar's name: programs that read both tell them apart by it";
    EXPECT_EQ(store->defaultCalendarForNewEvents()->id, calendars[0].id);
    // A second request must not make a second default account or more calendars.
    EXPECT_TRUE(store->requestAccess()) << "asking again changes nothing";
    EXPECT_EQ(store->calendars(CollectionKind::Events).size(), 1);

    if (geteuid() != 0) {
        // An account folder that cannot be written is a refusal.
        Preferences::standard().setValue(IcalFolderStore::accountsKey(), QJsonArray{account});
        // Removes the owner's write bit; root would ignore it, hence the guard above.
        QFile::setPermissions(account, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(store->authorization(), CalendarAccess::Denied);
        // Denied hides events as well as blocking writes.
        EXPECT_TRUE(store->events(at(3, 1, 0), at(4, 1, 0), {}).isEmpty());
        CalendarEvent e;
        e.calendarId = path(QStringLiteral("work"));
        e.start = at(3, 5, 9);
        e.end = at(3, 5, 10);
        EXPECT_FALSE(store->saveEvent(e));
        // Write permission is restored before the test ends so the temporary folders can be
        // written again.
        QFile::setPermissions(account, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Changes are reported through one changed signal after kChangeDelayMs of quiet on the fake clock,
// whether they come from the store's own writes or from files written by others.
TEST_F(IcalStore, ReportsChangesOnceAfterAQuietTime)
{
    QSignalSpy spy(store.get(), &CalendarStore::changed);
    CalendarEvent e;
    e.calendarId = path(QStringLiteral("work"));
    e.start = at(3, 5, 9);
    e.end = at(3, 5, 10);
    ASSERT_TRUE(store->saveEvent(e));
    // Two saves in a row must still yield only one signal after the delay.
    ASSERT_TRUE(store->saveEvent(e));
    // One millisecond short of the delay, nothing has fired yet; the final millisecond fires
    // exactly one signal.
    clock.advance(IcalFolderStore::kChangeDelayMs - 1);
    EXPECT_EQ(spy.count(), 0);
    clock.advance(1);
    EXPECT_EQ(spy.count(), 1);

    // A file written by another program is seen through the folder watch.
    putEvent(QStringLiteral("outside"),
             QStringLiteral("BEGIN:VEVENT\nUID:outside\nDTSTART:20250305T120000\nEND:VEVENT\n"));
    // The folder watch is delivered through the real event loop, so events are pumped for up to
    // five real seconds until the store has armed its delay timer on the fake clock.
    const QDeadlineTimer patience(5000);
    while (clock.pendingCount() == 0 && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Advancing the full delay then fires that timer, making the second signal.
    clock.advance(IcalFolderStore::kChangeDelayMs);
    EXPECT_EQ(spy.count(), 2);
}

namespace {

// Formats each start as month, day and time so a series' occurrences compare as one list of
// strings.
QStringList startsOf(const QList<CalendarEvent> &events)
{
    QStringList out;
    for (const CalendarEvent &e : events)
        out << e.start.toString(QStringLiteral("MM-dd HH:mm"));
    return out;
}

} // namespace

// Every RDATE and every RRULE of a series counts, however they are written:
// one value a line or several, and two rules side by side.
TEST_F(IcalStore, EveryExtraDateAndEveryRuleOfASeriesCounts)
{
    // DTSTART plus four RDATE values: two one per line and two on one line separated by a comma,
    // all taking the base event's 30-minute length.
    putEvent(QStringLiteral("extra"),
             QStringLiteral("BEGIN:VEVENT\nUID:extra\nSUMMARY:Review\nDESCRIPTION:room 4\n"
                            "DTSTART;TZID=Europe/Berlin:20250303T090000\nDTEND;TZID=Europe/Berlin:20250303T093000\n"
                            "RDATE;TZID=Europe/Berlin:20250305T090000\nRDATE;TZID=Europe/Berlin:20250307T140000\n"
                            "RDATE;TZID=Europe/Berlin:20250311T090000,20250313T090000\nEND:VEVENT\n"));
    // Weekly Mondays COUNT=3 gives 3, 10 and 17 March; monthly on the 15th COUNT=2 gives 15 March
    // and 15 April. The union sorted by start is the expected list.
    putEvent(QStringLiteral("rules"),
             QStringLiteral(
                 "BEGIN:VEVENT\nUID:rules\nSUMMARY:Sync\nDTSTART;TZID=Europe/Berlin:20250303T120000\nDURATION:PT15M\n"
                 "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3\nRRULE:FREQ=MONTHLY;BYMONTHDAY=15;COUNT=2\nEND:VEVENT\n"));

    const QList<CalendarEvent> extra = store->events(at(3, 1, 0), at(4, 1, 0), {path(QStringLiteral("work"))});
    QList<CalendarEvent> reviews;
    QList<CalendarEvent> syncs;
    for (const CalendarEvent &e : extra)
        (e.id == QStringLiteral("extra") ? reviews : syncs).append(e);
    EXPECT_EQ(startsOf(reviews),
              (QStringList{"03-03 09:00", "03-05 09:00", "03-07 14:00", "03-11 09:00", "03-13 09:00"}));
    for (const CalendarEvent &e : reviews) {
        EXPECT_EQ(e.title, QStringLiteral("Review"));
        EXPECT_EQ(e.notes, QStringLiteral("room 4"));
        EXPECT_EQ(e.start.secsTo(e.end), 30 * 60);
        EXPECT_TRUE(e.recurring);
    }
    EXPECT_EQ(startsOf(syncs), (QStringList{"03-03 12:00", "03-10 12:00", "03-15 12:00", "03-17 12:00"}));
    // Only the monthly rule reaches April, and the weekly rule's count ended on 17 March.
    EXPECT_EQ(startsOf(store->events(at(4, 1, 0), at(5, 1, 0), {})), QStringList{"04-15 12:00"});
}

// A zone name the file does not define and the system does not know is the
// local wall clock, not UTC; a zone the file defines is read by that
// definition; a Windows zone name is the system's zone. An EXDATE in the
// same unknown zone still takes its occurrence out.
TEST_F(IcalStore, ZoneNamesAreTheFilesOwnTheSystemsOrTheLocalWallClock)
{
    // FOO is neither defined in the file nor known to the system, so 09:00 stays 09:00 local.
    putEvent(
        QStringLiteral("foo"),
        QStringLiteral(
            "BEGIN:VEVENT\nUID:foo\nSUMMARY:Foo\nDTSTART;TZID=FOO:20250312T090000\nDTEND;TZID=FOO:20250312T100000\n"
            "END:VEVENT\n"));
    // The file's own VTIMEZONE gives a fixed +04:00 offset, so its definition, not the system's,
    // decides the time.
    putEvent(QStringLiteral("reunion"),
             QStringLiteral(
                 "BEGIN:VTIMEZONE\nTZID:IndianReunion\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0400\n"
                 "TZOFFSETTO:+0400\nTZNAME:RET\nEND:STANDARD\nEND:VTIMEZONE\n"
                 "BEGIN:VEVENT\nUID:reunion\nSUMMARY:Reunion\nDTSTART;TZID=IndianReunion:20250312T150000\n"
                 "DTEND;TZID=IndianReunion:20250312T160000\nEND:VEVENT\n"));
    putEvent(QStringLiteral("tokyo"),
             QStringLiteral("BEGIN:VEVENT\nUID:tokyo\nSUMMARY:Tokyo\nDTSTART;TZID=Tokyo Standard Time:20250312T230000\n"
                            "DTEND;TZID=Tokyo Standard Time:20250313T000000\nEND:VEVENT\n"));
    // The unknown zone applies to both DTSTART and EXDATE, so the excluded 11th still matches an
    // occurrence and is removed. That leaves the 10th and the 12th.
    putEvent(QStringLiteral("skipped"),
             QStringLiteral(
                 "BEGIN:VEVENT\nUID:skipped\nSUMMARY:Daily\nDTSTART;TZID=LOLOLOL:20250310T080000\nDURATION:PT30M\n"
                 "RRULE:FREQ=DAILY;COUNT=3\nEXDATE;TZID=LOLOLOL:20250311T080000\nEND:VEVENT\n"));

    struct Expected
    {
        const char *id;
        QDateTime start;
    };
    const QList<CalendarEvent> twelfth = day(3, 12);
    const Expected expected[] = {
        {"foo", at(3, 12, 9)},      // FOO: 09:00 on the local clock
        {"reunion", at(3, 12, 12)}, // 15:00 at +04:00 is 11:00 UTC, 12:00 in Berlin
        {"skipped", at(3, 12, 8)},
        {"tokyo", at(3, 12, 15)}, // 23:00 in Tokyo is 14:00 UTC, 15:00 in Berlin
    };
    // Exactly four events on the 12th: each expected one is found by id, with no extras.
    ASSERT_EQ(twelfth.size(), std::size(expected));
    for (const Expected &e : expected) {
        const auto found = std::find_if(twelfth.begin(), twelfth.end(),
                                        [&](const CalendarEvent &event) { return event.id == QLatin1String(e.id); });
        ASSERT_NE(found, twelfth.end()) << e.id;
        EXPECT_EQ(found->start, e.start) << e.id;
        // Only the series uses PT30M; the others run DTSTART to DTEND, one hour.
        EXPECT_EQ(found->start.secsTo(found->end), found->id == QStringLiteral("skipped") ? 1800 : 3600) << e.id;
    }
    // Filtering the 08:00 starts from 10 to 13 March isolates the unknown-zone series: the 11th is
    // missing.
    EXPECT_EQ(startsOf(store->events(at(3, 10, 0), at(3, 13, 0), {})).filter(QStringLiteral("08:00")),
              (QStringList{"03-10 08:00", "03-12 08:00"}));
}

// A series' end written in UTC is its last occurrence on the series' own
// clock (09:00 in Berlin is 08:00 UTC), and an override that only changes
// the title keeps the time it replaces.
TEST_F(IcalStore, ASeriesEndsAndChangesOnItsOwnClock)
{
    // UNTIL 08:00Z on the 5th equals 09:00 Berlin that day, so the 5th is the last occurrence and
    // is included.
    putEvent(
        QStringLiteral("until"),
        QStringLiteral(
            "BEGIN:VEVENT\nUID:until\nSUMMARY:Walk\nDTSTART;TZID=Europe/Berlin:20250303T090000\nDURATION:PT1H\n"
            "RRULE:FREQ=DAILY;UNTIL=20250305T080000Z\nEND:VEVENT\n"
            "BEGIN:VEVENT\nUID:until\nSUMMARY:Run\nRECURRENCE-ID;TZID=Europe/Berlin:20250304T090000\nEND:VEVENT\n"));
    const QList<CalendarEvent> all = store->events(at(3, 1, 0), at(3, 10, 0), {});
    QStringList seen;
    for (const CalendarEvent &e : all)
        seen << e.start.toString(QStringLiteral("dd HH:mm ")) + e.title;
    EXPECT_EQ(seen, (QStringList{"03 09:00 Walk", "04 09:00 Run", "05 09:00 Walk"}));
    ASSERT_EQ(all.size(), 3);
    // The override inherits the slot's 09:00 start and the series' one-hour length.
    EXPECT_EQ(all[1].end, at(3, 4, 10));
    EXPECT_EQ(all[1].occurrenceDate, at(3, 4, 9));
}

// A file holding three items shows all three, each with its own series and
// overrides. The item the file is named after (here the first, as no item
// is) can be changed; the others are only read, never dropped.
TEST_F(IcalStore, AFileWithSeveralItemsShowsThemAll)
{
    // Four VEVENT blocks with three UIDs. The second's override comes after the unrelated third,
    // so overrides must be matched to their series by UID, not by position.
    putEvent(QStringLiteral("export"),
             QStringLiteral(
                 "BEGIN:VEVENT\nUID:first\nSUMMARY:First\nDTSTART;TZID=Europe/Berlin:20250304T080000\n"
                 "DTEND;TZID=Europe/Berlin:20250304T083000\nEND:VEVENT\n"
                 "BEGIN:VEVENT\nUID:second\nSUMMARY:Second\nDTSTART;TZID=Europe/Berlin:20250303T100000\n"
                 "DTEND;TZID=Europe/Berlin:20250303T110000\nRRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n"
                 "BEGIN:VEVENT\nUID:third\nSUMMARY:Third\nDTSTART;VALUE=DATE:20250304\nDTEND;VALUE=DATE:20250305\nEND:"
                 "VEVENT\n"
                 "BEGIN:VEVENT\nUID:second\nSUMMARY:Second moved\nRECURRENCE-ID;TZID=Europe/Berlin:20250304T100000\n"
                 "DTSTART;TZID=Europe/Berlin:20250304T150000\nDTEND;TZID=Europe/Berlin:20250304T160000\nEND:VEVENT\n"));

    QStringList seen;
    for (const CalendarEvent &e : day(3, 4))
        seen << e.id + QLatin1Char(' ') + e.title + QLatin1Char(' ') + e.start.toString(QStringLiteral("HH:mm"));
    // All-day first, then by start. The second's slot on the 4th shows as the moved 15:00
    // override, not 10:00.
    EXPECT_EQ(seen, (QStringList{"third Third 00:00", "first First 08:00", "second Second moved 15:00"}));
    // Only the second series' last occurrence, at 10:00, falls on the 5th.
    EXPECT_EQ(day(3, 5).size(), 1);
    ASSERT_TRUE(store->eventWithId(QStringLiteral("third")));
    EXPECT_TRUE(store->eventWithId(QStringLiteral("third"))->allDay);

    // The others are only read.
    const QString before = read(QStringLiteral("work/export.ics"));
    std::optional<CalendarEvent> third = store->eventWithId(QStringLiteral("third"));
    third->title = QStringLiteral("Changed");
    QString error;
    // third is not the file's own item, so saving it fails with an error and the file is left as
    // it was.
    EXPECT_FALSE(store->saveEvent(*third, &error));
    EXPECT_FALSE(error.isEmpty());
    // Removing one occurrence of a non-owning series is refused just like removing a whole item.
    EXPECT_FALSE(store->removeEvent(QStringLiteral("second"), at(3, 5, 10)));
    EXPECT_FALSE(store->removeEvent(QStringLiteral("third")));
    // Nothing was written by the refused calls: the file text is identical.
    EXPECT_EQ(read(QStringLiteral("work/export.ics")), before);

    // The file's own item is changed and removed alone.
    std::optional<CalendarEvent> first = store->eventWithId(QStringLiteral("first"));
    first->title = QStringLiteral("First, changed");
    ASSERT_TRUE(store->saveEvent(*first, &error)) << error.toStdString();
    // Removing the owning item rewrites the file without it instead of deleting it, since other
    // items remain.
    ASSERT_TRUE(store->removeEvent(QStringLiteral("first"), {}, &error)) << error.toStdString();
    QStringList ids;
    for (const CalendarEvent &e : day(3, 4))
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"third", "second"}));
    // The rewrite keeps the non-owning items' blocks, including the override.
    EXPECT_TRUE(read(QStringLiteral("work/export.ics")).contains(QLatin1String("SUMMARY:Second moved")));
}

// The same holds for to-dos: every one a list file holds is listed, and only
// the file's own can be completed.
TEST_F(IcalStore, AListFileWithSeveralToDosListsThemAll)
{
    // Two VTODOs in one list file with no item named after the file, so one, the first, is the
    // file's own.
    put(QStringLiteral("todo/batch.ics"),
        QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\n"
                       "BEGIN:VTODO\nUID:one\nSUMMARY:One\nEND:VTODO\n"
                       "BEGIN:VTODO\nUID:two\nSUMMARY:Two\nDUE;VALUE=DATE:20250306\nEND:VTODO\n"
                       "END:VCALENDAR\n"));
    QStringList titles;
    for (const Reminder &r : store->incompleteReminders())
        titles << r.title;
    EXPECT_EQ(titles, (QStringList{"One", "Two"}));
    // A DATE DUE becomes local midnight on the 6th.
    EXPECT_EQ(store->reminder(QStringLiteral("two"))->due, at(3, 6, 0));

    const QString before = read(QStringLiteral("todo/batch.ics"));
    QString error;
    // two is not the file's own item, so completing it fails and leaves the file unchanged.
    EXPECT_FALSE(store->completeReminder(QStringLiteral("two"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(QStringLiteral("todo/batch.ics")), before);
    // Completing the file's own to-do succeeds and leaves two listed as still open.
    ASSERT_TRUE(store->completeReminder(QStringLiteral("one"), &error)) << error.toStdString();
    titles.clear();
    for (const Reminder &r : store->incompleteReminders())
        titles << r.title;
    EXPECT_EQ(titles, QStringList{"Two"});
}

// Files and items the store cannot read are each named once, with the
// calendar they lie in and, where one can be read, their title; the rest of
// the calendar is read as usual.
TEST_F(IcalStore, ItemsThatCannotBeReadAreNamedOnce)
{
    // Floating 10:00 on the 4th, the only item readable from start to end.
    putEvent(QStringLiteral("good"), QStringLiteral("BEGIN:VEVENT\nUID:good\nDTSTART:20250304T100000\nEND:VEVENT\n"));
    putEvent(QStringLiteral("nouid"),
             QStringLiteral("BEGIN:VEVENT\nSUMMARY:Dentist\nDTSTART:20250304T110000\nEND:VEVENT\n"));
    // One readable item and one without UID in the same file: kept is shown while the other is
    // named as unreadable with its title.
    putEvent(QStringLiteral("mixed"),
             QStringLiteral("BEGIN:VEVENT\nUID:kept\nDTSTART:20250304T120000\nEND:VEVENT\n"
                            "BEGIN:VEVENT\nSUMMARY:Lost lunch\nDTSTART:20250304T130000\nEND:VEVENT\n"));
    put(QStringLiteral("work/garbage.ics"), QStringLiteral("\x01\x02 not a calendar"));

    QStringList ids;
    for (const CalendarEvent &e : day(3, 4))
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"good", "kept"}));

    // Entries hold the file path, the calendar's title, the item title where one can be read and
    // the reason. The test expects them in this order.
    const QList<UnreadableItem> expected = {
        {path(QStringLiteral("work/garbage.ics")), QStringLiteral("work"), QString(),
         UnreadableItem::Reason::NotCalendar},
        {path(QStringLiteral("work/mixed.ics")), QStringLiteral("work"), QStringLiteral("Lost lunch"),
         UnreadableItem::Reason::NoUid},
        {path(QStringLiteral("work/nouid.ics")), QStringLiteral("work"), QStringLiteral("Dentist"),
         UnreadableItem::Reason::NoUid},
    };
    EXPECT_EQ(store->unreadableItems(), expected);
    // Reading the calendar again must not add duplicate entries.
    day(3, 4);
    EXPECT_EQ(store->unreadableItems(), expected) << "named once, however often the calendar is read";

    // Mended outside the program, the item is read and no longer named.
    putEvent(QStringLiteral("nouid"),
             QStringLiteral(
                 "BEGIN:VEVENT\nUID:nouid\nSUMMARY:Dentist\nDTSTART:20250304T110000\nDURATION:PT1H\nEND:VEVENT\n"));
    // unreadableItems alone already reflects the rewritten file, before any day is read again.
    EXPECT_EQ(store->unreadableItems().size(), 2);
    // good, kept and the mended nouid.
    EXPECT_EQ(day(3, 4).size(), 3);
}

// A series begun in year 1 that repeats every minute, alone and written ten
// times over, gives the first of that day's minutes it may (one a quarter
// hour's worth), walking near that day only.
TEST_F(IcalStore, ARuleFromYearOneIsReadNearTheDayAskedFor)
{
    // Ten identical RRULE lines in one item must cost no more than a single rule.
    QString tenRules;
    for (int i = 0; i < 10; ++i)
        tenRules += QStringLiteral("RRULE:FREQ=MINUTELY\n");
    // Starts at 1 January of year 1, so a walk from DTSTART to 2025 would pass about 2024 ×
    // 525,600 ≈ 1.06 billion minutes.
    putEvent(
        QStringLiteral("minutely"),
        QStringLiteral(
            "BEGIN:VEVENT\nUID:minutely\nSUMMARY:Tick\nDTSTART:00010101T000000\nRRULE:FREQ=MINUTELY\nEND:VEVENT\n"));
    putEvent(QStringLiteral("ten"), QStringLiteral("BEGIN:VEVENT\nUID:ten\nSUMMARY:Tock\nDTSTART:00010101T000000\n")
                                        + tenRules + QStringLiteral("END:VEVENT\n"));
    ASSERT_EQ(store->calendars(CollectionKind::Events).size(), 1); // both files read before counting

    for (const char *id : {"minutely", "ten"}) {
        // totalSteps is a process-wide counter, so the work of one query is the difference taken
        // around it.
        const quint64 stepsBefore = RecurrenceRule::totalSteps();
        QList<CalendarEvent> events = store->eventsOnDay(QDate(2025, 3, 4), {});
        const quint64 steps = RecurrenceRule::totalSteps() - stepsBefore;
        // Keeps only the current item's events; the other file's events are counted in the same
        // step difference.
        events.removeIf([&](const CalendarEvent &e) { return e.id != QLatin1String(id); });
        ASSERT_EQ(events.size(), IcalDocument::kMostPerItemPerDay) << id;
        // A minute apart, 00:00 through 01:35 is 96 starts, which the size check ties to
        // kMostPerItemPerDay.
        EXPECT_EQ(events.first().start, at(3, 4, 0)) << id;
        EXPECT_EQ(events.last().start, at(3, 4, 1, 35)) << id;
        // Both items together: a few thousand steps, where a walk from year 1
        // would take a billion.
        EXPECT_LT(steps, 20000u) << id;
    }
}

// One file of many items that each repeat every minute: one day of it is
// read within the file's bounds, whatever the number of items; the items
// first in the file fill the file's share, each with its first minutes.
TEST_F(IcalStore, AFileOfManyItemsRepeatingEveryMinuteIsReadWithinItsBounds)
{
    // The same cap must hold whether the file holds 200 items or 1000, so the reading cost does
    // not grow with the item count.
    for (int items : {200, 1000}) {
        SCOPED_TRACE(items);
        // Rewrites the same file each round; the helper builds the file of that many
        // minute-repeating items.
        ASSERT_TRUE(
            DataFile::writeAtomically(path(QStringLiteral("work/careless.ics")), everyMinuteSinceYearOne(items)));
        ASSERT_EQ(store->calendars(CollectionKind::Events).size(), 1);
        // Reads another day first so the work of reading and indexing the new file is not counted
        // in the measured steps.
        store->eventsOnDay(QDate(2025, 3, 3), {}); // the file read and indexed
        const quint64 stepsBefore = RecurrenceRule::totalSteps();
        const QList<CalendarEvent> events = day(3, 4);
        const quint64 steps = RecurrenceRule::totalSteps() - stepsBefore;
        // The file's whole share is used, and each step total stays within the per-file step
        // bound.
        EXPECT_EQ(events.size(), IcalDocument::kMostPerFilePerDay);
        EXPECT_LE(steps, quint64(IcalDocument::kFileStepsPerDay));
        QHash<QString, int> perItem;
        for (const CalendarEvent &e : events) {
            ++perItem[e.id];
            EXPECT_EQ(e.start.date(), QDate(2025, 3, 4));
        }
        EXPECT_EQ(perItem.value(QStringLiteral("minute-0@careless.example")), IcalDocument::kMostPerItemPerDay);
        // The share is filled by the file's first four items, each capped at the per-item limit.
        EXPECT_EQ(perItem.size(), 4) << "the first items of the file";
        for (int n : std::as_const(perItem))
            EXPECT_LE(n, IcalDocument::kMostPerItemPerDay);
    }
}

// Many such files: the reading as a whole stops at its own bound, and the
// same reading made here and run on another thread gives the same events.
TEST_F(IcalStore, AReadingOfManyFilesIsBoundedAndRunsOnAnyThread)
{
    // Twelve files of 50 minute-repeating items each; the two-digit numbering keeps their names in
    // order.
    for (int f = 0; f < 12; ++f)
        ASSERT_TRUE(DataFile::writeAtomically(
            path(QStringLiteral("work/careless-%1.ics").arg(f, 2, 10, QLatin1Char('0'))), everyMinuteSinceYearOne(50)));
    ASSERT_EQ(store->calendars(CollectionKind::Events).size(), 1);
    const quint64 stepsBefore = RecurrenceRule::totalSteps();
    const QList<CalendarEvent> here = day(3, 4);
    // The whole read stops at its own cap on events and steps, across files.
    EXPECT_EQ(here.size(), IcalFolderStore::kMostPerReadPerDay);
    EXPECT_LE(RecurrenceRule::totalSteps() - stepsBefore, quint64(IcalFolderStore::kReadStepsPerDay));

    // The store reports it can hand out the reading as a callable to run later.
    EXPECT_TRUE(store->defersEventsReading());
    // The callable is built here on the test thread and run on a worker thread; the two reads must
    // yield equal events.
    const CalendarStore::EventsReading reading = store->eventsReadingOnDay(QDate(2025, 3, 4), {});
    QList<CalendarEvent> there;
    std::unique_ptr<QThread> worker(QThread::create([&] { there = reading(); }));
    worker->start();
    // Waits up to ten seconds for the worker, failing rather than hanging if the reading never
    // ends.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(there, here);
}
