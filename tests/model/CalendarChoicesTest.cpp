/*
 * Checks two CalendarChoices helpers: the note that lists calendar items which could not be read,
 * and the "write what you did to" options along with their stored selection. The first test passes
 * four unreadable items and checks that each shows up once as "account / file or title (reason)",
 * with the reason worded by the item's collection kind. The second builds writable calendar groups
 * and a default, compares the option texts case by case, then round-trips each kind of choice
 * through an AppSettings backed by Preferences. Each test sets the test language so the English
 * texts match, and resets it with nullopt at the end.
 */
#include "model/CalendarChoices.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "platform/files/Preferences.h"
#include "support/ScopedDirs.h"

#include <gtest/gtest.h>

TEST(CalendarChoices, UnreadableItemsAreNamedOnceEachWithWhy)
{
    Lang::setForTesting(false);
    const QString note = CalendarChoices::unreadableNote(
        {{QStringLiteral("/c/home/a.ics"), QStringLiteral("Home"), QString(), UnreadableItem::Reason::NotCalendar},
         {QStringLiteral("/c/home/b.ics"), QStringLiteral("Home"), QStringLiteral("Dentist"),
          UnreadableItem::Reason::NoUid},
         {QStringLiteral("/c/home/export.ics"), QStringLiteral("Home"), QString(), UnreadableItem::Reason::TooLarge},
         {QStringLiteral("/c/chores/c.ics"), QStringLiteral("Chores"), QString(), UnreadableItem::Reason::NotCalendar,
          CollectionKind::Reminders}});
    // Four items give five newline-separated parts, so the note holds exactly one part besides the
    // four bullets and no item is listed twice.
    EXPECT_EQ(note.split(QLatin1Char('\n')).size(), 5);
    // With an empty title the file name stands in, and the default Events kind words the reason as
    // an event.
    EXPECT_TRUE(note.contains(QStringLiteral("• Home / a.ics (not readable as an event)")));
    // The same NotCalendar reason reads "a reminder" once the item's kind is Reminders.
    EXPECT_TRUE(note.contains(QStringLiteral("• Chores / c.ics (not readable as a reminder)")));
    // A given title, here "Dentist", replaces the file name b.ics.
    EXPECT_TRUE(note.contains(QStringLiteral("• Home / Dentist (no UID)")));
    EXPECT_TRUE(note.contains(QStringLiteral("• Home / export.ics (too large to read)")));
    // No items give an empty note, not one with only a heading.
    EXPECT_EQ(CalendarChoices::unreadableNote({}), QString());
    Lang::setForTesting(std::nullopt);
}

// "Write what you did to" offers the default calendar, then every writable
// calendar, the default one too: following the default and keeping to the
// calendar that is the default now are two choices, each shown as chosen.
TEST(CalendarChoices, TheDefaultAndEveryCalendarAreOfferedForWhatYouDid)
{
    ScopedDirs dirs;
    Preferences prefs{QStringLiteral("choices-test")};
    AppSettings settings(prefs);
    Lang::setForTesting(false);
    const CalendarInfo quillmere{
        QStringLiteral("/c/calendar"), QStringLiteral("Quillmere"), {},   QStringLiteral("calendars"),
        QStringLiteral("/c"),          CollectionKind::Events,      true, true};
    const CalendarInfo work{QStringLiteral("/w/work"), QStringLiteral("Work"), {},   QStringLiteral("office"),
                            QStringLiteral("/w"),      CollectionKind::Events, true, true};
    struct Case
    {
        const char *what;
        QList<CalendarService::CalendarGroup> writable;
        std::optional<CalendarInfo> defaultCalendar;
        QStringList texts;
    };
    // Even when the default is the only calendar it is offered twice, once as the default and once
    // as itself, and with no default known the default option carries no name in brackets.
    const Case cases[] = {
        {"the one calendar of a new account",
         {{QStringLiteral("calendars"), {quillmere}}},
         quillmere,
         {"Don't write", "Default calendar (Quillmere)", "Quillmere (calendars)"}},
        {"two accounts",
         {{QStringLiteral("calendars"), {quillmere}}, {QStringLiteral("office"), {work}}},
         quillmere,
         {"Don't write", "Default calendar (Quillmere)", "Quillmere (calendars)", "Work (office)"}},
        {"no default known",
         {{QStringLiteral("office"), {work}}},
         std::nullopt,
         {"Don't write", "Default calendar", "Work (office)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList texts;
        // Texts are compared as an ordered list, so the order of the options is part of what is
        // tested.
        for (const CalendarChoices::Option &option : CalendarChoices::recordOptions(c.writable, c.defaultCalendar))
            texts << option.text;
        EXPECT_EQ(texts, c.texts);
    }
    // The calendar that is the default, chosen by its name, stays chosen
    // as itself; the default stays the default.
    CalendarChoices::chooseRecord(settings, quillmere.id);
    EXPECT_EQ(CalendarChoices::recordSelection(settings), quillmere.id);
    EXPECT_EQ(settings.calendarIdentifier(), quillmere.id);
    // The default marker clears the calendar identifier to nullopt while the selection still reads
    // kDefaultCalendar, so following the default stays distinct from picking the same calendar by
    // id.
    CalendarChoices::chooseRecord(settings, CalendarChoices::kDefaultCalendar);
    EXPECT_EQ(CalendarChoices::recordSelection(settings), CalendarChoices::kDefaultCalendar);
    EXPECT_EQ(settings.calendarIdentifier(), std::nullopt);
    CalendarChoices::chooseRecord(settings, CalendarChoices::kNoRecord);
    EXPECT_EQ(CalendarChoices::recordSelection(settings), CalendarChoices::kNoRecord);
    Lang::setForTesting(std::nullopt);
}
