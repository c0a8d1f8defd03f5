/*
 * Checks SweepHint::text for four days in both languages: the hint must name the next sweep day
 * strictly after today, roll over to the next year when needed, and span exactly two lines.
 */
#include "model/SweepHint.h"

#include "core/L.h"

#include <gtest/gtest.h>

TEST(SweepHint, TheSweepHintNamesTheNextSweepDayStrictlyAfterToday)
{
    struct Case
    {
        QDate today;
        bool japanese;
        QString next;
    };
    const QList<Case> cases{
        {QDate(2025, 3, 5), true, QStringLiteral("3月9日")},
        {QDate(2025, 3, 9), true, QStringLiteral("3月14日")}, // a sweep day names the next one
        {QDate(2025, 3, 29), false, QStringLiteral("Apr 4")},
        {QDate(2025, 12, 30), false, QStringLiteral("Jan 4")},
    };
    for (const Case &c : cases) {
        Lang::setForTesting(c.japanese);
        const QString hint = SweepHint::text(QDateTime(c.today, QTime(9, 0)));
        EXPECT_TRUE(hint.contains(c.next)) << hint.toStdString();
        EXPECT_EQ(hint.count(QLatin1Char('\n')), 1);
    }
    // Drops the language override so later tests start from the default.
    Lang::setForTesting(std::nullopt);
}
