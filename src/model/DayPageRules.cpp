/*
 * Helpers for the day page that touch no widget: the standing lines, the header title, the banner
 * message, the scroll hour and the editor's start, the card looks, line-break handling and day
 * moves. Only standing reads a store; the rest compute from their arguments alone.
 */
#include "model/DayPageRules.h"

#include "core/Isshin.h"
#include "core/L.h"
#include "stores/DayNoteStore.h"

#include <QLocale>
#include <algorithm>

namespace DayPageRules {

QList<StandingLine> standing(const QDate &day, const DayNoteStore &days)
{
    // Noon of the day, the same moment DayPageModel asks the stores with.
    const QDateTime moment(day, QTime(12, 0));
    QList<StandingLine> lines;
    lines << StandingLine{QStringLiteral("心"), Isshin::of(day).dayLine()};
    // A guide that is present but empty adds no line, and neither does an intention of only
    // whitespace.
    if (const auto guide = days.currentGuide(moment); guide && !guide->isEmpty())
        lines << StandingLine{QStringLiteral("標"), *guide};
    const QString intention = days.note(moment).intention.trimmed();
    if (!intention.isEmpty())
        lines << StandingLine{QStringLiteral("朝"), intention};
    return lines;
}

QString title(const QDate &day, bool japanese)
{
    // The locales are fixed, so the title never follows the system locale.
    if (japanese)
        return QLocale(QStringLiteral("ja_JP")).toString(day, QStringLiteral("M月d日(ddd)"));
    return QLocale(QStringLiteral("en_US")).toString(day, QStringLiteral("ddd, MMM d"));
}

QString bannerText(int dayOfMonth)
{
    // By the last digit: days 4, 9, 14, 19, 24 and 29 give the first message, and every other day
    // gives the second.
    const int last = dayOfMonth % 10;
    if (last == 4 || last == 9)
        return L(QStringLiteral("四九日です。四九日をしませんか"));
    return L(QStringLiteral("標が外れました。四九日をしませんか"));
}

int scrollHour(int hour)
{
    // Hours 0 and 1 give 0; hour 9 gives 8.
    return hour >= 2 ? hour - 1 : 0;
}

bool placesDeed(std::optional<bool> column, bool pastDay, bool today, int slotEnd, int nowMinute)
{
    // The column's answer wins over the state of the day.
    if (column)
        return *column;
    if (pastDay)
        return true;
    // On today, a slot ending at 600 with nowMinute 615 places a deed. A future day never does.
    return today && slotEnd <= nowMinute;
}

int planEditorStart(const DayPlan &plan, std::optional<int> now)
{
    if (plan.timed)
        return plan.startMinutes;
    // 540 is 9:00, used when there is no now, that is, on a day other than today.
    if (!now)
        return 540;
    // Rounded up to a multiple of 30 and capped at 1410 (23:30): now 601 gives 630, and now 1425
    // gives 1410.
    return std::min((*now + 29) / 30 * 30, 1410);
}

CardLook morningCard(int openedHour)
{
    const bool evening = openedHour >= 17;
    // Before 17:00 the morning card is full and the evening card dimmed, with fill 0.5 and outline
    // 0.72; from 17:00 the two swap.
    return {evening, evening ? 0.5 : 1.0, evening ? 0.72 : 1.0};
}

CardLook eveningCard(int openedHour)
{
    const bool evening = openedHour >= 17;
    return {!evening, evening ? 1.0 : 0.5, evening ? 1.0 : 0.72};
}

static bool isBreak(QChar c)
{
    // Only CR, LF, U+2028 and U+2029 count as breaks; any other character is kept.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

QString oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isBreak(c))
            out.append(c);
    return out;
}

bool hasLineBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isBreak);
}

QDate moved(const QDate &day, int days)
{
    return day.addDays(days);
}

} // namespace DayPageRules
