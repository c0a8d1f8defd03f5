#include "views/timer/RunningFit.h"

#include <algorithm>
#include <cmath>

namespace {

using Level = RunningFit::Level;
using Kind = RunningFit::Kind;
using Place = RunningFit::Place;
using Row = RunningFit::Row;
using Face = RunningFit::Face;

bool hasFace(Level level)
{
    return level < Level::faceGoes;
}

bool rowShown(const Row &row, Level level)
{
    if (row.kind == Kind::note && level >= Level::notesGo)
        return false;
    if (row.kind == Kind::aside && level >= Level::asidesGo)
        return false;
    if (row.kind == Kind::title && level >= Level::titleGoes)
        return false;
    return row.place != Place::onFace || !hasFace(level);
}

// A row's gap as the level leaves it: under a face that has gone it needs none.
int fullGap(const Row &row, Level level)
{
    return row.place == Place::underFace && !hasFace(level) ? 0 : row.gap;
}

int closedGap(int full, int closed)
{
    return std::min(full, closed);
}

// A stack of rows under a face, with the free room above or below it (or
// both) counted as gaps of its own: the whole column, or the part of it
// above or below the controls.
struct Stack
{
    Face face;
    std::vector<Row> rows;
    int outers = 2;
    int closed = RunningFit::kClosedGap; // the least a gap closes to
};

// The rows shown at a level: their heights, and their gaps open and closed
// with the room around the stack.
struct Sums
{
    int rows = 0;
    int open = 0;
    int closed = 0;
};

Sums sums(const Stack &stack, Level level)
{
    Sums s{0, stack.outers * RunningFit::kOuterGap, stack.outers * closedGap(RunningFit::kOuterGap, stack.closed)};
    for (const Row &row : stack.rows)
        if (rowShown(row, level)) {
            s.rows += row.height;
            s.open += fullGap(row, level);
            s.closed += closedGap(fullGap(row, level), stack.closed);
        }
    return s;
}

// The face's least height at a level (0 once it has gone).
int faceFloor(const Face &face, Level level)
{
    return hasFace(level) ? std::max(0, face.smallest) : 0;
}

int needsOf(const Stack &stack, Level level)
{
    const Sums s = sums(stack, level);
    return s.rows + s.closed + faceFloor(stack.face, level);
}

Level settleOf(const Stack &stack, int room, std::optional<Level> settled)
{
    auto firstFitting = [&stack](int height) {
        Level level = Level::whole;
        while (level < Level::titleGoes && needsOf(stack, level) > height)
            level = static_cast<Level>(int(level) + 1);
        return level;
    };
    const Level first = firstFitting(room);
    if (!settled || *settled <= first)
        return first;
    // Back towards the whole column only as far as there is room to spare.
    return std::min(*settled, std::max(first, firstFitting(room - RunningFit::kMargin)));
}

// A stack laid out at a level in a room: the face, each row's gap, and the
// room around it (each outer gap) and all it takes.
struct Fitted
{
    int face = 0;
    std::vector<int> gaps;
    std::vector<bool> shown;
    int outer = 0;
    int used = 0;
};

Fitted fit(const Stack &stack, Level level, int room)
{
    Fitted out;
    const Sums s = sums(stack, level);
    // The face first gives up what it can down to its least, then the gaps
    // close, then it gives up the rest down to its smallest.
    int face = 0;
    int open = 0; // what the gaps take beyond their closed sizes
    const int range = s.open - s.closed;
    if (hasFace(level)) {
        const Face &f = stack.face;
        const int floor = faceFloor(f, level);
        const int least = std::max(f.least, floor);
        const int natural = std::max(f.natural, least);
        const int withGaps = room - s.rows - s.open; // for the face with every gap open
        if (withGaps >= least) {
            face = std::min(natural, withGaps);
            open = range;
        } else {
            face = std::max(floor, std::min(least, room - s.rows - s.closed));
            open = std::clamp(room - s.rows - s.closed - face, 0, range);
        }
    } else {
        open = std::clamp(room - s.rows - s.closed, 0, range);
    }
    out.face = face;

    // The gaps share what is open alike, each in proportion to what it can
    // open; the room around the stack is one or two of them.
    auto share = [range, open, &stack](int full) {
        const int closed = closedGap(full, stack.closed);
        return closed + (range > 0 ? (full - closed) * open / range : 0);
    };
    out.outer = share(RunningFit::kOuterGap);
    out.used = s.rows + face + stack.outers * out.outer;
    for (const Row &row : stack.rows) {
        const bool shown = rowShown(row, level);
        const int gap = shown ? share(fullGap(row, level)) : 0;
        out.shown.push_back(shown);
        out.gaps.push_back(gap);
        out.used += gap;
    }
    return out;
}

// From the top of a stack's face to the top of its row `index`, the gap
// above that row taken.
int offsetOf(const Stack &stack, const Fitted &fitted, std::size_t index)
{
    int y = fitted.face;
    for (std::size_t i = 0; i < index; ++i)
        y += fitted.gaps[i] + (fitted.shown[i] ? stack.rows[i].height : 0);
    return y + fitted.gaps[index];
}

Stack whole(const RunningFit::Column &column)
{
    return {column.face, column.rows, 2, column.closedGap};
}

} // namespace

