#pragma once

#include <optional>
#include <vector>

// How the running screen's column fits the height it is given (a small
// window, a large text scale), so that the clock and the round's controls
// (Pause, Back, Next, Let go, the encore line) stay in view and no one
// scrolls to reach them. The column is described by what it holds, measured
// once at one width: the face with the heights it may take, and the rows
// below it, each with its height and the gap above it. Nothing here reads
// the layout it produces, so laying the column out again gives the same
// answer.
//
// Giving way, in order, each only as far as needed:
//  1. the face shrinks from its own height to its least;
//  2. the gaps close, all alike: the free room above and below the column,
//     and the paddings between its rows, down to a hairline of kClosedGap;
//  3. the asides go (the break's fallback note, the paused help, the day's
//     mind card, the rhythm strip); the gaps open again and the face grows
//     back as the room they leave allows, and then shrinks below its least,
//     down to its smallest;
//  4. the face goes (the clock stays, where the face stood);
//  5. the round's title field goes.
// Whatever stays, the gaps share the free height again. Only a column that
// fits at none of these scrolls; the next round's line and the stay button
// never go.
struct RunningFit
{
    // The steps of giving way (see above); the level a column stands at
    // takes the step it names and every one before it.
    enum class Level { whole, asidesGo, faceGoes, titleGoes };
    // What a row is: kept whatever the room, one of the asides, or the
    // round's title field.
    enum class Kind { keep, aside, title };
    // Where a row stands: in the column; under the face (the gap above it
    // is there only while the face shows); or on the face (drawn within it
    // while it shows, a row of its own once it has gone).
    enum class Place { column, underFace, onFace };

    struct Row
    {
        int height = 0;
        int gap = 0; // above it, when there is room
        Kind kind = Kind::keep;
        Place place = Place::column;
        bool operator==(const Row &) const = default;
    };
    // The heights the face may take: its own, the least it shrinks to while
    // the asides show, and the smallest once they have gone.
    struct Face
    {
        int natural = 0;
        int least = 0;
        int smallest = 0;
        bool operator==(const Face &) const = default;
    };
    struct Column
    {
        Face face;
        std::vector<Row> rows; // under the face, top to bottom
        bool operator==(const Column &) const = default;
    };

    // The column laid out at one level in a room.
    struct Layout
    {
        Level level = Level::whole;
        int face = 0;          // the face's height; 0 once it has gone
        std::vector<int> gaps; // the gap above each row (0 for a row not shown)
        std::vector<bool> shown;
        int top = 0;    // the room above the column: its gap and half the free height
        int height = 0; // the column with the gaps above and below it, the free height not counted
        bool scrolls = false;
    };

    // The least height of the column at a level, with every gap closed.
    static int needs(const Column &column, Level level);
    // The level for `room`: the first that fits (the last where none does).
    // A column that stood at `settled` goes back to a level before it only
    // where that fits with kMargin to spare, so that a window dragged
    // about a height where the column changes does not switch it to and
    // fro; one that no longer fits where it stood gives way at once.
    static Level settle(const Column &column, int room, std::optional<Level> settled = std::nullopt);
    static Layout at(const Column &column, Level level, int room);

    static constexpr int kClosedGap = 4;
    static constexpr int kOuterGap = 12; // above and below the column
    static constexpr int kMargin = 16;
};
