#pragma once

#include "stores/DayEvent.h"
#include "stores/DayPlan.h"

#include <QDateTime>
#include <QString>

// The meta lines of the timeline entries and the delete question's message.
namespace DayItemTexts {

// "予定　作務　9:05　45分"; an untimed plan reads "時刻はまだ" for its time.
QString plan(const DayPlan &plan);
// "予定　9:05　45分　Work".
QString event(const DayEvent &event);
// "したこと　9:05　25分".
QString deed(const DayDeed &deed);
// "「title」9:05から25分".
QString deleteMessage(const DayDeed &deed);
// What a screen reader is told when a plan is placed: "9:05に置いた"
// ("Placed: 9:05"); a plan without a time names its day ("今日に置いた").
QString placed(const DayPlan &plan, const QDateTime &day);

} // namespace DayItemTexts
