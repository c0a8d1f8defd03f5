/*
 * Turns a rhythm's phases and the index of its current step into drawable marks. stateOf places
 * each index against the current one, mark picks a size and tones for a phase in that state, and
 * marks applies both to each phase in order. currentMark turns a position in the plan into the
 * index of the mark to light, wrapping it into the repeating rhythm for clock and rounds modes.
 */
#include "views/ink/Rhythm.h"

namespace Rhythm {

// With no current step every mark is unplaced; otherwise, for current 2, index 1 is done, 2 is
// current and 3 is upcoming.
MarkState stateOf(int index, std::optional<int> current)
{
    if (!current)
        return MarkState::unplaced;
    if (index < *current)
        return MarkState::done;
    if (index == *current)
        return MarkState::current;
    return MarkState::upcoming;
}

Mark mark(Phase phase, MarkState state, bool openEnded)
{
    using C = Kiv::Colour;
    // Open-ended focus marks are 24 px wide instead of 8; break marks keep their own fixed sizes.
    const double w = openEnded ? 24 : 8;
    switch (phase) {
    case Phase::focus:
        switch (state) {
        case MarkState::done:
            return {{w, 8}, {C::indigo, 0.75}};
        case MarkState::current:
            // The current focus mark is one pixel larger each way and carries a vermilion glow at
            // half strength.
            return {{w + 1, 9}, {C::vermilion}, Tone::clear(), 0, {C::vermilion, 0.5}};
        case MarkState::upcoming:
        case MarkState::unplaced:
            // Upcoming and unplaced focus marks are hollow: a clear fill with a 1.2 px indigo
            // outline.
            return {{w, 8}, Tone::clear(), {C::indigo, 0.9}, 1.2};
        }
        break;
    case Phase::shortBreak:
        switch (state) {
        case MarkState::done:
        case MarkState::unplaced:
            return {{3, 3}, {C::inkSoft}};
        case MarkState::current:
            return {{4, 4}, {C::vermilion}};
        case MarkState::upcoming:
            return {{3, 3}, {C::inkGhost}};
        }
        break;
    case Phase::longBreak:
        switch (state) {
        case MarkState::done:
        case MarkState::unplaced:
            return {{8, 3}, {C::moss, 0.85}};
        case MarkState::current:
            return {{8, 3}, {C::vermilion}};
        case MarkState::upcoming:
            return {{8, 3}, {C::inkGhost}};
        }
        break;
    }
    // Reached only for a value outside the enums; it gives a default Mark.
    return {};
}

QList<Mark> marks(const QList<Phase> &phases, std::optional<int> current, bool openEnded)
{
    QList<Mark> list;
    list.reserve(phases.size());
    for (qsizetype i = 0; i < phases.size(); ++i)
        list.append(mark(phases[i], stateOf(int(i), current), openEnded));
    return list;
}

std::optional<int> currentMark(Mode mode, int planIndex)
{
    // Other modes use the plan index as it stands, without wrapping.
    if (mode != Mode::clock && mode != Mode::rounds)
        return planIndex;
    const int n = int(ModeInfo::rhythm(mode).size());
    if (n <= 0)
        return std::nullopt;
    // Wraps negative indexes too: with n = 4, planIndex 5 gives 1 and -1 gives 3. An empty rhythm
    // gives no current mark.
    return ((planIndex % n) + n) % n;
}

} // namespace Rhythm
