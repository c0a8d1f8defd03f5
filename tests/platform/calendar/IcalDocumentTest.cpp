// A calendar file kept for reading gives what a full parse gives, in a
// seventh of the memory.
#include "platform/calendar/IcalDocument.h"
#include "platform/calendar/module/RecurrenceRule.h"
#include "support/HeapInUse.h"
#include "support/HugeCalendar.h"

#include <gtest/gtest.h>

namespace {

struct File
{
    const char *name;
    const char *text;
};

const File kFiles[] = {
    {"one event", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:a\nSUMMARY:Deep work\nDESCRIPTION:Room 18\n"
                  "DTSTART:20250304T090000Z\nDTEND:20250304T103000Z\nEND:VEVENT\nEND:VCALENDAR\n"},
    {"to-dos", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:t1\nSUMMARY:Post the letter\nDUE;VALUE=DATE:20250305\n"
               "CREATED:20250301T080000Z\nEND:VTODO\nBEGIN:VTODO\nUID:t2\nSUMMARY:Done\nSTATUS:COMPLETED\n"
               "COMPLETED:20250302T080000Z\nEND:VTODO\nBEGIN:VTODO\nUID:t3\nSUMMARY:Dropped\nSTATUS:CANCELLED\n"
               "END:VTODO\nEND:VCALENDAR\n"},
    {"weekly series with a moved occurrence",
     "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:s\nSUMMARY:Sitting\nDTSTART:20250303T070000Z\n"
     "DTEND:20250303T073000Z\nRRULE:FREQ=WEEKLY;COUNT=4\nEXDATE:20250310T070000Z\nEND:VEVENT\nBEGIN:VEVENT\nUID:s\n"
     "RECURRENCE-ID:20250317T070000Z\nSUMMARY:Sitting\nDTSTART:20250317T090000Z\nDTEND:20250317T093000Z\nEND:VEVENT\n"
     "END:VCALENDAR\n"},
    {"series in the file's own zone",
     "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTIMEZONE\nTZID:Island\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
     "TZOFFSETFROM:+0400\nTZOFFSETTO:+0400\nTZNAME:ISL\nEND:STANDARD\nEND:VTIMEZONE\nBEGIN:VEVENT\nUID:z\n"
     "SUMMARY:Walk\nDTSTART;TZID=Island:20250303T070000\nDTEND;TZID=Island:20250303T080000\nRRULE:FREQ=DAILY;COUNT=5\n"
     "END:VEVENT\nEND:VCALENDAR\n"},
};

TEST(IcalDocumentTest, AFileKeptForReadingReadsAsAFullParse)
{
    const QDateTime from(QDate(2025, 3, 1), QTime(0, 0)), to(QDate(2025, 4, 1), QTime(0, 0));
    for (const File &file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::unique_ptr<IcalDocument> full = IcalDocument::parse(QByteArray(file.text));
        const std::unique_ptr<IcalDocument> kept = IcalDocument::parseForReading(QByteArray(file.text));
        ASSERT_TRUE(full && kept);
        EXPECT_TRUE(full->canEdit());
        EXPECT_FALSE(kept->canEdit());
        EXPECT_EQ(kept->uids(), full->uids());
        EXPECT_EQ(kept->holds(IcalDocument::Kind::Todo), full->holds(IcalDocument::Kind::Todo));
        EXPECT_EQ(kept->holds(IcalDocument::Kind::Event), full->holds(IcalDocument::Kind::Event));
        EXPECT_EQ(kept->eventSpan(), full->eventSpan());
        EXPECT_EQ(kept->occurrences(from, to), full->occurrences(from, to));
        EXPECT_EQ(kept->reminders(), full->reminders());
        for (const QString &uid : full->uids()) {
            EXPECT_EQ(kept->isRecurring(uid), full->isRecurring(uid));
            EXPECT_EQ(kept->isCancelled(uid), full->isCancelled(uid));
            EXPECT_EQ(kept->reminder(uid), full->reminder(uid));
        }
        // Nothing to write from (a series in the file's own zone keeps that
        // zone, and nothing else): edits leave it as it is.
        const std::unique_ptr<IcalDocument> read = IcalDocument::parseForReading(QByteArray(file.text));
        IcalDocument &copy = *read;
        CalendarEvent event;
        event.title = QStringLiteral("Changed");
        event.start = from;
        event.end = from.addSecs(600);
        copy.applyEvent(copy.uids().value(0), event, from);
        copy.removeItem(copy.uids().value(0));
        EXPECT_FALSE(copy.removeOccurrence(copy.uids().value(0), from, from));
        EXPECT_EQ(copy.uids(), full->uids());
        EXPECT_EQ(copy.occurrences(from, to), full->occurrences(from, to));
        EXPECT_TRUE(copy.serialize().isEmpty());
    }
    // The to-dos as read: completed and cancelled ones known as such.
    const std::unique_ptr<IcalDocument> todos = IcalDocument::parseForReading(QByteArray(kFiles[1].text));
    ASSERT_EQ(todos->reminders().size(), 3);
    EXPECT_EQ(todos->reminders()[0].title, QStringLiteral("Post the letter"));
    EXPECT_TRUE(todos->reminders()[1].completed);
    EXPECT_TRUE(todos->isCancelled(QStringLiteral("t3")));
    EXPECT_EQ(IcalDocument::parseForReading(QByteArray(kFiles[2].text))->occurrences(from, to).size(), 3);
}

} // namespace

