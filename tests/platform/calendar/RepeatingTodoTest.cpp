// Completing a repeating to-do closes the occurrence it stands at and keeps
// the series going at its next one, in files that the program, libical and
// the other programs of the folder read alike.
#include "platform/calendar/IcalFolderStore.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "platform/files/Preferences.h"
#include "support/ScopedDirs.h"
#include "support/ScopedTimeZone.h"

#include <QDir>
#include <QJsonArray>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

// A list folder in a zone with daylight saving (it changes on 2025-03-30),
// on a clock that stands at Tuesday 4 March 2025, 09:00.
struct RepeatingTodo : ::testing::Test
{
    ScopedDirs dirs;
    // At 09:00 on 4 March, Berlin is still on UTC+1, so a completion stamped from this clock reads
    // 20250304T080000Z, as the first case expects.
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 0))};
    ScopedTimeZone zone{"Europe/Berlin"};
    QString list;
    std::unique_ptr<IcalFolderStore> store;

    void SetUp() override
    {
        // The fake clock is made current before the store exists, so every time the store takes
        // (COMPLETED, CREATED) comes from it.
        Clock::setCurrent(&clock);
        const QString account = dirs.root() + QStringLiteral("/accounts/home");
        list = account + QStringLiteral("/chores");
        QDir().mkpath(list);
        // The store finds the list folder through the accounts preference, which must hold the
        // account before the store is constructed; "chores" is then a list inside that account.
        Preferences::standard().setValue(IcalFolderStore::accountsKey(), QJsonArray{account});
        store = std::make_unique<IcalFolderStore>();
    }
    void TearDown() override
    {
        // The store is dropped while the fake clock is still current, and only then is the clock
        // cleared.
        store.reset();
        Clock::setCurrent(nullptr);
    }
    void put(const QString &uid, const QStringList &todo) const
    {
        // Writes a calendar as another program would: a foreign PRODID, CRLF endings, and the UID
        // doubling as the file name, so put("bins", …) makes bins.ics.
        const QStringList lines = QStringList{"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Elsewhere//EN",
                                              "BEGIN:VTODO",     "UID:" + uid,  "SUMMARY:Bins"}
                                  + todo + QStringList{"END:VTODO", "END:VCALENDAR"};
        ASSERT_TRUE(DataFile::writeAtomically(list + "/" + uid + ".ics", (lines.join("\r\n") + "\r\n").toUtf8()));
    }
    // Only .ics files are counted, and they are sorted by name, so comparing against a list is
    // stable.
    QStringList files() const { return QDir(list).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name); }
    QByteArray bytes(const QString &name) const
    {
        QByteArray b = DataFile::read(list + "/" + name).bytes;
        // Unfolds lines: iCalendar wraps long lines with CRLF plus a space, and joining them back
        // lets the checks look for whole lines between CRLFs.
        return b.replace("\r\n ", "");
    }
};

QDateTime at(int month, int day, int hour, int minute = 0)
{
    // A local time in the zone set above; date-only dues compare as midnight, e.g. at(3, 4, 0) for
    // DUE;VALUE=DATE:20250304.
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

// The errors libical notes in a component and everything inside it.
int errorsIn(icalcomponent *c)
{
    // libical records each problem it met while parsing as an X-LIC-ERROR property; the recursion
    // also counts those inside VALARMs.
    int n = icalcomponent_count_properties(c, ICAL_XLICERROR_PROPERTY);
    for (icalcomponent *inner = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        n += errorsIn(inner);
    return n;
}

// libical reads the file without an error; of a series it gives, from the
// to-do's own start (DTSTART, else DUE), that start and then `second`.
void libicalReads(const QByteArray &file, const char *second = nullptr)
{
    icalcomponent *cal = icalparser_parse_string(file.constData());
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(errorsIn(cal), 0) << file.toStdString();
    icalcomponent *todo = icalcomponent_get_first_component(cal, ICAL_VTODO_COMPONENT);
    ASSERT_NE(todo, nullptr);
    icalproperty *rrule = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    // The series is only walked when a second occurrence is expected and the to-do still repeats;
    // a to-do that is only a completed occurrence has no RRULE.
    if (second && rrule) {
        icalproperty *anchor = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
        const icaltimetype start =
            anchor ? icalproperty_get_dtstart(anchor)
                   : icalproperty_get_due(icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY));
        icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
        ASSERT_NE(it, nullptr);
        // libical's iterator yields the start itself first, so the next value is the occurrence
        // after it.
        EXPECT_EQ(icaltime_compare(icalrecur_iterator_next(it), start), 0) << "the series stands at its start";
        // Dates print as "20250305" and local times as "20250317T100000": for the weekly case, the
        // rest starts 10 March, so the one after is 17 March.
        EXPECT_STREQ(icaltime_as_ical_string(icalrecur_iterator_next(it)), second) << file.toStdString();
        icalrecur_iterator_free(it);
    }
    icalcomponent_free(cal);
}

} // namespace

