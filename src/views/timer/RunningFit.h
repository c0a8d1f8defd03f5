#pragma once

#include <functional>

// How the running screen's column gives way in a window too short for it
// (a small window, a large text scale), so that the clock and the round's
// controls (Pause, Back, Next, Let go, the encore line) stay in view and
// no one scrolls to reach them. The faces first shrink to their least
// height by themselves (the column asks for no more); then, step by step,
// until the column fits:
//  1. the gaps close: the free room above and below the column, and the
//     paddings between its rows, down to a hairline of kClosedGap;
//  2. the face goes (the clock stays, where the face stood);
//  3. the asides go: the break's fallback note, the paused help, the
//     day's mind card and the rhythm strip;
//  4. the round's title field goes (unless it is being written in).
// Only a column that fits at none of these scrolls.
struct RunningFit
{
    enum class Step { none, gapsClose, faceGoes, asidesGo, titleGoes };

    bool gapsClosed = false;
    bool faceGone = false;
    bool asidesGone = false;
    bool titleGone = false;

    static constexpr int kClosedGap = 4;

    static RunningFit at(Step step);

    // What a settle learnt: at `room`, with the column `height` tall at
    // `step`, the step before it did not fit.
    struct Tried
    {
        Step step = Step::none;
        int room = -1;
        int height = -1;
    };

    // The first step whose column is no taller than `room` (the last step
    // where none is), found from the step the column stands at now
    // (`current`): measure() gives the column's height as it stands,
    // apply(step) makes it stand at a step. A column that fits at its step
    // is tried at the step before only where `tried` does not tell already
    // that it would not fit there (so that a layout that runs again after
    // a settle does not move the column back and forth); `tried` learns.
    static Step settle(Step current, int room, const std::function<int()> &measure,
                       const std::function<void(Step)> &apply, Tried &tried);

    // A gap of `full` as this step leaves it.
    int gap(int full) const;
};
