// How the running column gives way in a short window, and how every look of
// a run keeps its controls where the sitting's stand, without widgets.
#include "views/timer/RunningFit.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using Fit = RunningFit;
using Level = Fit::Level;
using Kind = Fit::Kind;
using Place = Fit::Place;

// A paused sitting under the incense, as the screen measures it at text
// scale 1: the clock under the face, the title field, the day's mind card,
// the rhythm strip, the controls, the paused help and let go.
Fit::Column pausedFocus()
{
    Fit::Column c;
    c.face = {268, 160, 100};
    c.rows = {{72, 12, Kind::keep, Place::underFace},
              {37, 24, Kind::title},
              {50, 14, Kind::aside},
              {10, 20, Kind::aside},
              {40, 20},
              {11, 14, Kind::note},
              {29, 14}};
    c.controls = 4;
    return c;
}

// The walk between two rounds on the ring's screen: the clock and the
// break's note on the face, the next round's line and the stay button
// (which never go) in place of the title field.
Fit::Column roundsWalkOnRing()
{
    Fit::Column c;
    c.face = {268, 208, 208};
    c.rows = {{90, 0, Kind::keep, Place::onFace},
              {24, 0, Kind::note, Place::onFace},
              {87, 24, Kind::keep},
              {40, 20},
              {11, 14, Kind::note},
              {29, 14}};
    c.controls = 3;
    return c;
}

// The walk of an Ichiza after the sitting above: the walking figure, the
// small clock with its instruction and note, the title field, the strip,
// the controls, and below them the paused panel (always shown in a walk)
// and the offer of one more sitting with its line.
Fit::Column walkWithOffer()
{
    Fit::Column c;
    c.face = {268, 160, 100};
    c.rows = {{62, 12, Kind::keep, Place::underFace},
              {30, 0, Kind::note, Place::underFace},
              {37, 24, Kind::title},
              {10, 20, Kind::aside},
              {40, 20},
              {11, 14, Kind::note},
              {29, 14},
              {29, 14, Kind::keep, Place::column, true},
              {11, 14, Kind::note, Place::column, true}};
    c.controls = 4;
    return c;
}

int gapsOf(const Fit::Layout &layout)
{
    return std::accumulate(layout.gaps.begin(), layout.gaps.end(), 0);
}

bool anyShown(const Fit::Column &column, const Fit::Layout &layout, Kind kind)
{
    for (std::size_t i = 0; i < column.rows.size(); ++i)
        if (column.rows[i].kind == kind && column.rows[i].height > 0 && layout.shown[i])
            return true;
    return false;
}

// Walked from a tall room down to a tiny one a pixel at a time, the column
// gives way in order and only as far as it must: the free paper and the
// face's size down to its least first, then the gaps, then the face on to
// its smallest, and only then the notes, the asides, the face and the title
// field; a face goes only where one of its smallest size would not fit.
// What is left always fits until nothing more can go, and then it scrolls.
TEST(RunningFitTest, AShrinkingRoomGivesWayInOrderAndOnlyAsFarAsItMust)
{
    for (const Fit::Column &column : {pausedFocus(), roundsWalkOnRing(), walkWithOffer()}) {
        SCOPED_TRACE(column.rows.size());
        Fit::Layout before = Fit::at(column, Level::whole, 2000);
        EXPECT_EQ(before.face, column.face.natural);
        for (int room = 1000; room >= 150; --room) {
            SCOPED_TRACE(room);
            const Level level = Fit::settle(column, room);
            const Fit::Layout layout = Fit::at(column, level, room);
            ASSERT_GE(int(level), int(before.level)) << "a smaller room never gives back";
            EXPECT_EQ(layout.scrolls, layout.height > room);
            EXPECT_TRUE(!layout.scrolls || level == Level::titleGoes) << "scrolls only once all else has gone";
            EXPECT_EQ(layout.scrolls, Fit::needs(column, level) > room);
            if (!layout.scrolls && level > Level::whole) {
                EXPECT_GT(Fit::needs(column, Level(int(level) - 1)), room) << "went further than it had to";
            }
            if (level > Level::whole && level < Level::faceGoes) {
                EXPECT_FALSE(anyShown(column, layout, Kind::note)) << "a note stays once something has gone";
            }
            if (level >= Level::faceGoes) {
                EXPECT_GT(Fit::needs(column, Level::asidesGo), room) << "the face went where its smallest fits";
            }
            for (std::size_t i = 0; i < column.rows.size(); ++i) {
                const Fit::Row &row = column.rows[i];
                if (!layout.shown[i])
                    continue;
                // Under a face that has gone a row needs no gap.
                const int full = row.place == Place::underFace && level >= Level::faceGoes ? 0 : row.gap;
                EXPECT_GE(layout.gaps[i], std::min(full, Fit::kClosedGap));
                EXPECT_LE(layout.gaps[i], full);
                if (layout.gaps[i] < full && level < Level::faceGoes) {
                    EXPECT_LE(layout.face, column.face.least) << "a gap closes before the face has shrunk";
                }
            }
            if (level < Level::faceGoes && layout.face < column.face.least && !layout.scrolls) {
                // It shrinks below its least only once every gap has closed.
                for (std::size_t i = 0; i < column.rows.size(); ++i)
                    EXPECT_EQ(layout.gaps[i], layout.shown[i] ? std::min(column.rows[i].gap, Fit::kClosedGap) : 0);
            }
            if (level == before.level) {
                EXPECT_LE(layout.face, before.face);
                EXPECT_LE(gapsOf(layout), gapsOf(before));
            }
            // The free height is shared above and below the column, beyond
            // the gaps there.
            if (!layout.scrolls) {
                const int outer = layout.top - (room - layout.height) / 2;
                EXPECT_GE(outer, std::min(Fit::kOuterGap, Fit::kClosedGap));
                EXPECT_LE(outer, Fit::kOuterGap);
            }
            before = layout;
        }
        EXPECT_EQ(before.level, Level::titleGoes);
        EXPECT_TRUE(before.scrolls);
    }
}

