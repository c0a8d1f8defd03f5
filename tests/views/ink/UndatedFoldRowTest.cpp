/*
 * Checks the plain value that UndatedFoldRow::of builds for the fold row: no row for a count below
 * one, and otherwise its shown text and accessible name for each language and open state.
 */
#include "support/LanguageFixtures.h"
#include "views/ink/UndatedFoldRow.h"

#include <gtest/gtest.h>

namespace {

TEST(UndatedFoldRow, HiddenBelowOneElseCountAndLabelByOpenState)
{
    // Zero and a negative count, asked for closed, both give an invisible row.
    for (int count : {0, -3})
        EXPECT_FALSE(UndatedFoldRow::of(count, false).visible);

    struct Case
    {
        bool japanese;
        bool open;
        const char *text;
        const char *label;
    };
    // The shown text carries the count in both states; the accessible name names the count only
    // while closed.
    for (const Case &c : {Case{false, false, "No date  12", "Show 12 undated items"},
                          Case{false, true, "No date  12", "Fold away undated items"},
                          Case{true, false, "日を決めない　12", "日を決めないものを12件開く"},
                          Case{true, true, "日を決めない　12", "日を決めないものを畳む"}}) {
        Lang::setForTesting(c.japanese);
        const UndatedFoldRow row = UndatedFoldRow::of(12, c.open);
        EXPECT_TRUE(row.visible);
        EXPECT_EQ(row.open, c.open);
        EXPECT_EQ(row.text, QString::fromUtf8(c.text));
        EXPECT_EQ(row.accessibleName, QString::fromUtf8(c.label));
    }
    // Drops the forced language so later tests see no override.
    Lang::setForTesting(std::nullopt);
}

} // namespace
