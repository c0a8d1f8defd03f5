// What the program writes back into another program's file keeps every line
// it did not change, also where libical alone would drop or alter it.
#include "platform/calendar/IcalDocument.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Removes each line break followed by a space or tab, undoing the folding of long lines; for
// example "SUMMARY:Bi\r\n ns" becomes "SUMMARY:Bins".
QByteArray unfolded(QByteArray text)
{
    return text.replace("\r\n ", "").replace("\r\n\t", "");
}

// Ends every line with CRLF, the last one included. The searches below rely on this because they
// look for a line framed by "\r\n" on both sides.
QByteArray file(const QList<QByteArray> &lines)
{
    return lines.join("\r\n") + "\r\n";
}

// A fixed edit time, so anything the document stamps with it is the same on every run.
const QDateTime kNow(QDate(2025, 3, 4), QTime(9, 0), QTimeZone::utc());

} // namespace

TEST(IcalKeeping, AnEditKeepsWhatLibicalWouldDropOrAlter)
{
    // Each line, as written, must be in the file after an edit of the title.
    const QList<QByteArray> kept = {
        "X-ALT-DESC;FMTTYPE=text/html:<p>Blue bin\\, then green\\; glass last</p>",
        "X-MOZ-LASTACK:",
        "CATEGORIES:bins\\, glass",
        "LOCALITY;LANGUAGE=de:Hinterhof\\, links",
        "ATTENDEE;CN=Aiko;EMAIL-TYPE=work;PARTSTAT=ACCEPTED:mailto:aiko@example.org",
        "BEGIN:VLOCATION",
        "UID:loc-1",
        "NAME:Yard\\, back",
        "END:VLOCATION",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:Bins",
        "TRIGGER:-PT15M",
        "END:VALARM",
        "BEGIN:X-CAL-NOTE",
        "X-TEXT:kept\\, whole",
        "END:X-CAL-NOTE",
    };
    // The calendar's own component first, then the to-do with the rest.
    const QByteArray text =
        file(QList<QByteArray>{"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Elsewhere//EN"} + kept.mid(14)
             + QList<QByteArray>{"BEGIN:VTODO", "UID:bins", "DTSTAMP:20250301T080000Z", "SUMMARY:Bins"} + kept.first(14)
             + QList<QByteArray>{"END:VTODO", "END:VCALENDAR"});
    const std::unique_ptr<IcalDocument> doc = IcalDocument::parse(text);
    ASSERT_TRUE(doc);
    // The to-do must be writable back before the edit; otherwise the test would not reach the path
    // that keeps untouched lines.
    ASSERT_TRUE(doc->canWriteBack(QStringLiteral("bins")));
    Reminder r = *doc->reminder(QStringLiteral("bins"));
    // The comma must come out escaped as "\\," in the SUMMARY line, which is what the check after
    // the loop looks for.
    r.title = QStringLiteral("Bins, then glass");
    doc->applyReminder(QStringLiteral("bins"), r, kNow);
    const QByteArray written = doc->serialize();
    // Searching the unfolded text lets a kept line match even where the writer folded it.
    const QByteArray lines = unfolded(written);
    // Framing each line with CRLF on both sides means it must appear as a whole line, not inside a
    // longer one.
    for (const QByteArray &line : kept)
        EXPECT_TRUE(lines.contains("\r\n" + line + "\r\n")) << line.toStdString() << "\n" << lines.toStdString();
    EXPECT_TRUE(lines.contains("\r\nSUMMARY:Bins\\, then glass\r\n")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("QUILLMERE")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("\xEE\x80")) << lines.toStdString();
    // Splitting the folded output on '\n' leaves each piece's trailing '\r', so 76 is 75 octets of
    // content plus that byte.
    for (const QByteArray &line : written.split('\n'))
        EXPECT_LE(line.size(), 76) << "folded at 75 octets: " << line.toStdString();

    // Read again (by the program, and written once more) it is the same.
    const std::unique_ptr<IcalDocument> again = IcalDocument::parse(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->reminder(QStringLiteral("bins"))->title, QStringLiteral("Bins, then glass"));
    // Both sides are compared unfolded, so only the logical lines must match, not where each one
    // is folded.
    EXPECT_EQ(unfolded(again->serialize()), lines);
}

// The first to-do's RRULE carries an extension part that the rule cannot hold, while the second
// to-do has only empty DESCRIPTION and LOCATION values.
TEST(IcalKeeping, AnItemWithAValueLibicalCannotReadIsOnlyRead)
{
    const QByteArray text =
        file({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Elsewhere//EN", "BEGIN:VTODO", "UID:odd", "SUMMARY:Odd rule",
              "RRULE:FREQ=WEEKLY;X-SKIP=1", "END:VTODO", "BEGIN:VTODO", "UID:plain", "SUMMARY:Plain",
              "DESCRIPTION:", "LOCATION:", "END:VTODO", "END:VCALENDAR"});
    // Each of the three ways of reading is called through the same function pointer on the same
    // text, and all must give the same answers.
    for (const auto &parse : {&IcalDocument::parse, &IcalDocument::parseForReading, &IcalDocument::parseForIndex}) {
        const std::unique_ptr<IcalDocument> doc = parse(text);
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->canWriteBack(QStringLiteral("odd"))) << "writing it would lose its rule";
        EXPECT_TRUE(doc->canWriteBack(QStringLiteral("plain"))) << "empty values carry nothing";
    }
    // The only to-do here is plain, but its calendar defines a time zone whose STANDARD rule
    // carries the same unreadable part.
    const QByteArray zone = file({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Elsewhere//EN", "BEGIN:VTIMEZONE",
                                  "TZID:Odd", "BEGIN:STANDARD", "DTSTART:19700101T000000", "TZOFFSETFROM:+0100",
                                  "TZOFFSETTO:+0100", "RRULE:FREQ=YEARLY;X-SKIP=1", "END:STANDARD", "END:VTIMEZONE",
                                  "BEGIN:VTODO", "UID:plain", "SUMMARY:Plain", "END:VTODO", "END:VCALENDAR"});
    EXPECT_FALSE(IcalDocument::parse(zone)->canWriteBack(QStringLiteral("plain")))
        << "a zone definition that lost a part loses it for every item";
}
