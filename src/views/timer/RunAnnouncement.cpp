/*
 * Turns two snapshots of a run into the one line a screen reader hears, and formats the clock for
 * a reader who asks. Moment::of reduces RunModel::now() to mode, phase, state and step index.
 * between compares two such moments and stays silent unless the run goes on in the same mode. It
 * then chooses the completion text, a pause or resume phrase, or the new phase's title with its
 * break instruction, taken from TimerViewState.
 */
#include "views/timer/RunAnnouncement.h"

#include "core/L.h"
#include "model/RunModel.h"
#include "model/ClockText.h"
#include "views/timer/CompletionContent.h"
#include "views/timer/TimerViewState.h"

RunAnnouncement::Moment RunAnnouncement::Moment::of(const RunModel &run)
{
    const RunModel::Now now = run.now();
    return Moment{now.mode, now.phase, now.state, now.stepIndex};
}

std::optional<QString> RunAnnouncement::between(const Moment &before, const Moment &now)
{
    // Only a run that goes on in the same mode: beginning, stopping or
    // switching modes is the user's own doing, said by the screen shown.
    if (!now.mode || before.mode != now.mode || before.state == RunState::finished)
        return std::nullopt;
    if (now.state == RunState::finished) {
        const CompletionContent done = CompletionContent::of(CompletionContent::Inputs{*now.mode, {}, {}});
        // The finish is said as CompletionContent's thanks, then the mode's name on a second line.
        return done.thanksSaid + QLatin1Char('\n') + done.modeName;
    }
    // The user's pause and resume, in the same phase.
    if (now.stepIndex == before.stepIndex && now.phase == before.phase) {
        if (before.state == RunState::running && now.state == RunState::paused)
            return L(QStringLiteral("とめています"));
        if (before.state == RunState::paused && now.state == RunState::running)
            return L(QStringLiteral("つづけます"));
    }
    TimerViewState::Inputs in;
    in.mode = now.mode;
    in.phase = now.phase;
    in.state = now.state;
    const TimerViewState shown = TimerViewState::of(in);
    // Only a new stepIndex announces a phase; any other change within the same step is silent.
    if (now.stepIndex == before.stepIndex)
        return std::nullopt;
    // With no break instruction, the title alone is said.
    if (shown.breakInstruction.isEmpty())
        return shown.title;
    return shown.title + QLatin1Char('\n') + shown.breakInstruction;
}

QString RunAnnouncement::timeLeft(bool countsUp, double seconds)
{
    const QString clock = ClockText::full(seconds);
    // Counting up gives the time so far; otherwise the time left. Both use ClockText's full form.
    return countsUp ? L(QStringLiteral("{0} たちました"), clock) : L(QStringLiteral("残り {0}"), clock);
}
