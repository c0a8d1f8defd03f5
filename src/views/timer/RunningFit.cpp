#include "views/timer/RunningFit.h"

#include <algorithm>

RunningFit RunningFit::at(Step step)
{
    RunningFit fit;
    fit.gapsClosed = step >= Step::gapsClose;
    fit.faceGone = step >= Step::faceGoes;
    fit.asidesGone = step >= Step::asidesGo;
    fit.titleGone = step >= Step::titleGoes;
    return fit;
}

RunningFit::Step RunningFit::settle(Step current, int room, const std::function<int()> &measure,
                                    const std::function<void(Step)> &apply, Tried &tried)
{
    const int last = int(Step::titleGoes);
    int step = int(current);
    int height = measure();
    if (height > room) {
        // Too tall: the next steps until one fits (or none does).
        while (step < last) {
            apply(static_cast<Step>(++step));
            height = measure();
            if (height <= room)
                break;
        }
        tried = {static_cast<Step>(step), room, height};
        return static_cast<Step>(step);
    }
    // It fits: back through the steps before while they fit too.
    while (step > 0) {
        if (tried.step == static_cast<Step>(step) && tried.room == room && tried.height == height)
            break;
        apply(static_cast<Step>(step - 1));
        const int before = measure();
        if (before > room) {
            apply(static_cast<Step>(step));
            tried = {static_cast<Step>(step), room, height};
            break;
        }
        --step;
        height = before;
    }
    return static_cast<Step>(step);
}

int RunningFit::gap(int full) const
{
    return gapsClosed ? std::min(full, kClosedGap) : full;
}