namespace {

// Kept for the index, a file answers every question but the events of a
// range as a full parse does; a repeating series, read for every range,
// keeps its events too.
TEST(IcalDocumentTest, AFileKeptForTheIndexKnowsItsItemsAndSpanButOnlyRepeatingEvents)
{
    const QDateTime from(QDate(2025, 3, 1), QTime(0, 0)), to(QDate(2025, 4, 1), QTime(0, 0));
    for (const File &file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::unique_ptr<IcalDocument> full = IcalDocument::parse(QByteArray(file.text));
        const std::unique_ptr<IcalDocument> index = IcalDocument::parseForIndex(QByteArray(file.text));
        ASSERT_TRUE(full && index);
        const bool repeats = !full->eventSpan();
        EXPECT_EQ(index->keepsEvents(), repeats);
        EXPECT_FALSE(index->canEdit());
        EXPECT_EQ(index->uids(), full->uids());
        EXPECT_EQ(index->holds(IcalDocument::Kind::Todo), full->holds(IcalDocument::Kind::Todo));
        EXPECT_EQ(index->holds(IcalDocument::Kind::Event), full->holds(IcalDocument::Kind::Event));
        EXPECT_EQ(index->eventSpan(), full->eventSpan());
        EXPECT_EQ(index->reminders(), full->reminders());
        for (const QString &uid : full->uids()) {
            EXPECT_EQ(index->kindOf(uid), full->kindOf(uid));
            EXPECT_EQ(index->isRecurring(uid), full->isRecurring(uid));
            EXPECT_EQ(index->isCancelled(uid), full->isCancelled(uid));
        }
        EXPECT_EQ(index->occurrences(from, to), repeats ? full->occurrences(from, to) : QList<CalendarEvent>());
    }
}

size_t bytesInUse()
{
    return heapInUse().value_or(0);
}

// What a document keeps of a large file is bounded by what its readers
// give, not by what the parse took: a file of many events whose weekly
// series repeat in a zone the file defines keeps that zone to walk them in,
// and nothing else of the parse. Reading it then gives what a full parse
// gives.
TEST(IcalDocumentTest, AFileKeptForReadingKeepsNoMoreOfTheParseThanItsZones)
{
    if (!heapInUse())
        GTEST_SKIP() << "cannot count the heap in use here";
    const QDate day(2025, 3, 4);
    const QByteArray text = hugeCalendar(1024 * 1024, day);
    size_t before = bytesInUse();
    std::unique_ptr<IcalDocument> full = IcalDocument::parse(text);
    const size_t parsed = bytesInUse() - before;
    before = bytesInUse();
    const std::unique_ptr<IcalDocument> kept = IcalDocument::parseForReading(text);
    const size_t keeps = bytesInUse() - before;
    ASSERT_TRUE(full && kept);
    EXPECT_LT(keeps * 2, parsed) << keeps << " bytes kept of " << parsed << " parsed";
    // About what an event's texts take, a little over a kilobyte each.
    const size_t items = size_t(kept->uids().size());
    EXPECT_LT(keeps / items, 2048u) << keeps << " bytes kept for " << items << " items";

    const QDateTime from(day.addDays(-3).startOfDay()), to(day.addDays(4).startOfDay());
    const QList<CalendarEvent> week = full->occurrences(from, to);
    EXPECT_EQ(kept->occurrences(from, to), week);
    EXPECT_GT(week.size(), 20);
    EXPECT_TRUE(std::any_of(week.begin(), week.end(), [](const CalendarEvent &e) { return e.recurring; }));
}

// Rules with a count are counted out when the file is read: however many
// items of one file count far, the file's counting takes no more than its
// share, so reading it is bounded work.
TEST(IcalDocumentTest, CountingTheRulesOfAFileIsBoundedForTheWholeFile)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 50; ++i)
        text += "BEGIN:VEVENT\r\nUID:count-" + QByteArray::number(i)
                + "\r\nDTSTART:20250101T000000\r\nRRULE:FREQ=SECONDLY;COUNT=1000000000\r\nEND:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    const quint64 before = RecurrenceRule::totalSteps();
    const std::unique_ptr<IcalDocument> doc = IcalDocument::parseForReading(text);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->uids().size(), 50);
    EXPECT_LE(RecurrenceRule::totalSteps() - before, quint64(IcalDocument::kFileCountBudget));
    // The first items counted as far as one rule may: they still give their day.
    const QList<CalendarEvent> day = doc->occurrences(QDate(2025, 1, 1).startOfDay(), QDate(2025, 1, 2).startOfDay());
    ASSERT_FALSE(day.isEmpty());
    EXPECT_EQ(day.first().id, QStringLiteral("count-0"));
    EXPECT_EQ(day.last().start, QDateTime(QDate(2025, 1, 1), QTime(0, 1, 35)));
}

} // namespace
