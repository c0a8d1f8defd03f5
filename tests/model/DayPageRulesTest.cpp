/*
 * Checks the pure DayPageRules helpers in Japanese: the standing lines a day holds in a
 * DayNoteStore, the page title in either language, the banner by day of month, the scroll hour,
 * whether a drop places a deed or a plan, the plan editor's start, the card looks either side of
 * hour 17, and line-break stripping. Only standing() reads storage, through a DayNoteStore kept in
 * scoped directories.
 */
#include "core/Isshin.h"
#include "model/DayPageRules.h"
#include "stores/DayNoteStore.h"
#include "support/LanguageFixtures.h"
#include "support/ScopedDirs.h"

#include <gtest/gtest.h>

namespace {

using namespace DayPageRules;

struct DayPageRulesTest : InJapanese
{
};

TEST_F(DayPageRulesTest, StandingLinesShowWhatTheDayHolds)
{
    ScopedDirs dirs;
    DayNoteStore days(dirs.dataDir());
    const QDate day(2025, 3, 5);
    const QString mind = Isshin::of(day).dayLine();
    // With nothing stored, the day has only the "心" line, whose text comes from
    // Isshin::of(day).dayLine().
    EXPECT_EQ(standing(day, days), (QList<StandingLine>{{QStringLiteral("心"), mind}}));

    days.setIntention(QStringLiteral("   "), QDateTime(day, QTime(8, 0)));
    EXPECT_EQ(standing(day, days).size(), 1) << "a blank morning line adds nothing";

    // A guide set on the evening of the 4th still stands on the 5th, and the lines come in the
    // order 心, 標, 朝 with the intention trimmed.
    days.setGuide(QStringLiteral("ゆっくり"), QDateTime(QDate(2025, 3, 4), QTime(20, 0)));
    days.setIntention(QStringLiteral(" 歩く "), QDateTime(day, QTime(8, 0)));
    EXPECT_EQ(standing(day, days), (QList<StandingLine>{{QStringLiteral("心"), mind},
                                                        {QStringLiteral("標"), QStringLiteral("ゆっくり")},
                                                        {QStringLiteral("朝"), QStringLiteral("歩く")}}));
    EXPECT_EQ(standing(QDate(2025, 3, 9), days).size(), 1) << "the guide lapses on the next sweep day";
}

TEST_F(DayPageRulesTest, TitleInTheLanguageOfTheInterface)
{
    EXPECT_EQ(title(QDate(2025, 3, 5), true), QStringLiteral("3月5日(水)"));
    EXPECT_EQ(title(QDate(2025, 3, 5), false), QStringLiteral("Wed, Mar 5"));
}

TEST_F(DayPageRulesTest, BannerBySweepDay)
{
    for (int d = 1; d <= 31; ++d) {
        // Sweep days are those ending in 4 or 9: 4, 9, 14, 19, 24 and 29, but not 31.
        const bool sweepDay = d % 10 == 4 || d % 10 == 9;
        EXPECT_EQ(bannerText(d), sweepDay ? QStringLiteral("四九日です。四九日をしませんか")
                                          : QStringLiteral("標が外れました。四九日をしませんか"))
            << d;
    }
}

TEST_F(DayPageRulesTest, ScrollAndPlacement)
{
    // The scroll hour is one hour earlier than the given hour, never below 0: 14 gives 13, and
    // both 0 and 1 give 0.
    EXPECT_EQ(scrollHour(0), 0);
    EXPECT_EQ(scrollHour(1), 0);
    EXPECT_EQ(scrollHour(2), 1);
    EXPECT_EQ(scrollHour(14), 13);

    // Narrow page, today at 14:20 (860).
    EXPECT_TRUE(placesDeed(std::nullopt, false, true, 14 * 60, 860)) << "13 o'clock has ended";
    EXPECT_FALSE(placesDeed(std::nullopt, false, true, 15 * 60, 860)) << "14 o'clock has not";
    EXPECT_TRUE(placesDeed(std::nullopt, true, false, 24 * 60, 0)) << "any row of a past day";
    EXPECT_FALSE(placesDeed(std::nullopt, false, false, 60, 860)) << "any row of a future day";
    // Wide page: the column decides.
    EXPECT_FALSE(placesDeed(false, true, false, 60, 0));
    EXPECT_TRUE(placesDeed(true, false, false, 60, 0));
}

TEST_F(DayPageRulesTest, PlanEditorStart)
{
    DayPlan untimed;
    untimed.timed = false;
    // Untimed with no time gives 540 (09:00); 600 stays; 601 rounds up to 630, the next half hour;
    // 1411 and 1425 are both held at 1410 (23:30).
    EXPECT_EQ(planEditorStart(untimed, std::nullopt), 540);
    EXPECT_EQ(planEditorStart(untimed, 600), 600);
    EXPECT_EQ(planEditorStart(untimed, 601), 630);
    EXPECT_EQ(planEditorStart(untimed, 23 * 60 + 31), 1410);
    EXPECT_EQ(planEditorStart(untimed, 23 * 60 + 45), 1410);
    DayPlan timed;
    timed.startMinutes = 725;
    // A timed plan opens at its own start, 725, whatever time is passed.
    EXPECT_EQ(planEditorStart(timed, 100), 725);
}

TEST_F(DayPageRulesTest, CardsTurnAtFive)
{
    // At hour 16 the morning card has the full look and the evening card the dimmed one; from 17
    // they swap.
    EXPECT_EQ(morningCard(16), (CardLook{false, 1.0, 1.0}));
    EXPECT_EQ(eveningCard(16), (CardLook{true, 0.5, 0.72}));
    EXPECT_EQ(morningCard(17), (CardLook{true, 0.5, 0.72}));
    EXPECT_EQ(eveningCard(17), (CardLook{false, 1.0, 1.0}));
}

TEST_F(DayPageRulesTest, OneLineDropsEveryLineBreak)
{
    // \n, \r\n, \r, U+2028 and U+2029 are all removed with nothing put in their place, while
    // spaces and tabs do not count as breaks.
    EXPECT_EQ(oneLine(QStringLiteral("a\nb\r\nc\u2028d\u2029e\rf")), QStringLiteral("abcdef"));
    EXPECT_FALSE(hasLineBreak(QStringLiteral("a b\tc")));
    for (const QString &s :
         {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\u2028"), QStringLiteral("\u2029")})
        EXPECT_TRUE(hasLineBreak(QStringLiteral("x") + s));
}

} // namespace
