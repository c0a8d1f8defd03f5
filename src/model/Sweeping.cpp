/*
 * Advances the sweep pages in order, asking each target by index; with no targets, looking goes
 * straight to tidying, and standing stays standing.
 */
#include "model/Sweeping.h"

Sweeping::Step Sweeping::Step::following(Step step, int targets)
{
    switch (step.kind) {
    case Kind::opening:
        return looking();
    case Kind::looking:
        return targets > 0 ? asking(0) : tidying();
    case Kind::asking:
        return step.index + 1 < targets ? asking(step.index + 1) : tidying();
    case Kind::tidying:
        return resting();
    case Kind::resting:
    case Kind::standing:
        return standing();
    }
    return standing();
}
