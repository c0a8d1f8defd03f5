#include "core/L.h"
#include "support/LanguageFixtures.h"
#include "model/DueChipLine.h"
#include "model/PlaceChipLine.h"
#include "model/PlaceDay.h"
#include "model/PlaceMonth.h"
#include "model/TodoRowText.h"
#include "sources/LocalTaskSource.h"
#include "sources/RemindersTaskSource.h"
#include "stores/LocalTask.h"

namespace {

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

// Each case in Japanese unless it says otherwise.
using PlacementRules = InJapanese;

} // namespace

// A day value is 09:00 of a date, whatever the hour of the input. day(n, now) moves n days from
// now's date: with now 3/7 23:59, n = 0 gives 3/7 09:00 and n = 1 gives 3/8 09:00. of() takes the
// date of its argument, so 3/14 17:30 gives 3/14 09:00.
TEST_F(PlacementRules, DayValueIsNineHoursAfterTheStartOfTheDay)
{
    EXPECT_EQ(PlaceDay::day(0, at(3, 7, 23, 59)), at(3, 7, 9)) << "late in the evening still today";
    EXPECT_EQ(PlaceDay::day(1, at(3, 7, 23, 59)), at(3, 8, 9));
    EXPECT_EQ(PlaceDay::day(1, at(12, 31, 8)), QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    EXPECT_EQ(PlaceDay::of(at(3, 14, 17, 30)), at(3, 14, 9));
}

// shortDate is month/day without zero padding. dayLabel compares calendar dates with now's date,
// not hours: with now 3/5 18:00, 3/5 00:00 is today and 3/6 23:00 is tomorrow. Any other day gets
// a month-and-day label.
TEST_F(PlacementRules, ShortDatesAndDayLabels)
{
    EXPECT_EQ(PlaceDay::shortDate(at(3, 7, 9)), "3/7");
    EXPECT_EQ(PlaceDay::shortDate(at(12, 25, 9)), "12/25");
    const QDateTime now = at(3, 5, 18);
    EXPECT_EQ(PlaceDay::dayLabel(at(3, 5, 0), now), "今日");
    EXPECT_EQ(PlaceDay::dayLabel(at(3, 6, 23), now), "明日");
    EXPECT_EQ(PlaceDay::dayLabel(at(3, 14, 9), now), "3月14日");
    // From here on labels come out in English; the same 3/14 date now reads with a month
    // abbreviation.
    Lang::setForTesting(false);
    EXPECT_EQ(PlaceDay::dayLabel(at(3, 14, 9), now), "Mar 14");
    EXPECT_EQ(PlaceDay::dayLabel(at(3, 6, 9), now), "Tomorrow");
}

// PlaceChipLine::of lights the today and tomorrow chips when a placed day falls on them. Days
// after tomorrow are gathered into one other chip, and days before today are dropped.
TEST_F(PlacementRules, PlaceChipsLightTheirDaysAndGatherTheOthers)
{
    const QDateTime now = at(3, 7, 12);
    struct Case
    {
        const char *what;
        QList<QDateTime> placed;
        bool today, tomorrow;
        QString other;
        int otherCount;
    };
    // In the second case 3/11 is after tomorrow, so it becomes the only other day: count 1 and its
    // short date alone. With three later days the text is the first date plus a suffix for the 2
    // remaining days. In the last case 3/1 is already past, so it lights nothing and counts for
    // nothing.
    const QList<Case> cases = {
        {"nothing placed", {}, false, false, QString(), 0},
        {"today and in four days", {at(3, 7, 0), at(3, 11, 0)}, true, false, "3/11", 1},
        {"three days after tomorrow", {at(3, 14, 0), at(3, 20, 0), at(4, 2, 0)}, false, false, "3/14 ほか2日", 3},
        {"tomorrow, and a day already gone", {at(3, 1, 0), at(3, 8, 0)}, false, true, QString(), 0},
    };
    for (const Case &c : cases) {
        const PlaceChipLine line = PlaceChipLine::of(c.placed, now);
        EXPECT_EQ(line.todayLit, c.today) << c.what;
        EXPECT_EQ(line.tomorrowLit, c.tomorrow) << c.what;
        EXPECT_EQ(line.otherText, c.other) << c.what;
        EXPECT_EQ(line.otherCount, c.otherCount) << c.what;
        // firstOther is present exactly when at least one other day exists.
        EXPECT_EQ(line.firstOther.has_value(), c.otherCount > 0) << c.what;
        // The today and tomorrow texts always carry their dates, whether or not anything is
        // placed.
        EXPECT_EQ(line.todayText, "今日 3/7") << c.what;
        EXPECT_EQ(line.tomorrowText, "明日 3/8") << c.what;
        // The other chip opens the calendar only when it stands for two or more days.
        EXPECT_EQ(line.otherOpensCalendar(), c.otherCount >= 2) << c.what;
    }
    Lang::setForTesting(false);
    EXPECT_EQ(PlaceChipLine::of(cases[2].placed, now).otherText, "3/14 +2 more");
    EXPECT_EQ(PlaceChipLine::of({}, now).todayText, "Today 3/7");
}

// The chip list changes shape with the due day. An earlier chip leads when the due day is before
// today, and a later chip follows tomorrow when it is after tomorrow. Today, tomorrow, calendar
// and none are always present. Exactly one chip is lit, and it is none when there is no due date.
// The earlier and later chips show the due date as a short date.
TEST_F(PlacementRules, ExactlyOneDueChipIsLitWhereverTheDueDayFalls)
{
    using K = DueChip::Kind;
    // Now is 18:00, so a due at 09:00 the same day is hours past. It still lights the today chip,
    // not the earlier chip, because only dates are compared.
    const QDateTime now = at(3, 7, 18);
    struct Case
    {
        const char *what;
        std::optional<QDateTime> due;
        QList<K> kinds;
        K lit;
        QString otherText;
    };
    const QList<Case> cases = {
        {"no due date", std::nullopt, {K::today, K::tomorrow, K::calendar, K::none}, K::none, QString()},
        {"due yesterday", at(3, 6, 9), {K::earlier, K::today, K::tomorrow, K::calendar, K::none}, K::earlier, "3/6"},
        {"due today, hours ago", at(3, 7, 9), {K::today, K::tomorrow, K::calendar, K::none}, K::today, QString()},
        {"due tomorrow", at(3, 8, 9), {K::today, K::tomorrow, K::calendar, K::none}, K::tomorrow, QString()},
        {"due in a week", at(3, 14, 9), {K::today, K::tomorrow, K::later, K::calendar, K::none}, K::later, "3/14"},
    };
    for (const Case &c : cases) {
        const std::vector<DueChip> chips = DueChipLine::of(c.due, now);
        QList<K> kinds;
        // Lit chips are counted over the whole list, so a second lit chip of any kind fails the
        // test, not only a wrong kind.
        int lit = 0;
        for (const DueChip &chip : chips) {
            kinds << chip.kind;
            if (chip.lit) {
                ++lit;
                EXPECT_EQ(chip.kind, c.lit) << c.what;
            }
            if (chip.kind == K::earlier || chip.kind == K::later) {
                EXPECT_EQ(chip.text, c.otherText) << c.what;
            }
        }
        EXPECT_EQ(kinds, c.kinds) << c.what;
        EXPECT_EQ(lit, 1) << c.what;
    }
}

// cells() puts one empty cell for each weekday before the 1st, counting from Sunday, then one cell
// per day and nothing after the last. June starts on a Sunday, so it has 0 blanks and 30 cells.
// March starts on a Saturday, so it has 6 blanks and 31 days, 37 cells.
TEST_F(PlacementRules, MonthGridStartsOnSundayWithBlanksBeforeTheFirst)
{
    // June 2025 begins on a Sunday, March 2025 on a Saturday.
    const QList<std::optional<QDate>> june = PlaceMonth::cells(PlaceMonth::firstOfMonth(at(6, 18, 10)));
    ASSERT_EQ(june.size(), 30);
    EXPECT_EQ(june.first(), QDate(2025, 6, 1));
    const QList<std::optional<QDate>> march = PlaceMonth::cells(PlaceMonth::firstOfMonth(at(3, 5, 10)));
    ASSERT_EQ(march.size(), 6 + 31);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(march[i].has_value());
    EXPECT_EQ(march[6], QDate(2025, 3, 1));
    EXPECT_EQ(march.last(), QDate(2025, 3, 31)) << "no blanks after the last day";

    const QDateTime now = at(3, 5, 10);
    // firstOfMonth is midnight on the 1st of now's month.
    const QDateTime thisMonth = PlaceMonth::firstOfMonth(now);
    EXPECT_EQ(thisMonth, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // The calendar cannot go back from the month that holds now, but it can once shifted ahead. A
    // shift of 10 months from March crosses into January of the next year.
    EXPECT_FALSE(PlaceMonth::canGoBack(thisMonth, now));
    EXPECT_TRUE(PlaceMonth::canGoBack(PlaceMonth::shift(thisMonth, 1), now));
    EXPECT_EQ(PlaceMonth::shift(thisMonth, 10), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    EXPECT_EQ(PlaceMonth::title(thisMonth), "2025年3月");
    EXPECT_EQ(PlaceMonth::weekdays(), (QStringList{"日", "月", "火", "水", "木", "金", "土"}));
    Lang::setForTesting(false);
    EXPECT_EQ(PlaceMonth::title(thisMonth), "Mar 2025");
    EXPECT_EQ(PlaceMonth::weekdays(), (QStringList{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
}

// The subtitle joins the list name, the due part and the first placed day with " ・ ", leaving out
// any part that is absent. A local task with no due date and nothing placed gets an empty string.
TEST_F(PlacementRules, SubtitleNamesListDueDayAndFirstPlacedDay)
{
    const QDateTime now = at(3, 5, 10);
    TodoItem reminder;
    reminder.ref = {"reminders", "r1", QStringLiteral("/lists/home")};
    reminder.listName = "Home";
    reminder.due = at(3, 14, 9);
    EXPECT_EQ(TodoRowText::subtitle(reminder, {}, now), "Home ・ 3月14日まで");

    TodoItem local;
    // Local ids are upper-case UUIDs without braces, the form that PlansAndDeedsTest resolves
    // through localTask.
    local.ref = {"local", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), std::nullopt};
    EXPECT_EQ(TodoRowText::subtitle(local, {}, now), "") << "nothing to tell";
    local.due = at(3, 5, 9);
    // Of the placed days 3/5 and 3/9, only the first one, 3/5, is named, and it is named by its
    // day label. The due day 3/5 is still written as a date.
    EXPECT_EQ(TodoRowText::subtitle(local, {at(3, 5, 0), at(3, 9, 0)}, now), "3月5日まで ・ 今日に置いた")
        << "a due date never reads as today; the first placed day does";

    Lang::setForTesting(false);
    EXPECT_EQ(TodoRowText::subtitle(reminder, {}, now), "Home ・ Due Mar 14");
    local.due.reset();
    // With now 3/5, a placed day of 3/6 is named by its label Tomorrow, after the English prefix.
    EXPECT_EQ(TodoRowText::subtitle(local, {at(3, 6, 0)}, now), "Placed: Tomorrow");
}

// A due is written as its month and day, never a time, in the row and in
// what a reader hears: a to-do due at 10:00 is due that day. The rows are
// made as the sources make them.
TEST_F(PlacementRules, ADueIsItsDayEvenAtATimeOfItsOwn)
{
    const QDateTime now = at(3, 5, 10);
    // The result of row() is dereferenced without a check, so each reminder here is expected to
    // give a row.
    const auto reminder = [](const QDateTime &due, bool isDate) {
        Reminder r;
        r.id = QStringLiteral("r1");
        r.listId = QStringLiteral("/lists/home");
        r.listTitle = QStringLiteral("Home");
        r.title = QStringLiteral("Bins");
        r.due = due;
        r.dueIsDate = isDate;
        return *RemindersTaskSource::row(r);
    };
    // Marking the origin makes the local task a copy of a reminder. Copied or not, a local row has
    // no list name, so the subtitle is only the due part.
    const auto copied = [](const QDateTime &due, bool fromElsewhere) {
        LocalTask task = LocalTask::create(QStringLiteral("Bins"), due);
        if (fromElsewhere)
            task.origin = TaskRef{QStringLiteral("reminders"), QStringLiteral("r1"), std::nullopt};
        return LocalTaskSource::row(task);
    };
    struct Case
    {
        const char *what;
        TodoItem item;
        const char *japanese;
        const char *english;
    };
    const Case cases[] = {
        {"a reminder due at 10:00", reminder(at(3, 14, 10), false), "Home ・ 3月14日まで", "Home ・ Due Mar 14"},
        {"a reminder due at 17:30", reminder(at(3, 14, 17, 30), false), "Home ・ 3月14日まで", "Home ・ Due Mar 14"},
        {"a reminder due on a day", reminder(at(3, 14, 0), true), "Home ・ 3月14日まで", "Home ・ Due Mar 14"},
        {"a reminder copied into the list, due at 10:00", copied(at(3, 14, 10), true), "3月14日まで", "Due Mar 14"},
        {"a reminder copied into the list, due on a day", copied(at(3, 14, 0), true), "3月14日まで", "Due Mar 14"},
        {"a copied task given a day here", copied(PlaceDay::of(at(3, 14, 0)), true), "3月14日まで", "Due Mar 14"},
        {"a task of the list, due on a day", copied(PlaceDay::of(at(3, 14, 0)), false), "3月14日まで", "Due Mar 14"},
        {"a task of the list at another hour (an older file)", copied(at(3, 14, 10), false), "3月14日まで",
         "Due Mar 14"},
    };
    // The same items are checked in both languages, and the language is set again at the start of
    // each pass.
    for (const bool japanese : {true, false}) {
        Lang::setForTesting(japanese);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const QString expected = QString::fromUtf8(japanese ? c.japanese : c.english);
            EXPECT_EQ(TodoRowText::subtitle(c.item, {}, now), expected);
            // section(-1) takes the last " ・ " part of the subtitle, the due text; the read-out
            // must contain it. When there is no separator, section returns the whole subtitle.
            EXPECT_TRUE(TodoRowText::readOut(c.item, {}, now).contains(expected.section(QStringLiteral(" ・ "), -1)))
                << TodoRowText::readOut(c.item, {}, now).toStdString();
        }
    }
}

// A reader hears in words what the facts line shows, where the task came
// from first, one fact to a line, then what a click offers.
TEST_F(PlacementRules, ReadOutSaysTheSourceDueDayAndPlacedDayInWords)
{
    // The read-out puts each fact on its own line: the source, the due day, then the placed day.
    // The help text for a click always comes last.
    Lang::setForTesting(false);
    const QDateTime now = at(3, 5, 10);
    TodoItem reminder;
    reminder.ref = {"reminders", "r1", QStringLiteral("/lists/home")};
    reminder.listName = "Home";
    reminder.due = at(3, 14, 9);
    TodoItem local;
    local.ref = {"local", "x", std::nullopt};
    // The help text is worked out once for each source and added to each expected read-out, so
    // these cases check only the lines before it.
    const QString localHelp = TodoRowText::helpText(local);
    const QString reminderHelp = TodoRowText::helpText(reminder);
    struct Case
    {
        const char *name;
        TodoItem item;
        QList<QDateTime> placed;
        QString said;
    };
    // With no list name and no due date, a reminder reads only a general source line and its help.
    TodoItem unnamedList = reminder;
    unnamedList.listName.clear();
    unnamedList.due.reset();
    TodoItem dueLocal = local;
    dueLocal.due = at(3, 5, 9);
    const QList<Case> cases = {
        {"a reminder", reminder, {}, "From the reminders list “Home”\nDue Mar 14\n" + reminderHelp},
        {"a reminder of a list without a name", unnamedList, {}, "From Reminders\n" + reminderHelp},
        {"a local task with nothing to tell", local, {}, localHelp},
        {"due and placed", dueLocal, {at(3, 6, 0), at(3, 9, 0)}, "Due Mar 5\nPlaced: Tomorrow\n" + localHelp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TodoRowText::readOut(c.item, c.placed, now), c.said);
    }
}

// helpText starts with a click hint that differs by source. A progress line starting with the
// timer mark is left out, so notes made only of such a line count as no note. Any other note text
// is added after a blank line, without the progress line. noteHelp switches to a different prompt
// once a user note exists.
TEST_F(PlacementRules, HelpTextAddsTheUserNoteButNotTheProgressLines)
{
    TodoItem item;
    item.ref = {"local", "x", std::nullopt};
    item.notes = QStringLiteral("⏱ 2025-03-04 集中2回 50分（Quillmere）");
    EXPECT_EQ(TodoRowText::helpText(item), "押すと、始める・いつまでに・置く");
    EXPECT_EQ(TodoRowText::noteHelp(item), "覚え書きを書く");
    item.notes = QStringLiteral("Ask Dana first\n⏱ 2025-03-04 集中2回 50分（Quillmere）");
    EXPECT_EQ(TodoRowText::helpText(item), "押すと、始める・いつまでに・置く\n\n覚え書き: Ask Dana first");
    EXPECT_EQ(TodoRowText::noteHelp(item), "覚え書きを直す");
    item.ref.source = "reminders";
    EXPECT_TRUE(TodoRowText::helpText(item).startsWith("押すと、始める・覚え書き（名前と期限は向こうで）\n\n"));
}
