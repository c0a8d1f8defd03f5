#include "model/CalendarChoices.h"

#include "core/L.h"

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
