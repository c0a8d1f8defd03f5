/*
 * Builds what the completion view shows for a finished run: the thanks in both forms, either the
 * quoted title or the flag for the rounds list, the mode's name, and the buttons RoundButtons
 * gives for a finished run in that mode. The RunModel overload gathers the mode, display title and
 * linked task's title, then hands them to the Inputs overload.
 */
#include "views/timer/CompletionContent.h"

#include "core/L.h"
#include "core/SpokenText.h"
#include "model/RunModel.h"

CompletionContent CompletionContent::of(const Inputs &in)
{
    CompletionContent c;
    c.thanks = L(QStringLiteral("おつかれさまでした"));
    c.thanksSaid = spokenText(QStringLiteral("おつかれさまでした"));
    if (in.mode == Mode::rounds)
        c.showsRoundsList = true;
    else
        c.titleLine = L(QStringLiteral("「{0}」"), in.title);
    c.modeName = ModeInfo::title(in.mode);
    RoundButtons::Inputs buttons;
    buttons.mode = in.mode;
    buttons.state = RunState::finished;
    buttons.linkedTitle = in.linkedTitle;
    const RoundButtons b = RoundButtons::of(buttons);
    c.again = b.again;
    c.putDown = b.putDown;
    c.complete = b.complete;
    return c;
}

std::optional<CompletionContent> CompletionContent::of(const RunModel &run)
{
    const RunModel::Now now = run.now();
    // With no mode there is nothing to build; the caller keeps whatever it showed last.
    if (!now.mode)
        return std::nullopt;
    Inputs in;
    in.mode = *now.mode;
    in.title = now.displayTitle;
    if (const std::optional<TodoItem> linked = run.linkedTask())
        in.linkedTitle = linked->title;
    return of(in);
}
