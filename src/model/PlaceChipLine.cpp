/*
 * Builds the chip line for one refresh: the today and tomorrow placement values come from
 * PlaceDay, each of those chips lights when any placed day falls on its day, and the other placed
 * days from today's start on feed one chip that names the first of them and counts the rest.
 */
#include "model/PlaceChipLine.h"

#include "core/L.h"
#include "stores/DayMath.h"
#include "model/PlaceDay.h"

#include <algorithm>

PlaceChipLine PlaceChipLine::of(const QList<QDateTime> &placed, const QDateTime &now)
{
    PlaceChipLine line;
    line.today = PlaceDay::day(0, now);
    line.tomorrow = PlaceDay::day(1, now);
    // True when any placed day is on the same day as `day` by DayMath::sameDay, so placed values
    // need not sit exactly at the placement time.
    const auto on = [&](const QDateTime &day) {
        return std::any_of(placed.begin(), placed.end(), [&](const QDateTime &p) { return DayMath::sameDay(p, day); });
    };
    line.todayLit = on(line.today);
    line.tomorrowLit = on(line.tomorrow);
    line.todayText = L(QStringLiteral("今日 {0}"), PlaceDay::shortDate(line.today));
    line.tomorrowText = L(QStringLiteral("明日 {0}"), PlaceDay::shortDate(line.tomorrow));
    const QDateTime floor = DayMath::startOfDay(now);
    for (const QDateTime &date : placed) {
        // Only days from today on count; today and tomorrow have chips of their own.
        if (date < floor || PlaceDay::isToday(date, now) || PlaceDay::isTomorrow(date, now))
            continue;
        // firstOther keeps the first qualifying entry in list order; it is the earliest only
        // because the placed days arrive ascending.
        if (!line.firstOther)
            line.firstOther = date;
        ++line.otherCount;
    }
    if (line.firstOther) {
        line.otherText = PlaceDay::shortDate(*line.firstOther);
        // Example: other days 3/14, 3/20, 3/21 and 3/28 give otherCount 4 and "3/14 ほか3日"; a
        // single other day gives just "3/14".
        if (line.otherCount >= 2)
            line.otherText += L(QStringLiteral(" ほか{0}日"), line.otherCount - 1);
    }
    return line;
}
