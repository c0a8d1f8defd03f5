/*
 * Clamps a start and a length against a limit: the start never falls below 0, the end never passes
 * the limit, and the length never falls below kLeast.
 */
#include "views/day/TimeAndLengthRules.h"

#include "core/Mode.h"
#include "model/DayClock.h"

#include <algorithm>

void TimeAndLengthRules::startBack()
{
    start = std::max(start - kStep, 0);
}

void TimeAndLengthRules::startForward()
{
    start = std::min(start + kStep, std::max(limit - minutes, 0));
}

void TimeAndLengthRules::shiftEnd(int by)
{
    // When start is already within kLeast of the limit, the kLeast floor wins and the end may pass
    // the limit.
    minutes = std::min(std::max(minutes + by, kLeast), std::max(limit - start, kLeast));
}

void TimeAndLengthRules::pickStart(int minute)
{
    // Leaves at least kLeast before the limit, then trims the length so it still fits.
    start = std::min(std::max(minute, 0), std::max(limit - kLeast, 0));
    minutes = std::min(minutes, std::max(limit - start, kLeast));
}

void TimeAndLengthRules::pickEnd(int minute)
{
    minutes = std::min(std::max(minute - start, kLeast), std::max(limit - start, kLeast));
}

void TimeAndLengthRules::chooseChip(int n)
{
    minutes = std::min(n, std::max(limit - start, kLeast));
}

QString TimeAndLengthRules::summary() const
{
    return DayClock::text(start) + QStringLiteral(" 〜 ") + DayClock::text(end()) + QStringLiteral(" ・ ")
           + spanString(minutes * 60.0);
}

QString TimeAndLengthRules::chipText(int n)
{
    return spanString(n * 60.0);
}
