#include "views/timer/RunningFit.h"

#include <algorithm>

namespace {

using Level = RunningFit::Level;
using Kind = RunningFit::Kind;
using Place = RunningFit::Place;

bool hasFace(Level level)
{
    return level < Level::faceGoes;
}

bool rowShown(const RunningFit::Row &row, Level level)
{
    if (row.kind == Kind::aside && level >= Level::asidesGo)
        return false;
    if (row.kind == Kind::title && level >= Level::titleGoes)
        return false;
    return row.place != Place::onFace || !hasFace(level);
}

// A row's gap as the level leaves it: under a face that has gone it needs none.
int fullGap(const RunningFit::Row &row, Level level)
{
    return row.place == Place::underFace && !hasFace(level) ? 0 : row.gap;
}

int closedGap(int full)
{
    return std::min(full, RunningFit::kClosedGap);
}

// The rows shown at a level: their heights, and their gaps open and closed
// with the room above and below the column.
struct Sums
{
    int rows = 0;
    int open = 2 * RunningFit::kOuterGap;
    int closed = 2 * RunningFit::kClosedGap;
};

Sums sums(const RunningFit::Column &column, Level level)
{
    Sums s;
    for (const RunningFit::Row &row : column.rows)
        if (rowShown(row, level)) {
            s.rows += row.height;
            s.open += fullGap(row, level);
            s.closed += closedGap(fullGap(row, level));
        }
    return s;
}

// The face's least height at a level (0 once it has gone).
int faceFloor(const RunningFit::Face &face, Level level)
{
    if (!hasFace(level))
        return 0;
    const int smallest = std::max(0, face.smallest);
    return level == Level::whole ? std::max(face.least, smallest) : smallest;
}

} // namespace

int RunningFit::needs(const Column &column, Level level)
{
    const Sums s = sums(column, level);
    return s.rows + s.closed + faceFloor(column.face, level);
}

RunningFit::Level RunningFit::settle(const Column &column, int room, std::optional<Level> settled)
{
    auto firstFitting = [&column](int height) {
        Level level = Level::whole;
        while (level < Level::titleGoes && needs(column, level) > height)
            level = static_cast<Level>(int(level) + 1);
        return level;
    };
    const Level first = firstFitting(room);
    if (!settled || *settled <= first)
        return first;
    // Back towards the whole column only as far as there is room to spare.
    return std::min(*settled, std::max(first, firstFitting(room - kMargin)));
}

RunningFit::Layout RunningFit::at(const Column &column, Level level, int room)
{
    Layout out;
    out.level = level;
    const Sums s = sums(column, level);
    // The face first gives up what it can down to its least, then the gaps
    // close, then (the asides gone) it gives up the rest down to its smallest.
    int face = 0;
    int open = 0; // what the gaps take beyond their closed sizes
    const int range = s.open - s.closed;
    if (hasFace(level)) {
        const Face &f = column.face;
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
    // open; the room above and below the column are two of them.
    auto share = [range, open](int full) {
        const int closed = closedGap(full);
        return closed + (range > 0 ? (full - closed) * open / range : 0);
    };
    const int outer = share(kOuterGap);
    int used = s.rows + face + 2 * outer;
    for (const Row &row : column.rows) {
        const bool shown = rowShown(row, level);
        const int gap = shown ? share(fullGap(row, level)) : 0;
        out.shown.push_back(shown);
        out.gaps.push_back(gap);
        used += gap;
    }
    const int free = std::max(0, room - used);
    out.top = outer + free / 2;
    out.height = used;
    out.scrolls = used > room;
    return out;
}
