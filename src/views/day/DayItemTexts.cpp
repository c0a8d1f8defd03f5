/*
 * Builds the localised meta lines of plans, events and deeds, the delete question's message, and
 * the placed announcement. Each fills the L template's {0}, {1}, {2} in order with a DayClock
 * time, a minute count or a name.
 */
#include "views/day/DayItemTexts.h"

#include "core/L.h"
#include "model/DayClock.h"
#include "model/DayPageModel.h"

namespace DayItemTexts {

QString plan(const DayPlan &plan)
{
    const QString kind = plan.isDaily ? L(QStringLiteral("行持")) : L(QStringLiteral("作務"));
    // An untimed plan shows a phrase where its start time would stand; its minutes still show.
    const QString time = plan.timed ? DayClock::text(plan.startMinutes) : L(QStringLiteral("時刻はまだ"));
    return L(QStringLiteral("予定　{0}　{1}　{2}分"), kind, time, plan.minutes);
}

QString event(const DayEvent &event)
{
    return L(QStringLiteral("予定　{0}　{1}分　{2}"), DayClock::text(event.startMinutes), event.minutes,
             event.calendarName);
}

QString deed(const DayDeed &deed)
{
    return L(QStringLiteral("したこと　{0}　{1}分"), DayClock::text(deed.startMinutes), deed.minutes);
}

QString deleteMessage(const DayDeed &deed)
{
    return L(QStringLiteral("「{0}」{1}から{2}分"), deed.title, DayClock::text(deed.startMinutes), deed.minutes);
}

QString placed(const DayPlan &plan, const QDateTime &day)
{
    // A plan with no time has nothing to name but its day, so the model's near-day label is used
    // instead.
    return L(QStringLiteral("{0}に置いた"),
             plan.timed ? DayClock::text(plan.startMinutes) : DayPageModel::nearDayLabel(day));
}

} // namespace DayItemTexts
