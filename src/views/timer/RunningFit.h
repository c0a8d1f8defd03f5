#pragma once

#include <optional>
#include <vector>

// How the running screen's column fits the height it is given (a small
// window, a large text scale), so that the clock and the round's controls
// (Pause, Back, Next, Let go, the encore line) stay in view and no one
// scrolls to reach them, and how the controls keep their place through
// every look of a run. The column is described by what it holds, measured
// once at one width: the face with the heights it may take, and the rows
// below it, each with its height and the gap above it; one of the rows is
// the controls. Nothing here reads the layout it produces, so laying the
// column out again gives the same answer.
//
// The sitting's column, paused, decides where the controls stand; it
// keeps the room of the paused panel below them, so that pausing puts
// Resume where Pause was. Giving way, in order, each only as far as
// needed:
//  1. the free paper goes and the face shrinks from its own height to its
//     least; then the gaps close, all alike (the paddings between its
//     rows down to the column's closedGap, which its owner sets in
//     proportion to the text size, so that rows of larger text keep
//     farther apart; the room above and below the column no further than
//     that either); then the face shrinks on, down to its smallest;
//  2. the notes go (the paused help line, the walk's fallback note, the
//     line under the offer of one more sitting);
//  3. the asides go (the day's mind card, the rhythm strip);
//  4. the face goes (the clock stays, where the face stood);
//  5. the round's title field goes.
// After each step the gaps open again and the face grows back as the room
// left allows. Only a column that fits at none of these closes its gaps
// to kClosedGap and, still too tall, scrolls; the next round's line and
// the stay button never go.
//
// Every other look of the run (a walk, a tea break) stands with its
// controls where the sitting's stand (pinned): what it shows above them
// gives way in the same order within the room above the controls, and
// what it shows below them within the room below. Its offer of one more
// sitting stands below the controls, after the paused panel, where the
// room there holds it, and else above them: the sitting keeps no room for
// it.
struct RunningFit
{
    // The steps of giving way (see above); the level a column stands at
    // takes the step it names and every one before it.
    enum class Level { whole, notesGo, asidesGo, faceGoes, titleGoes };
    // What a row is: kept whatever the room, a note, an aside, or the
    // round's title field.
    enum class Kind { keep, note, aside, title };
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
        // Part of the offer of one more sitting (below the controls): in a
        // pinned look, above them where the room below does not hold it.
        bool encore = false;
        bool operator==(const Row &) const = default;
    };
    // The heights the face may take: its own; the least it shrinks to
    // before the gaps close; and the smallest, to which it shrinks once
    // they have.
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
        std::vector<Row> rows;      // under the face, top to bottom
        std::size_t controls = 0;   // the index of the controls' row
        int closedGap = kClosedGap; // the least a gap closes to
        bool operator==(const Column &) const = default;
    };

    // The column laid out in a room.
    struct Layout
    {
        Level level = Level::whole; // of what stands above the controls
        int face = 0;               // the face's height; 0 once it has gone
        std::vector<int> gaps;      // the gap above each row (0 for a row not shown)
        std::vector<bool> shown;
        bool encoreAbove = false; // the offer's rows stand above the controls
        int top = 0;              // the room above the column: its gap and its share of the free height
        int controls = 0;         // from the top of the room to the controls' row, its gap taken
        int height = 0;           // the column with the gaps above and below it, the free height not counted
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
    // The column at a level, centred in the room.
    static Layout at(const Column &column, Level level, int room);
    // Another look of the run with its controls at `controls` (from the top
    // of the room, as Layout::controls): what stands above them fits the
    // room above, what stands below the room below, each giving way on its
    // own.
    static Layout pinned(const Column &column, int room, int controls);

    // The least gap between two rows at the default text size, and at the
    // largest the settings offer (1.5).
    static constexpr int kClosedGap = 4;
    static constexpr int kLargestClosedGap = 9;
    // In between, in proportion to the text size.
    static int closedGapAt(double textScale);
    static constexpr int kOuterGap = 12; // above and below the column
    static constexpr int kMargin = 16;
};
