/*
 * Checks TimeAndLengthRules, a value of start minute, length in minutes and bound minute. Each
 * case sets a state, takes one step and compares the whole value or one field. A second test
 * checks the Japanese and English texts the rules build.
 */
#include "views/ViewTest.h"

#include "views/day/TimeAndLengthRules.h"

#include <gtest/gtest.h>

namespace {

struct TimeAndLengthRulesTest : ViewTest
{
};

// The chooser's rules, each case a starting state, one step and the result.
TEST_F(TimeAndLengthRulesTest, TimeAndLengthSteps)
{
    using R = TimeAndLengthRules;
    // Back steps are 15 minutes, so a start under 15 cannot move back.
    EXPECT_FALSE((R{0, 30, 1440}).canStartBack());
    EXPECT_FALSE((R{14, 30, 1440}).canStartBack());
    R r{15, 30, 1440};
    ASSERT_TRUE(r.canStartBack());
    r.startBack();
    EXPECT_EQ(r, (R{0, 30, 1440}));
    r = {20, 30, 1440};
    r.startBack();
    EXPECT_EQ(r.start, 5);

    // 540 + 45 = 585, so one step forward ends at 600, exactly the bound, and is allowed; a
    // 50-minute length would end at 605.
    r = {540, 45, 600};
    ASSERT_TRUE(r.canStartForward());
    r.startForward();
    EXPECT_EQ(r, (R{555, 45, 600}));
    EXPECT_FALSE((R{540, 50, 600}).canStartForward());

    // Shortening by 15 must leave the least length of 5: 20 − 15 = 5 works, 15 − 15 = 0 does not.
    EXPECT_FALSE((R{0, 15, 1440}).canEndBack());
    r = {0, 20, 1440};
    ASSERT_TRUE(r.canEndBack());
    r.shiftEnd(-15);
    EXPECT_EQ(r.minutes, 5);

    // An end already past the bound.
    r = {600, 60, 630};
    EXPECT_FALSE(r.canStartForward());
    EXPECT_FALSE(r.canEndForward());
    // pickStart clamps the length to the bound: 630 − 610 = 20.
    r.pickStart(610);
    EXPECT_EQ(r, (R{610, 20, 630}));

    r = {1380, 30, 1440};
    // 1380 + 120 = 1500 passes the 1440 bound, while 1380 + 60 lands on it.
    EXPECT_FALSE(r.chipEnabled(120));
    ASSERT_TRUE(r.chipEnabled(60));
    r.chooseChip(60);
    EXPECT_TRUE(r.chipChosen(60));
    EXPECT_EQ(r.minutes, 60);

    // Three minutes left: the least length wins over the bound.
    r = {600, 3, 603};
    for (int n : R::chips())
        EXPECT_FALSE(r.chipEnabled(n));
    EXPECT_FALSE(r.canStartForward());
    EXPECT_FALSE(r.canEndForward());
    // The bound would allow 3 minutes, but the length never drops below 5, so the end goes to 605.
    r.pickEnd(700);
    EXPECT_EQ(r.minutes, 5);
    r.minutes = 3;
    r.shiftEnd(15);
    EXPECT_EQ(r.minutes, 5);

    r = {600, 30, 1440};
    r.pickEnd(500);
    EXPECT_EQ(r, (R{600, 5, 1440})) << "an end before the start gives the least length";
    r = {600, 30, 1440};
    // 23:58 is 1438, which leaves 2 minutes, so the start is pulled back to 1435 to fit the least
    // length of 5 before 1440.
    r.pickStart(23 * 60 + 58);
    EXPECT_EQ(r, (R{1435, 5, 1440}));
    r = {600, 30, 1440};
    r.pickEnd(1440);
    EXPECT_EQ(r.end(), 1440) << "the end of the day can be picked";
}

TEST_F(TimeAndLengthRulesTest, TimeAndLengthTexts)
{
    EXPECT_EQ((TimeAndLengthRules{540, 45, 1440}).summary(), QStringLiteral("9:00 〜 9:45 ・ 45分"));
    EXPECT_EQ((TimeAndLengthRules{1380, 60, 1440}).summary(), QStringLiteral("23:00 〜 24:00 ・ 1時間"));
    QStringList ja;
    for (int n : TimeAndLengthRules::chips())
        ja << TimeAndLengthRules::chipText(n);
    EXPECT_EQ(ja, (QStringList{"10分", "30分", "1時間", "1時間30分", "2時間"}));
    Lang::setForTesting(false);
    QStringList en;
    for (int n : TimeAndLengthRules::chips())
        en << TimeAndLengthRules::chipText(n);
    EXPECT_EQ(en, (QStringList{"10 min", "30 min", "1 hr", "1 hr 30 min", "2 hr"}));
    // A bound of 1500 lets the end read 24:30, past 24:00.
    EXPECT_EQ((TimeAndLengthRules{1380, 90, 1500}).summary(), QStringLiteral("23:00 〜 24:30 ・ 1 hr 30 min"));
}

} // namespace
