/*
 * Checks PlacePickerRules: where a picker starts for a gap, given an optional current time and
 * whether the thing placed is a deed, and how open tasks are ordered and split into shown and
 * folded lists. Choices and gaps are compared as plain number pairs.
 */
#include "model/PlacePickerRules.h"

#include <gtest/gtest.h>

namespace {

// The rules are free functions with no state, so the fixture needs no setup.
struct PlacePickerRulesTest : ::testing::Test
{
};

TEST_F(PlacePickerRulesTest, PickerStartsWhereTheGapAndTheTimeAllow)
{
    using PlacePickerRules::Choice;
    using PlacePickerRules::initial;
    EXPECT_EQ(initial({600, 60}, 617, false), (Choice{600, 30}));
    EXPECT_EQ(initial({540, 180}, 647, false), (Choice{630, 30}));
    EXPECT_EQ(initial({480, 60}, 617, false), (Choice{535, 5}));
    EXPECT_EQ(initial({840, 20}, std::nullopt, false), (Choice{840, 20}));
    // Only the deed flag differs from the {480, 60}, 617 case above: it turns {535, 5} into {480,
    // 30}.
    EXPECT_EQ(initial({480, 60}, 617, true), (Choice{480, 30})) << "a deed starts at the gap";
    // toPlan from the deed's {480, 30} gives the same {535, 5} that initial gives without the
    // flag. With no time, the choice is kept as it is.
    EXPECT_EQ(PlacePickerRules::toPlan({480, 30}, {480, 60}, 617), (Choice{535, 5}));
    EXPECT_EQ(PlacePickerRules::toPlan({480, 30}, {480, 60}, std::nullopt), (Choice{480, 30}));
}

TEST_F(PlacePickerRulesTest, TasksPlannedOnTheDayComeFirstAndUndatedOnesFold)
{
    // A fixed now keeps "two days ahead" and "three days back" the same on every run.
    const QDateTime now(QDate(2025, 3, 5), QTime(9, 0));
    LocalTask dated = LocalTask::create(QStringLiteral("dated"), now.addDays(2));
    LocalTask undated = LocalTask::create(QStringLiteral("undated"));
    LocalTask planned = LocalTask::create(QStringLiteral("planned"));
    LocalTask overdue = LocalTask::create(QStringLiteral("overdue"), now.addDays(-3));
    // The input order is mixed, so the ordering checks below come from the rules and not from the
    // input.
    const QList<LocalTask> open{undated, planned, dated, overdue};

    const QList<LocalTask> none = PlacePickerRules::samu(open, {}, now);
    ASSERT_EQ(none.size(), 4);
    EXPECT_EQ(none[0].title, QStringLiteral("overdue"));
    EXPECT_EQ(none[1].title, QStringLiteral("dated"));

    // Giving the id of "planned" moves it to the front, ahead of the overdue task.
    const QList<LocalTask> samu = PlacePickerRules::samu(open, {planned.id}, now);
    ASSERT_EQ(samu.size(), 4);
    EXPECT_EQ(samu[0].title, QStringLiteral("planned"));
    // "undated" is folded but "planned" is shown, though neither has a date: being planned on the
    // day is what keeps it in view.
    const PlacePickerRules::Split split = PlacePickerRules::split(samu, {planned.id});
    QStringList shown, folded;
    for (const LocalTask &t : split.shown)
        shown << t.title;
    for (const LocalTask &t : split.folded)
        folded << t.title;
    EXPECT_EQ(shown, (QStringList{"planned", "overdue", "dated"}));
    EXPECT_EQ(folded, QStringList{"undated"});

    const PlacePickerRules::Split allUndated = PlacePickerRules::split({undated, planned}, {});
    EXPECT_EQ(allUndated.shown.size(), 2) << "nothing is folded when nothing would show";
    EXPECT_TRUE(allUndated.folded.isEmpty());
}

} // namespace
