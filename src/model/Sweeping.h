#pragma once

#include "stores/LocalTask.h"

#include <QList>

// A sweep under way: its page and the quiet tasks taken when it began.
struct Sweeping
{
    // The pages of the sweep-day flow, in order; asking carries the index of
    // the quiet task it asks about.
    struct Step
    {
        enum class Kind { opening, looking, asking, tidying, resting, standing };
        Kind kind = Kind::opening;
        int index = 0; // only for asking

        static Step opening() { return {Kind::opening, 0}; }
        static Step looking() { return {Kind::looking, 0}; }
        static Step asking(int i) { return {Kind::asking, i}; }
        static Step tidying() { return {Kind::tidying, 0}; }
        static Step resting() { return {Kind::resting, 0}; }
        static Step standing() { return {Kind::standing, 0}; }
        // The step after this one when the sweep has that many quiet tasks.
        static Step following(Step step, int targets);

        bool operator==(const Step &o) const { return kind == o.kind && (kind != Kind::asking || index == o.index); }
    };

    Step step;
    QList<LocalTask> targets;
    bool operator==(const Sweeping &) const = default;
};
