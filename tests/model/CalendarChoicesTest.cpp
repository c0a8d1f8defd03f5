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
         {QStringLiteral("/c/home/export.ics"), QStringLiteral("Home"), QString(), UnreadableItem::Reason::TooLarge}});
    EXPECT_EQ(note.split(QLatin1Char('\n')).size(), 4);
    EXPECT_TRUE(note.contains(QStringLiteral("• Home / a.ics (not readable as an event)")));
    EXPECT_TRUE(note.contains(QStringLiteral("• Home / Dentist (no UID)")));
    EXPECT_TRUE(note.contains(QStringLiteral("• Home / export.ics (too large to read)")));
    EXPECT_EQ(CalendarChoices::unreadableNote({}), QString());
    Lang::setForTesting(std::nullopt);
}

// "Write what you did to" offers each calendar once: the default calendar
// as the default, never again under its own name; chosen by its identifier
// it still shows as that one option.
TEST(CalendarChoices, EachCalendarIsOfferedOnceForWhatYouDid)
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
    const Case cases[] = {
        {"the one calendar of a new account",
         {{QStringLiteral("calendars"), {quillmere}}},
         quillmere,
         {"Don't write", "Default calendar (Quillmere)"}},
        {"two accounts",
         {{QStringLiteral("calendars"), {quillmere}}, {QStringLiteral("office"), {work}}},
         quillmere,
         {"Don't write", "Default calendar (Quillmere)", "Work (office)"}},
        {"no default known",
         {{QStringLiteral("office"), {work}}},
         std::nullopt,
         {"Don't write", "Default calendar", "Work (office)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList texts;
        for (const CalendarChoices::Option &option : CalendarChoices::recordOptions(c.writable, c.defaultCalendar))
            texts << option.text;
        EXPECT_EQ(texts, c.texts);
    }
    // Chosen by name (on this machine or another), the default calendar is
    // its one option; another calendar is its own.
    CalendarChoices::chooseRecord(settings, quillmere.id);
    EXPECT_EQ(CalendarChoices::recordSelection(settings, quillmere), CalendarChoices::kDefaultCalendar);
    CalendarChoices::chooseRecord(settings, work.id);
    EXPECT_EQ(CalendarChoices::recordSelection(settings, quillmere), work.id);
    EXPECT_EQ(CalendarChoices::recordSelection(settings, work), CalendarChoices::kDefaultCalendar);
    CalendarChoices::chooseRecord(settings, CalendarChoices::kNoRecord);
    EXPECT_EQ(CalendarChoices::recordSelection(settings, quillmere), CalendarChoices::kNoRecord);
    Lang::setForTesting(std::nullopt);
}
