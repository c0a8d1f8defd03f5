/*
 * Turns one moment of a RunModel into what the running-round screen shows. Inputs::of copies the
 * model's values into a plain struct, and of(Inputs) works out every shown field from that struct
 * alone, so keptRoom and tests can pass in changed inputs without a model. RoundButtons is built
 * first in every state because the encore line further down depends on whether its encore button
 * is visible.
 */
#include "views/timer/TimerViewState.h"

#include "core/L.h"
#include "model/RunModel.h"

TimerViewState::Inputs TimerViewState::Inputs::of(const RunModel &run)
{
    const RunModel::Now now = run.now();
    Inputs in;
    in.mode = now.mode;
    in.phase = now.phase;
    in.state = now.state;
    in.progress = now.progress;
    in.planIndex = now.planIndex;
    in.rounds = int(now.rounds.size());
    in.canEncore = now.canEncore;
    in.encoreChosen = now.encoreChosen;
    in.nextRoundTitle = now.nextRoundTitle;
    in.lastRoundTitle = now.lastRoundTitle;
    // linkedTitle stays unset when run.linkedTask() gives no task.
    if (const std::optional<TodoItem> linked = run.linkedTask())
        in.linkedTitle = linked->title;
    in.displayTitle = now.displayTitle;
    in.pausedHelp = run.pausedHelp();
    in.focusVisual = now.face;
    return in;
}

TimerViewState::Inputs TimerViewState::keptRoom(Inputs in)
{
    // A finished run keeps its state, so keptRoom of a finished moment still gives the completion
    // view and not a paused panel.
    if (in.state != RunState::finished)
        in.state = RunState::paused;
    return in;
}

TimerViewState TimerViewState::of(const Inputs &in)
{
    TimerViewState s;
    s.buttons = RoundButtons::of(
        RoundButtons::Inputs{in.mode, in.phase, in.state, in.progress, in.canEncore, in.encoreChosen, in.linkedTitle});

    // A finished run returns early, so the running column's fields (face, strip, break texts,
    // rounds line, panel) keep their defaults.
    if (in.state == RunState::finished) {
        s.title = in.mode ? ModeInfo::title(*in.mode) : QString();
        s.showsColumn = false;
        s.showsCompletion = in.mode.has_value();
        if (s.showsCompletion)
            s.completionTitle = in.displayTitle;
        s.showsTitleField = false;
        return s;
    }

    s.title = phaseTitle(in.phase);
    if (in.mode) {
        s.modeName = ModeInfo::title(*in.mode);
        s.strip = RhythmPlan::of(*in.mode, in.planIndex, in.rounds);
    }

    // Only a short break forces the walking figure. A long break shows the focus face chosen in
    // the settings.
    if (in.phase == Phase::shortBreak)
        s.face = Face::walking;
    else
        s.face = in.focusVisual == FocusVisual::ring ? Face::ring : Face::incense;
    s.largeClock = in.phase == Phase::focus;
    if (in.phase == Phase::shortBreak) {
        s.breakInstruction = L(QStringLiteral("立って、ゆっくり歩いてください"));
        s.breakNote = L(QStringLiteral("歩けないところなら、坐ったまま、背を伸ばして息を数えるだけでよい"));
    } else if (in.phase == Phase::longBreak) {
        s.breakInstruction = L(QStringLiteral("座を離れて、ひと息いれてください"));
        s.breakNote = L(QStringLiteral("離れられないなら、目を閉じるだけでよい"));
    }

    if (in.nextRoundTitle) {
        s.showsTitleField = false;
        s.nextRoundTitle = in.nextRoundTitle;
        if (in.lastRoundTitle) {
            s.stayTitle = in.lastRoundTitle;
            s.stayLabel = L(QStringLiteral("「{0}」に留まる"), *in.lastRoundTitle);
            s.stayToolTip = L(QStringLiteral("巡香を抜けて、この作務のまま一坐を始める"));
        }
    }

    s.showsIsshin = in.phase == Phase::focus;
    // Example: running in focus hides the panel, while paused in focus, or any break whether
    // running or paused, shows it.
    s.showsPanel = in.state == RunState::paused || in.phase != Phase::focus;
    if (s.showsPanel)
        s.pausedHelp = in.pausedHelp;
    if (s.buttons.encore.visible)
        s.encoreLine = encoreLineOf(in.encoreChosen);
    return s;
}

QString TimerViewState::encoreLineOf(bool chosen)
{
    return chosen ? L(QStringLiteral("歩き終えたら、そのまま次の坐へ入ります"))
                  : L(QStringLiteral("いま決めれば、止まらずに続けられます"));
}
