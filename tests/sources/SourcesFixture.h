/*
 * Builds a throwaway calendar account of hand-written iCalendar files, pins the process time zone
 * and a clock that moves only when a test moves it, and registers the account in the preferences
 * before any store exists. Tests write their folders with list, put or writeServerLists and only
 * then call open(), so the folder store reads what is already on disk. TearDown destroys the store
 * before it uninstalls the clock. The free helper at() builds local times in the fixture's year,
 * in the pinned zone.
 */
#pragma once

#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/files/Preferences.h"
#include "support/ScopedDirs.h"
#include "support/ScopedTimeZone.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>
#include <memory>

// A calendar account folder of hand-written iCalendar files, read through the
// real folder store, in a zone with daylight saving, on a clock that moves
// only by hand (9:00 on Tuesday 4 March 2025 unless a test moves it).
struct ReminderFolders : ::testing::Test
{
    // Declared first, so it is constructed before the clock builds its local start time and
    // destroyed after every other member.
    ScopedTimeZone zone{"Europe/Berlin"};
    ScopedDirs dirs;
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 0))};
    QString account;
    // Held by pointer so a test can create the store late through open(); a null pointer means no
    // store is open yet.
    std::unique_ptr<IcalFolderStore> calendars;

    void SetUp() override
    {
        // Installed before anything can read the time, so stores and sources built later all see
        // the fake clock.
        Clock::setCurrent(&clock);
        account = dirs.root() + QStringLiteral("/accounts/cloud");
        // Registers the account path as a one-element array; the folder itself need not exist yet,
        // and one test relies on it appearing only after the hub starts.
        Preferences::standard().setValue(IcalFolderStore::accountsKey(), QJsonArray{account});
    }
    void TearDown() override
    {
        // The store goes first, while the fake clock is still current, and only then is the global
        // clock cleared.
        calendars.reset();
        Clock::setCurrent(nullptr);
    }

    // Opens the store once the folders are written.
    IcalFolderStore &open()
    {
        // Each call replaces any earlier store, so a reference from a previous open() dangles
        // after the next call or after TearDown.
        calendars = std::make_unique<IcalFolderStore>();
        return *calendars;
    }

    // Plain concatenation under the account folder; nothing checks that the path exists.
    QString path(const QString &relative) const { return account + QLatin1Char('/') + relative; }

    // A collection folder with its optional display name.
    void list(const QString &folder, const QString &displayName = QString()) const
    {
        // mkpath also creates the account folder on first use. An ASSERT inside a void helper
        // returns from the helper only, not from the calling test.
        ASSERT_TRUE(QDir().mkpath(path(folder)));
        // Only a null name skips the file; an empty but non-null name still writes an empty
        // displayname file.
        if (!displayName.isNull()) {
            ASSERT_TRUE(DataFile::writeAtomically(path(folder + QStringLiteral("/displayname")), displayName.toUtf8()));
        }
    }

    // Writes "<folder>/<uid>.ics" from lines joined with the format's CRLF.
    void put(const QString &folder, const QString &uid, const QStringList &lines) const
    {
        // Every line ends in CRLF, the last one too, and nothing is folded, so long properties go
        // to disk as they are.
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        ASSERT_TRUE(
            DataFile::writeAtomically(path(folder + QLatin1Char('/') + uid + QStringLiteral(".ics")), text.toUtf8()));
    }

    // Three lists in the forms calendar servers write: a Nextcloud-style list
    // named "Errands", an iCloud-style list named "仕事" with a time zone and
    // an alarm, holding a Thunderbird-style item too, and a list without a
    // display name ("inbox"). Open rows, most urgent first: nc-milk (due
    // 3 March, overdue), AB12-CD34 (today 17:00), tb-call@example.org
    // (10 March), someday (undated). nc-done is completed; untitled has no
    // title.
    void writeServerLists() const
    {
        // "inbox" gets no displayname file, which leaves the store to name that list some other
        // way.
        list(QStringLiteral("errands"), QStringLiteral("Errands"));
        list(QStringLiteral("work"), QStringLiteral("仕事"));
        list(QStringLiteral("inbox"));
        // Only the opening lines are shared; each item appends its own body and its own
        // END:VCALENDAR.
        const QStringList head{"BEGIN:VCALENDAR", "VERSION:2.0"};
        // The escaped comma in DESCRIPTION and the date-only DUE are what the adopt test checks
        // come back as plain notes and a local-midnight due.
        put(QStringLiteral("errands"), QStringLiteral("nc-milk"),
            head
                + QStringList{"PRODID:-//Nextcloud Tasks v0.16.0", "BEGIN:VTODO", "UID:nc-milk",
                              "CREATED:20250301T080000Z", "LAST-MODIFIED:20250301T080000Z", "DTSTAMP:20250301T080000Z",
                              "SUMMARY:Buy milk", "DESCRIPTION:Two litres\\, the blue one", "DUE;VALUE=DATE:20250303",
                              "STATUS:NEEDS-ACTION", "PERCENT-COMPLETE:0", "PRIORITY:5", "CATEGORIES:home,shopping",
                              "X-OC-HIDESUBTASKS:0", "END:VTODO", "END:VCALENDAR"});
        // Already completed, so it never appears among the open rows.
        put(QStringLiteral("errands"), QStringLiteral("nc-done"),
            head
                + QStringList{"PRODID:-//Nextcloud Tasks v0.16.0", "BEGIN:VTODO", "UID:nc-done",
                              "CREATED:20250301T080000Z", "DTSTAMP:20250302T100000Z", "SUMMARY:Return the parcel",
                              "STATUS:COMPLETED", "COMPLETED:20250302T100000Z", "PERCENT-COMPLETE:100", "END:VTODO",
                              "END:VCALENDAR"});
        // Carries a VTIMEZONE, a zoned DUE, a vendor sort-order property and an alarm; the
        // completion test checks that the last two survive a write-back.
        put(QStringLiteral("work"), QStringLiteral("AB12-CD34"),
            head
                + QStringList{"PRODID:-//Apple Inc.//iOS 17.4//EN",
                              "CALSCALE:GREGORIAN",
                              "BEGIN:VTIMEZONE",
                              "TZID:Europe/Berlin",
                              "BEGIN:DAYLIGHT",
                              "TZOFFSETFROM:+0100",
                              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
                              "DTSTART:19810329T020000",
                              "TZNAME:CEST",
                              "TZOFFSETTO:+0200",
                              "END:DAYLIGHT",
                              "BEGIN:STANDARD",
                              "TZOFFSETFROM:+0200",
                              "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
                              "DTSTART:19961027T030000",
                              "TZNAME:CET",
                              "TZOFFSETTO:+0100",
                              "END:STANDARD",
                              "END:VTIMEZONE",
                              "BEGIN:VTODO",
                              "CREATED:20250302T090000Z",
                              "DTSTAMP:20250302T090000Z",
                              "LAST-MODIFIED:20250302T090000Z",
                              "UID:AB12-CD34",
                              "SUMMARY:Draft the report",
                              "DESCRIPTION:Outline first\\n⏱ 2025-03-03 集中2回 50分（Quillmere）",
                              "DTSTART;TZID=Europe/Berlin:20250304T170000",
                              "DUE;TZID=Europe/Berlin:20250304T170000",
                              "X-APPLE-SORT-ORDER:734567890",
                              "SEQUENCE:0",
                              "BEGIN:VALARM",
                              "ACTION:DISPLAY",
                              "DESCRIPTION:Reminder",
                              "TRIGGER;VALUE=DATE-TIME:20250304T160000Z",
                              "UID:ALARM-1",
                              "END:VALARM",
                              "END:VTODO",
                              "END:VCALENDAR"});
        // A UTC due with no zone block, so the store has to convert it into the pinned local zone
        // itself.
        put(QStringLiteral("work"), QStringLiteral("tb-call@example.org"),
            head
                + QStringList{"PRODID:-//Mozilla.org/NONSGML Mozilla Calendar V1.1//EN", "BEGIN:VTODO",
                              "CREATED:20250228T120000Z", "LAST-MODIFIED:20250228T120000Z", "DTSTAMP:20250228T120000Z",
                              "UID:tb-call@example.org", "SUMMARY:Call the plumber", "PRIORITY:1",
                              "DUE:20250310T080000Z", "X-MOZ-GENERATION:2", "END:VTODO", "END:VCALENDAR"});
        // Has no SUMMARY; the open-reminder lists in the hub tests leave it out.
        put(QStringLiteral("inbox"), QStringLiteral("untitled"),
            head
                + QStringList{"PRODID:-//Test//EN", "BEGIN:VTODO", "UID:untitled", "DTSTAMP:20250301T080000Z",
                              "DUE;VALUE=DATE:20250304", "END:VTODO", "END:VCALENDAR"});
        // Has no due at all, which puts it last among the open rows.
        put(QStringLiteral("inbox"), QStringLiteral("someday"),
            head
                + QStringList{"PRODID:-//Test//EN", "BEGIN:VTODO", "UID:someday", "DTSTAMP:20250301T080000Z",
                              "SUMMARY:Learn the cello", "END:VTODO", "END:VCALENDAR"});
    }

    // The item file as text, with folded lines joined again.
    QString read(const QString &folder, const QString &uid) const
    {
        // Reads the file through DataFile rather than the store, so the test sees exactly the
        // bytes on disk.
        QByteArray bytes = DataFile::read(path(folder + QLatin1Char('/') + uid + QStringLiteral(".ics"))).bytes;
        // Unfolding removes a CRLF followed by one space or one tab, so contains() checks match
        // properties that the writer folded across lines.
        bytes.replace("\r\n ", "").replace("\r\n\t", "");
        return QString::fromUtf8(bytes);
    }
};

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Builds a local time in the zone the fixture pins, with the year fixed and the minute defaulting
// to zero.
inline QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}
