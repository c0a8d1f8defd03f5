#pragma once

#include <QByteArray>
#include <QDate>

// A calendar file as an export of years of a busy calendar (or a careless
// generator) leaves it: one VCALENDAR with a zone definition of its own and
// events every hour or so around `day`, each with a paragraph of notes and,
// when `repeating`, a tenth of them repeating weekly in that zone, until the
// file holds about `bytes` bytes.
inline QByteArray hugeCalendar(qsizetype bytes, const QDate &day, bool repeating = true)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Generated//EN\r\n"
                     "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                     "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                     "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                     "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
                     "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                     "END:VTIMEZONE\r\n";
    out.reserve(bytes + 1024);
    const QByteArray notes = "DESCRIPTION:Agenda: review the open points of last week\\, agree on the next "
                             "steps\\, and note who takes which.\\nRoom 4.12\\, second floor.\r\n";
    for (int i = 0; out.size() < bytes; ++i) {
        // Spread over two years either side of the day, about one an hour.
        const QDate date = day.addDays(i % 1461 - 730);
        const int hour = 7 + (i / 1461) % 12;
        const QByteArray start = date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + 'T'
                                 + QByteArray::number(hour).rightJustified(2, '0') + "0000";
        const QByteArray end = date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + 'T'
                               + QByteArray::number(hour).rightJustified(2, '0') + "4500";
        out += "BEGIN:VEVENT\r\nUID:generated-" + QByteArray::number(i)
               + "@bulk.example\r\n"
                 "DTSTAMP:20250101T000000Z\r\nDTSTART;TZID=Europe/Berlin:"
               + start + "\r\nDTEND;TZID=Europe/Berlin:" + end + "\r\nSUMMARY:Generated meeting "
               + QByteArray::number(i) + "\r\n" + notes
               + (repeating && i % 10 == 0 ? "RRULE:FREQ=WEEKLY;COUNT=20\r\n" : "") + "END:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}
