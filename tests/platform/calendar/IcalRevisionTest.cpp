// An edit stamps an item as changed only where it changed, and raises its
// SEQUENCE where when or whether it happens changed, as other calendar
// programs and servers expect of a revision.
#include "platform/calendar/IcalDocument.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Undoes line folding so a SEQUENCE or stamp line can be matched whole, however the writer folded
// it.
QByteArray unfolded(QByteArray text)
{
    return text.replace("\r\n ", "").replace("\r\n\t", "");
}

// A stamped item shows this time as 20250304T090000Z, which differs from the 20250301T080000Z the
// files carry before any edit.
const QDateTime kNow(QDate(2025, 3, 4), QTime(9, 0), QTimeZone::utc());

// The to-do starts at SEQUENCE 4, so an edit that raises it must write SEQUENCE:5, and any other
// edit must leave SEQUENCE:4.
const QByteArray kTodo = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VTODO\r\nUID:t\r\n"
                         "SEQUENCE:4\r\nDTSTAMP:20250301T080000Z\r\nLAST-MODIFIED:20250301T080000Z\r\n"
                         "SUMMARY:Bins\r\nDUE;VALUE=DATE:20250305\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
                         "END:VCALENDAR\r\n";
// Written by a program that leaves SEQUENCE out (it counts as 0).
const QByteArray kEvent = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VEVENT\r\nUID:e\r\n"
                          "DTSTAMP:20250301T080000Z\r\nSUMMARY:Sitting\r\nDTSTART:20250303T070000Z\r\n"
                          "DTEND:20250303T073000Z\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// Turns a UTC time on a March 2025 day into local time. local(10, 7) is then the event's second
// weekly start, 2025-03-10 07:00Z, on a machine in any zone.
QDateTime local(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), QTimeZone::utc()).toLocalTime();
}

} // namespace

TEST(IcalRevision, OnlyChangesAreStampedAndOnlyChangesOfWhenRaiseTheSequence)
{
    struct Case
    {
        const char *what;
        const QByteArray &file;
        std::function<void(IcalDocument &)> edit;
        const char *sequence; // the SEQUENCE line after the edit, or null for none
        bool stamped;
    };
    // Copies the to-do "t", lets the case change the copy, and writes it back at kNow.
    const auto reminder = [](IcalDocument &doc, const std::function<void(Reminder &)> &change) {
        Reminder r = *doc.reminder(QStringLiteral("t"));
        change(r);
        doc.applyReminder(QStringLiteral("t"), r, kNow);
    };
    // Copies event "e", clears its occurrence date before the case's change, and writes it back at
    // kNow.
    const auto event = [](IcalDocument &doc, const std::function<void(CalendarEvent &)> &change) {
        CalendarEvent e = *doc.firstEvent(QStringLiteral("e"));
        e.occurrenceDate = QDateTime();
        change(e);
        doc.applyEvent(QStringLiteral("e"), e, kNow);
    };
    // Notes and title stamp the to-do but keep SEQUENCE 4, while due day and completion raise it
    // to 5. The event has no SEQUENCE, which counts as 0. It gains SEQUENCE:1 when moved or when
    // an occurrence goes, and writes none after a title change.
    const Case cases[] = {
        {"nothing changed", kTodo, [&](IcalDocument &doc) { reminder(doc, [](Reminder &) {}); }, "SEQUENCE:4", false},
        {"notes (a progress line)", kTodo,
         [&](IcalDocument &doc) { reminder(doc, [](Reminder &r) { r.notes = QStringLiteral("⏱ 2025-03-04"); }); },
         "SEQUENCE:4", true},
        {"title", kTodo, [&](IcalDocument &doc) { reminder(doc, [](Reminder &r) { r.title = QStringLiteral("B"); }); },
         "SEQUENCE:4", true},
        {"due day", kTodo, [&](IcalDocument &doc) { reminder(doc, [](Reminder &r) { r.due = r.due.addDays(1); }); },
         "SEQUENCE:5", true},
        {"completed", kTodo,
         [&](IcalDocument &doc) {
             reminder(doc, [](Reminder &r) {
                 r.completed = true;
                 r.completedAt = kNow;
             });
         },
         "SEQUENCE:5", true},
        {"event title", kEvent,
         [&](IcalDocument &doc) { event(doc, [](CalendarEvent &e) { e.title = QStringLiteral("Walk"); }); }, nullptr,
         true},
        {"event moved", kEvent,
         [&](IcalDocument &doc) {
             event(doc, [](CalendarEvent &e) {
                 // Both ends move by an hour, so the 30-minute length stays the same and only when
                 // the event happens changes.
                 e.start = e.start.addSecs(3600);
                 e.end = e.end.addSecs(3600);
             });
         },
         "SEQUENCE:1", true},
        {"an occurrence removed", kEvent,
         [&](IcalDocument &doc) { doc.removeOccurrence(QStringLiteral("e"), local(10, 7), kNow); }, "SEQUENCE:1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case parses its file afresh, so no edit carries over into the next case.
        const std::unique_ptr<IcalDocument> doc = IcalDocument::parse(c.file);
        ASSERT_TRUE(doc);
        c.edit(*doc);
        const QByteArray text = unfolded(doc->serialize());
        if (c.sequence)
            EXPECT_TRUE(text.contains(QByteArray("\r\n") + c.sequence + "\r\n")) << text.toStdString();
        else
            EXPECT_FALSE(text.contains("SEQUENCE")) << text.toStdString();
        // Counting catches a second SEQUENCE line that the containment check above would let
        // through.
        EXPECT_EQ(text.count("SEQUENCE"), c.sequence ? 1 : 0);
        for (const char *stamp : {"DTSTAMP:", "LAST-MODIFIED:"}) {
            // In the unchanged case the old stamp remains, so this is false. The event had no
            // LAST-MODIFIED, so a stamped event edit must add one.
            const bool now = text.contains(QByteArray(stamp) + "20250304T090000Z");
            EXPECT_EQ(now, c.stamped) << stamp << "\n" << text.toStdString();
        }
    }
}
