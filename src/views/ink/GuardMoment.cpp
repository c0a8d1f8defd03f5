/*
 * Pure tests of time and distance that HandGuard asks; they keep no state, and every time comes
 * from the caller.
 */
#include "views/ink/GuardMoment.h"

namespace GuardMoment {

bool within(qint64 since, qint64 at, int moment)
{
    // For since 100 and moment 1000, 100 up to 1099 is within; 1100 is not, and neither is 99.
    return at >= since && at - since < moment;
}

bool moved(const QPointF &from, const QPointF &to, int stray)
{
    return (to - from).manhattanLength() > stray;
}

bool holdsPress(std::optional<qint64> changedAt, qint64 at, std::optional<qint64> pressBefore, int doubleClickInterval)
{
    if (!changedAt)
        return false;
    if (within(*changedAt, at, kSeeMs))
        return true;
    return pressBefore && *pressBefore <= *changedAt && within(*pressBefore, at, doubleClickInterval);
}

bool holdsKey(std::optional<qint64> changedAt, qint64 at)
{
    return changedAt && within(*changedAt, at, kSeeMs);
}

} // namespace GuardMoment