// The gaps close no further than the column's own least gap (its owner
// sets it larger for a larger text: 4 at the default size, 9 at the
// largest the settings offer), in every room it fits.
TEST(RunningFitTest, TheGapsCloseNoFurtherThanTheColumnsLeastGap)
{
    for (const int closed : {Fit::closedGapAt(1.0), Fit::closedGapAt(1.3), Fit::closedGapAt(1.5)}) {
        SCOPED_TRACE(closed);
        Fit::Column column = pausedFocus();
        column.closedGap = closed;
        for (int room = 900; room >= 150; room -= 5) {
            const Fit::Level level = Fit::settle(column, room);
            if (Fit::needs(column, level) > room)
                break; // the last resort before it scrolls: every gap a hairline
            const Fit::Layout layout = Fit::at(column, level, room);
            for (std::size_t i = 0; i < column.rows.size(); ++i)
                if (layout.shown[i] && column.rows[i].place != Place::underFace) {
                    EXPECT_GE(layout.gaps[i], std::min(column.rows[i].gap, closed)) << "room " << room;
                }
        }
    }
}

// Which rows show at each level: the notes go first, then the asides, the
// face then goes and a clock held on it becomes a row of its own (the gap
// under a face goes with the face), the title field goes last, and the
// next round's line and the stay button never go.
TEST(RunningFitTest, EachLevelShowsItsRows)
{
    const Fit::Column focus = pausedFocus();
    const Fit::Column walk = roundsWalkOnRing();
    const struct
    {
        Level level;
        std::vector<bool> focusShown;
        std::vector<bool> walkShown;
        bool faceShown;
    } cases[] = {
        {Level::whole, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 1, 1, 1, 1}, true},
        {Level::notesGo, {1, 1, 1, 1, 1, 0, 1}, {0, 0, 1, 1, 0, 1}, true},
        {Level::asidesGo, {1, 1, 0, 0, 1, 0, 1}, {0, 0, 1, 1, 0, 1}, true},
        {Level::faceGoes, {1, 1, 0, 0, 1, 0, 1}, {1, 0, 1, 1, 0, 1}, false},
        {Level::titleGoes, {1, 0, 0, 0, 1, 0, 1}, {1, 0, 1, 1, 0, 1}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.level));
        const Fit::Layout f = Fit::at(focus, c.level, 100);
        const Fit::Layout w = Fit::at(walk, c.level, 100);
        EXPECT_EQ(f.shown, c.focusShown);
        EXPECT_EQ(w.shown, c.walkShown);
        EXPECT_EQ(f.face > 0, c.faceShown);
        EXPECT_EQ(w.face > 0, c.faceShown);
        EXPECT_EQ(f.gaps[0], c.faceShown ? std::min(focus.rows[0].gap, Fit::kClosedGap) : 0)
            << "the clock's gap under the face";
        EXPECT_EQ(w.gaps[0], 0) << "the clock alone needs no gap above it";
    }
}

