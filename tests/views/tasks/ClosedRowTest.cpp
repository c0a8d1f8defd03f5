/*
 * Checks ClosedRow::Look::of, which turns a closed LocalTask into two marks and a date text. An
 * abandon time wins the mark even on a completed task, while the completion day wins the date. A
 * task without a completion time gets an empty date, and switching the language changes the date
 * format.
 */
#include "views/ViewTest.h"

#include "core/L.h"
#include "stores/LocalTask.h"
#include "views/tasks/ClosedRow.h"

namespace {

// Builds a time in 2025 from month, day and hour, with minutes defaulting to 0.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

struct ClosedRowLook : ViewTest
{
};

} // namespace

TEST_F(ClosedRowLook, ClosedLineShowsHowAndWhenTheTaskClosed)
{
    LocalTask finished = LocalTask::create("Paint the fence");
    finished.completedAt = at(12, 8, 15);
    EXPECT_EQ(ClosedRow::Look::of(finished), (ClosedRow::Look{false, true, "12月8日"}));
    LocalTask setDown = LocalTask::create("Learn the cello");
    setDown.abandonedAt = at(3, 2, 10);
    EXPECT_EQ(ClosedRow::Look::of(setDown), (ClosedRow::Look{true, false, "3月2日"}));
    LocalTask both = finished;
    both.abandonedAt = at(12, 9, 10);
    EXPECT_EQ(ClosedRow::Look::of(both), (ClosedRow::Look{true, false, "12月8日"}))
        << "set down for the mark, the completion day for the date";
    LocalTask undated = LocalTask::create("Old");
    undated.completedAt.reset();
    EXPECT_EQ(ClosedRow::Look::of(undated).date, "");
    // In the other language the same completion day reads "Dec 8".
    Lang::setForTesting(false);
    EXPECT_EQ(ClosedRow::Look::of(finished).date, "Dec 8");
}