TEST_F(RepeatingTodo, CompletingClosesTheOccurrenceAndOpensTheNext)
{
    struct Case
    {
        const char *what;
        QStringList todo;
        // Date-only dues are midnight in the test zone.
        QDateTime doneDue;  // the due of the occurrence completed
        QDateTime nextDue;  // the due of the next one; invalid: none, the series is done
        QStringList done;   // lines the completed file holds (unfolded)
        QStringList next;   // lines the file of the rest holds
        const char *second; // the occurrence after the next, as libical counts it
    };
    const QString berlin = QStringLiteral(";TZID=Europe/Berlin:");
    // Traced: COUNT=3 from 3 March leaves COUNT=2 from 4 March; 27 March 10:00 CET goes to 3 April
    // 10:00 CEST, keeping the wall time; UNTIL 8 March excludes 10 March, ending the series; the
    // EXDATE on 10 March moves the next to 17 March; 31 January skips February's missing 31st to
    // 31 March, then April's to 31 May. In the first case SEQUENCE goes 2 to 3, the absolute alarm
    // moves with the week to 20250310T084500Z, and the relative one is kept.
    const Case cases[] = {
        {"a weekly chore at 10:00, with alarms and other programs' properties",
         {"SEQUENCE:2", "DTSTART" + berlin + "20250303T100000", "DUE" + berlin + "20250303T100000",
          "RRULE:FREQ=WEEKLY;BYDAY=MO", "STATUS:NEEDS-ACTION", "PERCENT-COMPLETE:0", "X-APPLE-SORT-ORDER:7",
          "ATTENDEE;CN=Aiko:mailto:aiko@example.org", "CATEGORIES:home", "BEGIN:VALARM", "ACTION:DISPLAY",
          "DESCRIPTION:Bins", "TRIGGER:-PT15M", "END:VALARM", "BEGIN:VALARM", "ACTION:AUDIO",
          "TRIGGER;VALUE=DATE-TIME:20250303T084500Z", "END:VALARM"},
         at(3, 3, 10),
         at(3, 10, 10),
         {"SEQUENCE:3", "STATUS:COMPLETED", "COMPLETED:20250304T080000Z", "PERCENT-COMPLETE:100",
          "DUE" + berlin + "20250303T100000", "X-APPLE-SORT-ORDER:7", "TRIGGER:-PT15M",
          "TRIGGER;VALUE=DATE-TIME:20250303T084500Z"},
         {"DTSTART" + berlin + "20250310T100000", "DUE" + berlin + "20250310T100000", "RRULE:FREQ=WEEKLY;BYDAY=MO",
          "STATUS:NEEDS-ACTION", "PERCENT-COMPLETE:0", "X-APPLE-SORT-ORDER:7",
          "ATTENDEE;CN=Aiko:mailto:aiko@example.org", "CATEGORIES:home", "TRIGGER:-PT15M",
          "TRIGGER;VALUE=DATE-TIME:20250310T084500Z", "CREATED:20250304T080000Z", "PRODID:-//Quillmere//Quillmere//EN"},
         "20250317T100000"},
        {"weekly across the change of the clocks",
         {"DTSTART" + berlin + "20250327T100000", "DUE" + berlin + "20250327T100000", "RRULE:FREQ=WEEKLY"},
         at(3, 27, 10),
         at(4, 3, 10),
         {},
         {"DUE" + berlin + "20250403T100000"},
         "20250410T100000"},
        {"due an hour after its start",
         {"DTSTART" + berlin + "20250303T090000", "DUE" + berlin + "20250303T100000", "RRULE:FREQ=WEEKLY"},
         at(3, 3, 10),
         at(3, 10, 10),
         {},
         {"DTSTART" + berlin + "20250310T090000", "DUE" + berlin + "20250310T100000"},
         "20250317T090000"},
        {"daily by due day, three times: the first",
         {"DUE;VALUE=DATE:20250303", "RRULE:FREQ=DAILY;COUNT=3"},
         at(3, 3, 0),
         at(3, 4, 0),
         {},
         {"DUE;VALUE=DATE:20250304", "RRULE:FREQ=DAILY;COUNT=2"},
         "20250305"},
        {"the last of its count",
         {"DUE;VALUE=DATE:20250305", "RRULE:FREQ=DAILY;COUNT=1"},
         at(3, 5, 0),
         {},
         {"RRULE:FREQ=DAILY;COUNT=1", "STATUS:COMPLETED"},
         {},
         nullptr},
        {"the last before its end",
         {"DTSTART" + berlin + "20250303T100000", "DUE" + berlin + "20250303T100000",
          "RRULE:FREQ=WEEKLY;UNTIL=20250308T000000Z"},
         at(3, 3, 10),
         {},
         {"RRULE:FREQ=WEEKLY;UNTIL=20250308T000000Z", "STATUS:COMPLETED"},
         {},
         nullptr},
        {"an excluded week is passed over",
         {"DTSTART" + berlin + "20250303T100000", "DUE" + berlin + "20250303T100000", "RRULE:FREQ=WEEKLY",
          "EXDATE" + berlin + "20250310T100000"},
         at(3, 3, 10),
         at(3, 17, 10),
         {},
         {"DUE" + berlin + "20250317T100000", "EXDATE" + berlin + "20250310T100000"},
         "20250324T100000"},
        {"monthly on the 31st skips the short months",
         {"DUE;VALUE=DATE:20250131", "RRULE:FREQ=MONTHLY;BYMONTHDAY=31"},
         at(1, 31, 0),
         at(3, 31, 0),
         {},
         {"DUE;VALUE=DATE:20250331"},
         "20250531"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, so the file counts below see only that case's
        // files.
        for (const QString &name : files())
            QFile::remove(list + "/" + name);
        put(QStringLiteral("bins"), c.todo);
        // The written file must be read as exactly one open reminder, due at the occurrence about
        // to be completed.
        ASSERT_EQ(store->incompleteReminders().size(), 1);
        EXPECT_EQ(store->reminder(QStringLiteral("bins"))->due, c.doneDue);

        QString error;
        ASSERT_TRUE(store->completeReminder(QStringLiteral("bins"), &error)) << error.toStdString();

        const QStringList names = files();
        // A series that goes on leaves two files, the completed occurrence and the rest; a
        // finished series leaves only its own file.
        ASSERT_EQ(names.size(), c.nextDue.isValid() ? 2 : 1) << names.join(' ').toStdString();
        const QByteArray done = bytes(QStringLiteral("bins.ics"));
        // The completed file is checked for parse errors only: when the series continues it has no
        // RRULE, and when it ends nothing is walked.
        libicalReads(done);
        for (const QString &line : c.done)
            EXPECT_TRUE(done.contains(("\r\n" + line + "\r\n").toUtf8())) << line.toStdString() << "\n"
                                                                          << done.toStdString();
        // The completed occurrence keeps the original UID "bins" and its original due.
        const std::optional<Reminder> closed = store->reminder(QStringLiteral("bins"));
        ASSERT_TRUE(closed);
        EXPECT_TRUE(closed->completed);
        EXPECT_EQ(closed->due, c.doneDue);

        const QList<Reminder> open = store->incompleteReminders();
        // When the series is finished, its file keeps the RRULE and is marked COMPLETED as a
        // whole, so the checks for a separate rest are skipped.
        if (!c.nextDue.isValid()) {
            EXPECT_TRUE(open.isEmpty()) << "the series is done";
            continue;
        }
        EXPECT_FALSE(done.contains("RRULE")) << "what stays is the one occurrence done";
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0].title, QStringLiteral("Bins"));
        EXPECT_EQ(open[0].due, c.nextDue);
        // The rest gets a fresh UID, and its file is named after it, so the id of the open
        // reminder gives the file to read.
        EXPECT_TRUE(names.contains(open[0].id + ".ics")) << "the rest of the series is named by its own UID";
        const QByteArray next = bytes(open[0].id + ".ics");
        // The rest must parse cleanly, and libical must count the occurrence after its new start
        // as the case expects.
        libicalReads(next, c.second);
        EXPECT_TRUE(next.contains(("\r\nUID:" + open[0].id + "\r\n").toUtf8()));
        // Without SEQUENCE the rest reads as a new item, not a revision of "bins".
        EXPECT_FALSE(next.contains("SEQUENCE")) << "a new item, at its first revision";
        EXPECT_FALSE(next.contains("COMPLETED:"));
        for (const QString &line : c.next)
            EXPECT_TRUE(next.contains(("\r\n" + line + "\r\n").toUtf8())) << line.toStdString() << "\n"
                                                                          << next.toStdString();
    }
}

// A to-do with a value libical cannot read would lose it in any write: it is
// left as it is, open, and the answer says why.
TEST_F(RepeatingTodo, AToDoThatCannotBeWrittenBackWholeIsLeftOpen)
{
    // The RRULE carries an X- part that the comment above says libical cannot read.
    put(QStringLiteral("odd"), {"DUE;VALUE=DATE:20250303", "RRULE:FREQ=WEEKLY;X-SKIP-HOLIDAYS=1"});
    // The unfolded bytes are kept to prove the refused completion wrote nothing.
    const QByteArray before = bytes(QStringLiteral("odd.ics"));
    ASSERT_EQ(store->incompleteReminders().size(), 1);
    QString error;
    EXPECT_FALSE(store->completeReminder(QStringLiteral("odd"), &error));
    // The error must say the to-do can only be read.
    EXPECT_TRUE(error.contains(QStringLiteral("only read"))) << error.toStdString();
    EXPECT_EQ(bytes(QStringLiteral("odd.ics")), before);
    // No file for a rest of the series was made either.
    EXPECT_EQ(files(), QStringList{QStringLiteral("odd.ics")});
    EXPECT_EQ(store->incompleteReminders().size(), 1);
}
