// How the running column gives way in a short window, without widgets.
#include "views/timer/RunningFit.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using Fit = RunningFit;
using Level = Fit::Level;
using Kind = Fit::Kind;
using Place = Fit::Place;

// A paused focus round under the incense, as the screen measures it at text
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
              {11, 14, Kind::aside},
              {29, 14}};
    return c;
}

// A walk between two rounds on the ring's screen would hold its clock on
// the face; here the walk of a rounds run: the next round's line and the
// stay button, which never go, in place of the title field.
Fit::Column roundsWalkOnRing()
{
    Fit::Column c;
    c.face = {268, 208, 208};
    c.rows = {{90, 0, Kind::keep, Place::onFace},
              {24, 0, Kind::aside, Place::onFace},
              {87, 24, Kind::keep},
              {40, 20},
              {11, 14, Kind::aside},
              {29, 14}};
    return c;
}

int gapsOf(const Fit::Layout &layout)
{
    return std::accumulate(layout.gaps.begin(), layout.gaps.end(), 0);
}

// Walked from a tall room down to a tiny one a pixel at a time, the column
// gives way in order and only as far as it must: the face shrinks to its
// least before any gap closes, the asides go before the face shrinks
// further and the face before the title field; what is left always fits
// until nothing more can go, and then it scrolls.
TEST(RunningFitTest, AShrinkingRoomGivesWayInOrderAndOnlyAsFarAsItMust)
{
    for (const Fit::Column &column : {pausedFocus(), roundsWalkOnRing()}) {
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
            if (level == Level::asidesGo && layout.face < column.face.least) {
                // It shrinks below its least only once every gap has closed.
                for (std::size_t i = 0; i < column.rows.size(); ++i)
                    EXPECT_EQ(layout.gaps[i], layout.shown[i] ? std::min(column.rows[i].gap, Fit::kClosedGap) : 0);
                EXPECT_EQ(layout.top, Fit::kClosedGap + (room - layout.height) / 2);
            }
            if (level == before.level) {
                EXPECT_LE(layout.face, before.face);
                EXPECT_LE(gapsOf(layout), gapsOf(before));
            } else if (level < Level::titleGoes || !layout.scrolls) {
                // What went leaves room: the gaps open again to share it.
                EXPECT_GT(gapsOf(layout), gapsOf(before)) << "nothing opened when something went";
            }
            // The free height is shared above and below the column, beyond
            // the gaps there.
            if (!layout.scrolls) {
                const int outer = layout.top - (room - layout.height) / 2;
                EXPECT_GE(outer, Fit::kClosedGap);
                EXPECT_LE(outer, Fit::kOuterGap);
            }
            before = layout;
        }
        EXPECT_EQ(before.level, Level::titleGoes);
        EXPECT_TRUE(before.scrolls);
    }
}

// Which rows show at each level: the asides go together, the face then
// goes and a clock held on it becomes a row of its own (the gap under a
// face goes with the face), the title field goes last, and the next
// round's line and the stay button never go.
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
        EXPECT_EQ(f.gaps[0], c.faceShown ? Fit::kClosedGap : 0) << "the clock's gap under the face";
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
    EXPECT_EQ(level, Level::asidesGo);
    for (int room : {edge, edge + 1, edge + Fit::kMargin - 1, edge - 1, edge + Fit::kMargin - 1}) {
        level = Fit::settle(column, room, level);
        EXPECT_EQ(level, Level::asidesGo) << room;
        EXPECT_EQ(Fit::settle(column, room, level), level) << room;
    }
    level = Fit::settle(column, edge + Fit::kMargin, level);
    EXPECT_EQ(level, Level::whole);
    for (int room : {edge + Fit::kMargin, edge, edge + 5})
        EXPECT_EQ(level = Fit::settle(column, room, level), Level::whole) << room;
    EXPECT_EQ(Fit::settle(column, edge - 1, level), Level::asidesGo) << "too short: it gives way at once";
    // From a level further on, back only as far as the margin allows.
    const int faceEdge = Fit::needs(column, Level::asidesGo);
    EXPECT_EQ(Fit::settle(column, faceEdge + 2, Level::titleGoes), Level::faceGoes);
    EXPECT_EQ(Fit::settle(column, faceEdge + Fit::kMargin, Level::titleGoes), Level::asidesGo);
    EXPECT_EQ(Fit::settle(column, 5000, Level::titleGoes), Level::whole);
}

} // namespace