int RunningFit::closedGapAt(double textScale)
{
    const double t = std::clamp((textScale - 1.0) / 0.5, 0.0, 1.0);
    return int(std::lround(kClosedGap + t * (kLargestClosedGap - kClosedGap)));
}

int RunningFit::needs(const Column &column, Level level)
{
    return needsOf(whole(column), level);
}

RunningFit::Level RunningFit::settle(const Column &column, int room, std::optional<Level> settled)
{
    return settleOf(whole(column), room, settled);
}

namespace {

// A stack that fits the room at none of the levels closes its gaps to the
// hairline before it scrolls.
void lastResort(Stack &stack, Level level, int room)
{
    if (level == Level::titleGoes && needsOf(stack, level) > room)
        stack.closed = RunningFit::kClosedGap;
}

} // namespace

RunningFit::Layout RunningFit::at(const Column &column, Level level, int room)
{
    Stack stack = whole(column);
    lastResort(stack, level, room);
    const Fitted fitted = fit(stack, level, room);
    Layout out;
    out.level = level;
    out.face = fitted.face;
    out.gaps = fitted.gaps;
    out.shown = fitted.shown;
    const int free = std::max(0, room - fitted.used);
    out.top = fitted.outer + free / 2;
    out.controls = column.controls < column.rows.size() ? out.top + offsetOf(stack, fitted, column.controls) : 0;
    out.height = fitted.used;
    out.scrolls = fitted.used > room;
    return out;
}

RunningFit::Layout RunningFit::pinned(const Column &column, int room, int controls)
{
    const std::size_t c = std::min(column.controls, column.rows.size() - 1);
    const int belowRoom = room - controls - column.rows[c].height;
    // What stands below the controls, the offer with it where the room
    // there holds the whole of it with its gaps closed.
    auto split = [&column, c](bool encoreAbove, Stack &above, Stack &below, std::vector<std::size_t> &aboveAt,
                              std::vector<std::size_t> &belowAt) {
        above = {column.face, {}, 1, column.closedGap};
        below = {{}, {}, 1, column.closedGap};
        aboveAt.clear();
        belowAt.clear();
        for (std::size_t i = 0; i < column.rows.size(); ++i) {
            if (i < c) {
                above.rows.push_back(column.rows[i]);
                aboveAt.push_back(i);
            } else if (i > c && !(column.rows[i].encore && encoreAbove)) {
                below.rows.push_back(column.rows[i]);
                belowAt.push_back(i);
            }
        }
        // Above the controls the offer comes last, right over them.
        if (encoreAbove)
            for (std::size_t i = c + 1; i < column.rows.size(); ++i)
                if (column.rows[i].encore) {
                    above.rows.push_back(column.rows[i]);
                    aboveAt.push_back(i);
                }
        // Then the controls' own gap.
        above.rows.push_back({0, column.rows[c].gap});
        aboveAt.push_back(c);
    };
    Stack above, below;
    std::vector<std::size_t> aboveAt, belowAt; // where each stack's rows stand in the column
    split(false, above, below, aboveAt, belowAt);
    const bool encoreAbove =
        needsOf(below, Level::whole) > belowRoom
        && std::any_of(below.rows.begin(), below.rows.end(), [](const Row &r) { return r.encore && r.height > 0; });
    if (encoreAbove)
        split(true, above, below, aboveAt, belowAt);

    const Level upper = settleOf(above, controls, std::nullopt);
    lastResort(above, upper, controls);
    const Fitted a = fit(above, upper, controls);
    // Where what stands above is taller than its room even so, the
    // controls stand that much lower, and what stands below gives way in
    // the room left under them.
    const int lowerRoom = belowRoom - std::max(0, a.used - controls);
    const Level lower = settleOf(below, lowerRoom, std::nullopt);
    lastResort(below, lower, lowerRoom);
    const Fitted b = fit(below, lower, lowerRoom);

    Layout out;
    out.level = upper;
    out.face = a.face;
    out.encoreAbove = encoreAbove;
    out.gaps.assign(column.rows.size(), 0);
    out.shown.assign(column.rows.size(), false);
    for (std::size_t k = 0; k < aboveAt.size(); ++k) {
        out.gaps[aboveAt[k]] = a.gaps[k];
        out.shown[aboveAt[k]] = a.shown[k];
    }
    for (std::size_t k = 0; k < belowAt.size(); ++k) {
        out.gaps[belowAt[k]] = b.gaps[k];
        out.shown[belowAt[k]] = b.shown[k];
    }
    out.shown[c] = true;
    // The free room above: half over the face, half before the controls,
    // so that they stand where they were asked to.
    const int free = std::max(0, controls - a.used);
    out.top = a.outer + free / 2;
    out.gaps[c] += free - free / 2;
    out.controls = out.top + offsetOf(above, a, above.rows.size() - 1) + (free - free / 2);
    out.height = out.controls + column.rows[c].height + b.used;
    out.scrolls = out.height > room;
    return out;
}
