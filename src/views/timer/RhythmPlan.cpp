/*
 * Builds the phase sequence a mode runs through and marks whether it repeats or stays open. The
 * three-argument form also sizes a rounds run and places the current step.
 */
#include "views/timer/RhythmPlan.h"

RhythmPlan RhythmPlan::of(Mode mode)
{
    RhythmPlan plan;
    plan.phases = ModeInfo::rhythm(mode);
    plan.endless = mode == Mode::clock || mode == Mode::rounds;
    plan.openEnded = mode == Mode::open;
    return plan;
}

RhythmPlan RhythmPlan::of(Mode mode, int planIndex, int rounds)
{
    RhythmPlan plan = of(mode);
    if (mode == Mode::rounds) {
        plan.phases = {Phase::focus};
        // Each round after the first adds a break, then a focus: 3 rounds give 5 phases. A count
        // of 1 or less leaves a single focus.
        for (int i = 1; i < rounds; ++i)
            plan.phases << Phase::shortBreak << Phase::focus;
        plan.endless = false;
    }
    // An endless plan wraps the index by 8, so 10 becomes 2. A rounds plan keeps the index as
    // given.
    plan.current = plan.endless ? planIndex % 8 : planIndex;
    return plan;
}
