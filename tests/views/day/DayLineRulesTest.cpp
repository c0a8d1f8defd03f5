/*
 * Tests the pure rules that turn a day's events, plans and deeds into hour rows: the free openings
 * in each half of an hour, which hour owns an entry, planned spans, the now line, reading UUIDs
 * from dropped text, and the meta text of plans in both languages.
 */
#include "views/ViewTest.h"

#include "views/day/DayItemTexts.h"
#include "views/day/DayLineRules.h"
#include "views/day/SlotRow.h"

#include <gtest/gtest.h>

namespace {

using DayLine::Opening;

// Times are minutes from midnight, so 540 is 9:00. The id joins title and start, so events with
// the same title stay distinct.
DayEvent event(int start, int minutes, const QString &title = QStringLiteral("e"))
{
    DayEvent e;
    e.id = title + QString::number(start);
    e.title = title;
    e.startMinutes = start;
    e.minutes = minutes;
    return e;
}

struct DayLineRulesTest : ViewTest
{
};

TEST_F(DayLineRulesTest, OpeningsOfEachHalf)
{
    struct Case
    {
        const char *name;
        QList<DayEvent> events;
        int hour;
        std::optional<Opening> upper, lower;
    };
    // An Opening is a start and the minutes free from there. For the 9:10–9:50 case the upper half
    // has 540 to 550 (10 minutes) and the lower half has 590 running 850 minutes to 1440. For the
    // 548 case only 8 minutes are free, which is under the 10-minute least, so nothing is offered.
    const Case cases[] = {
        {"an empty hour runs to the end of the day", {}, 9, Opening{540, 900}, Opening{570, 870}},
        {"9:00–9:05 leaves the upper half nothing", {event(540, 5)}, 9, std::nullopt, Opening{570, 870}},
        {"9:10–9:50: ten minutes, then 9:50 by fives", {event(550, 40)}, 9, Opening{540, 10}, Opening{590, 850}},
        {"a free stretch under ten minutes is never offered", {event(548, 82)}, 9, std::nullopt, std::nullopt},
        {"9:45–11:30 skipped in the 10 o'clock row", {event(585, 105)}, 10, std::nullopt, std::nullopt},
        {"an hour packed with short events offers nothing",
         {event(600, 7), event(607, 7), event(614, 7), event(621, 7), event(628, 7), event(635, 7), event(642, 7),
          event(649, 7), event(656, 7)},
         10,
         std::nullopt,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything but the events is left empty or off, so the events alone shape the openings.
        const SlotRowModel r = DayLineRules::row(c.hour, c.events, {}, {}, {}, false, 0);
        EXPECT_EQ(r.openingOf(true), c.upper);
        EXPECT_EQ(r.openingOf(false), c.lower);
    }
}

TEST_F(DayLineRulesTest, EntriesBelongToTheHourTheyBeginIn)
{
    DayDeed own{QUuid::createUuid(), QStringLiteral("own"), 480, 25, true, false, true};
    DayDeed copy{QUuid::createUuid(), QStringLiteral("copy"), 480, 25, true, true, false};
    // The event at 585 runs 9:45 to 11:30. Both deeds start at 480, which is 8:00. The page is
    // today, with now at 645.
    const QList<SlotRowModel> rows = DayLineRules::rows({event(585, 105)}, {}, {own}, {copy}, true, 10 * 60 + 45);
    EXPECT_EQ(rows[9].events.size(), 1);
    EXPECT_TRUE(rows[10].events.isEmpty());
    EXPECT_TRUE(rows[10].busy) << "a stretch running on marks the later hours busy";
    // Spans are fractions of the hour: 10:00–11:00 is {0, 1}, and 11:00–11:30 is {0, 0.5}.
    EXPECT_EQ(rows[10].plannedSpans, (QList<DayLine::Span>{{0, 1}}));
    EXPECT_EQ(rows[11].plannedSpans, (QList<DayLine::Span>{{0, 0.5}}));
    ASSERT_EQ(rows[8].deeds.size(), 2);
    EXPECT_EQ(rows[8].deeds[0].title, QStringLiteral("own")) << "own deeds before calendar copies";
    EXPECT_TRUE(rows[10].isNow);
    // Now at 645 is 45 minutes into the 10 o'clock row, and 45 / 60 = 0.75.
    EXPECT_DOUBLE_EQ(rows[10].nowFraction, 0.75);
    EXPECT_FALSE(rows[9].isNow);
    // The same 645 with the today flag off marks no row as now.
    EXPECT_FALSE(DayLineRules::rows({}, {}, {}, {}, false, 645)[10].isNow) << "only today has a now line";
}

TEST_F(DayLineRulesTest, DroppedTextsYieldTheirUUIDs)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    EXPECT_TRUE(SlotRow::droppedIDs({QStringLiteral("plain text")}).isEmpty());
    // Text that is not a UUID is skipped. The braceless and braced forms both parse, and the order
    // of the input is kept.
    EXPECT_EQ(SlotRow::droppedIDs({QStringLiteral("x"), a.toString(QUuid::WithoutBraces), b.toString()}),
              (QList<QUuid>{a, b}));
}

TEST_F(DayLineRulesTest, MetaLines)
{
    DayPlan daily;
    daily.isDaily = true;
    daily.timed = false;
    daily.minutes = 30;
    DayPlan task;
    task.startMinutes = 545;
    task.minutes = 45;
    // An untimed daily plan shows a no-time word where a timed task shows H:MM. For example, 545
    // shows as 9:05 and 1439 as 23:59.
    EXPECT_EQ(DayItemTexts::plan(daily), QStringLiteral("予定　行持　時刻はまだ　30分"));
    EXPECT_EQ(DayItemTexts::plan(task), QStringLiteral("予定　作務　9:05　45分"));
    task.startMinutes = 1439;
    EXPECT_EQ(DayItemTexts::plan(task), QStringLiteral("予定　作務　23:59　45分"));
    Lang::setForTesting(false);
    EXPECT_EQ(DayItemTexts::plan(daily), QStringLiteral("Planned  Gyōji  No time yet  30 min"));
}

} // namespace
