#include "views/ink/GuardMoment.h"

#include <algorithm>

namespace GuardMoment {

int afterClick(Stakes stakes, int doubleClickInterval)
{
    return stakes == Stakes::startsOrEnds ? std::max(doubleClickInterval, kSlowDoubleClickMs) : doubleClickInterval;
}

int afterFocusMove(int doubleClickInterval)
{
    return afterClick(Stakes::startsOrEnds, doubleClickInterval) + kStopKeyMs;
}

bool within(qint64 since, qint64 at, int moment)
{
    return at >= since && at - since < moment;
}

bool answers(std::optional<qint64> inputAt, qint64 movedAt)
{
    return inputAt && within(*inputAt, movedAt, kAnswerMs);
}

bool holdsKey(Stakes stakes, bool answersInput, qint64 movedAt, qint64 at, int doubleClickInterval)
{
    if (stakes != Stakes::startsOrEnds || answersInput)
        return false;
    return within(movedAt, at, afterFocusMove(doubleClickInterval));
}

bool holdsPress(Stakes stakes, qint64 since, qint64 at, bool aimedAnew, int doubleClickInterval)
{
    if (aimedAnew && stakes == Stakes::plain)
        return false;
    return within(since, at, afterClick(stakes, doubleClickInterval));
}

} // namespace GuardMoment
