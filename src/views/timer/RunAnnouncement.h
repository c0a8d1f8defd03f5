#pragma once

#include "core/Mode.h"
#include "core/Models.h"

#include <QString>
#include <optional>

class RunModel;

// What a screen reader is told, once, as a run moves on: the end of a phase
// (the new phase's name, and in a break what to do in it), the end of the
// run (the thanks and the mode's name), and a pause and a resume. The
// clock's seconds are never announced; they are there to be read when the
// reader asks (timeLeft).
struct RunAnnouncement
{
    // The run at one moment, as far as announcements care.
    struct Moment
    {
        std::optional<Mode> mode;
        Phase phase = Phase::focus;
        RunState state = RunState::idle;
        int stepIndex = 0;

        static Moment of(const RunModel &run);
        friend bool operator==(const Moment &, const Moment &) = default;
    };

    // What to say when the run went from `before` to `now`; none when
    // neither a phase nor the run ended nor the run paused or went on (a
    // reset, a new run, the clock moving on).
    static std::optional<QString> between(const Moment &before, const Moment &now);
    // The clock as a reader hears it: the time left ("24:59 left"), or in a
    // phase that counts up the time so far.
    static QString timeLeft(bool countsUp, double seconds);
};