// A column settled at a level keeps it while the room stays within the
// margin of where it changed, and asked again at the same room it answers
// the same: a window dragged to and fro over that height, or laid out anew
// by the clock's tick, never switches it to and fro. Growing past the
// margin brings the whole column back; shrinking gives way at once.
TEST(RunningFitTest, ALevelSettledHoldsWithinTheMargin)
{
    const Fit::Column column = pausedFocus();
    const int edge = Fit::needs(column, Level::whole); // the whole column fits from here up
    Level level = Fit::settle(column, edge - 1);
    EXPECT_EQ(level, Level::notesGo);
    for (int room : {edge, edge + 1, edge + Fit::kMargin - 1, edge - 1, edge + Fit::kMargin - 1}) {
        level = Fit::settle(column, room, level);
        EXPECT_EQ(level, Level::notesGo) << room;
        EXPECT_EQ(Fit::settle(column, room, level), level) << room;
    }
    level = Fit::settle(column, edge + Fit::kMargin, level);
    EXPECT_EQ(level, Level::whole);
    for (int room : {edge + Fit::kMargin, edge, edge + 5})
        EXPECT_EQ(level = Fit::settle(column, room, level), Level::whole) << room;
    EXPECT_EQ(Fit::settle(column, edge - 1, level), Level::notesGo) << "too short: it gives way at once";
    // From a level further on, back only as far as the margin allows.
    const int faceEdge = Fit::needs(column, Level::asidesGo);
    EXPECT_EQ(Fit::settle(column, faceEdge + 2, Level::titleGoes), Level::faceGoes);
    EXPECT_EQ(Fit::settle(column, faceEdge + Fit::kMargin, Level::titleGoes), Level::asidesGo);
    EXPECT_EQ(Fit::settle(column, 5000, Level::titleGoes), Level::whole);
}

// A walk laid out against the sitting's controls, in every room from tall
// to tiny: its controls stand exactly where the sitting's do wherever what
// it shows above them fits there; the offer of one more sitting stands
// below the controls where the room there holds it and above them where
// not; below them a note goes only where even that leaves no room, and
// above them the walk gives way in the column's order.
TEST(RunningFitTest, AWalkKeepsItsControlsWhereTheSittingsStand)
{
    const Fit::Column sit = pausedFocus();
    const Fit::Column walk = walkWithOffer();
    const std::size_t offer = 7, offerLine = 8, help = 5;
    bool sawBelow = false, sawAbove = false;
    for (int room = 1000; room >= 200; --room) {
        SCOPED_TRACE(room);
        const Fit::Layout sitting = Fit::at(sit, Fit::settle(sit, room), room);
        const Fit::Layout layout = Fit::pinned(walk, room, sitting.controls);
        if (layout.level < Level::titleGoes || !layout.scrolls) {
            EXPECT_EQ(layout.controls, sitting.controls) << "the controls moved";
        }
        const int below = room - sitting.controls - walk.rows[walk.controls].height;
        int wholeBelow = std::min(Fit::kOuterGap, Fit::kClosedGap);
        for (std::size_t i = walk.controls + 1; i < walk.rows.size(); ++i)
            wholeBelow += walk.rows[i].height + std::min(walk.rows[i].gap, Fit::kClosedGap);
        EXPECT_EQ(layout.encoreAbove, wholeBelow > below) << "the offer stands where the room holds it";
        (layout.encoreAbove ? sawAbove : sawBelow) = true;
        EXPECT_TRUE(layout.shown[offer]) << "the offer never goes";
        EXPECT_TRUE(layout.shown[walk.controls]);
        EXPECT_TRUE(layout.shown[6]) << "let go never goes";
        if (!layout.encoreAbove) {
            EXPECT_TRUE(layout.shown[help] && layout.shown[offerLine]) << "a note went below with room for it";
        }
        // From the top of the room to the controls, the rows above them as
        // they stand with their gaps.
        int y = layout.top + layout.face;
        std::vector<std::size_t> above;
        for (std::size_t i = 0; i < walk.controls; ++i)
            above.push_back(i);
        if (layout.encoreAbove)
            above.insert(above.end(), {offer, offerLine});
        for (std::size_t i : above)
            y += layout.gaps[i] + (layout.shown[i] ? walk.rows[i].height : 0);
        y += layout.gaps[walk.controls];
        if (!layout.scrolls) {
            EXPECT_EQ(y, layout.controls) << "the rows above do not reach the controls";
            EXPECT_LE(layout.height, room);
        }
    }
    EXPECT_TRUE(sawBelow && sawAbove);
}

// The walk between two rounds under a sitting whose tall title field gives
// way first: what the walk keeps above its controls (the clock, the next
// round's line, the stay button) is taller than the room the sitting
// leaves there, so its controls stand lower; what stands below them gives
// way in the room left under them, and a note never pushes Let go out of
// the window.
TEST(RunningFitTest, AWalkTallerAboveItsControlsGivesWayBelowInTheRoomLeft)
{
    Fit::Column sit = pausedFocus();
    sit.rows[1].height = 60; // a prompt in two lines at a large text
    const Fit::Column walk = roundsWalkOnRing();
    const std::size_t help = 4, letGo = 5;
    bool sawLower = false;
    for (int room = 700; room >= 250; --room) {
        SCOPED_TRACE(room);
        const Fit::Layout sitting = Fit::at(sit, Fit::settle(sit, room), room);
        const Fit::Layout layout = Fit::pinned(walk, room, sitting.controls);
        EXPECT_TRUE(layout.shown[letGo]);
        if (layout.controls == sitting.controls)
            continue;
        sawLower = true;
        if (layout.shown[help]) {
            EXPECT_LE(layout.height, room) << "the help line pushes Let go below the window";
        }
    }
    EXPECT_TRUE(sawLower);
}

} // namespace
