/*
 * Turns days into one placement value, the start of the day plus LocalTaskSource::kDueDaySeconds,
 * and into short texts; day() shifts now by whole days through DayMath before taking that value,
 * and dayLabel() falls back to monthDay() for any day other than today and tomorrow.
 */
#include "model/PlaceDay.h"

#include "core/L.h"
#include "sources/LocalTaskSource.h"
#include "stores/DayMath.h"

namespace PlaceDay {

QDateTime day(int offset, const QDateTime &now)
{
    // Shifting first and normalizing after means the result sits at the fixed offset after that
    // day's start whatever time of day now holds.
    return of(DayMath::addDays(now, offset));
}

QDateTime of(const QDateTime &date)
{
    // Seconds after the start of the day, not the wall-clock hour.
    return DayMath::startOfDay(date).addSecs(LocalTaskSource::kDueDaySeconds);
}

QString shortDate(const QDateTime &date)
{
    const QDate d = DayMath::dateIn(date);
    // When DayMath gives no valid date the text is "0/0" rather than empty.
    if (!d.isValid())
        return QStringLiteral("0/0");
    return QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
}

QString monthDay(const QDateTime &date)
{
    const QDate d = DayMath::dateIn(date);
    return ::monthDay(d.month(), d.day());
}

bool isToday(const QDateTime &date, const QDateTime &now)
{
    return DayMath::sameDay(date, now);
}

bool isTomorrow(const QDateTime &date, const QDateTime &now)
{
    return DayMath::sameDay(date, DayMath::addDays(now, 1));
}

QString dayLabel(const QDateTime &date, const QDateTime &now)
{
    if (isToday(date, now))
        return L(QStringLiteral("今日"));
    if (isTomorrow(date, now))
        return L(QStringLiteral("明日"));
    return monthDay(date);
}

} // namespace PlaceDay
