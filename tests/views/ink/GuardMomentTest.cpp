// How long a change of the screen holds back a press or a key, by what the
// control does and the desktop's double-click interval.
#include "views/ink/GuardMoment.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using GuardMoment::Stakes;

struct PressCase
{
    const char *name;
    Stakes stakes;
    int doubleClickInterval;
    qint64 after; // from the click that brought the control up
    bool aimedAnew;
    bool held;
};

TEST(GuardMomentTest, APressRightAfterAClickIsHeldBackByWhatTheControlDoes)
{
    const PressCase cases[] = {
        {"double click on a row", Stakes::plain, 400, 150, false, true},
        {"slow double click on a row", Stakes::plain, 400, 460, false, false},
        {"a row aimed at anew", Stakes::plain, 400, 150, true, false},
        {"double click on a start", Stakes::startsOrEnds, 400, 150, false, true},
        {"slow double click on a start", Stakes::startsOrEnds, 400, 460, false, true},
        {"a start aimed at anew", Stakes::startsOrEnds, 400, 300, true, true},
        {"a start after the moment", Stakes::startsOrEnds, 400, 560, false, false},
        {"slow double click, long interval", Stakes::startsOrEnds, 700, 560, false, true},
        {"after a long interval", Stakes::startsOrEnds, 700, 760, false, false},
        {"a press before the click", Stakes::startsOrEnds, 400, -20, false, false},
    };
    for (const PressCase &c : cases)
        EXPECT_EQ(GuardMoment::holdsPress(c.stakes, 10000, 10000 + c.after, c.aimedAnew, c.doubleClickInterval), c.held)
            << c.name;
}

TEST(GuardMomentTest, AKeyIsHeldBackOnlyFromAStartTheProgramMovedToByItself)
{
    struct Case
    {
        const char *name;
        Stakes stakes;
        std::optional<qint64> input; // the user's last key or click, from the move
        qint64 after;                // the key, from the move
        bool held;
    };
    const Case cases[] = {
        {"Space meant for what went", Stakes::startsOrEnds, -14000, 100, true},
        {"no input before", Stakes::startsOrEnds, std::nullopt, 600, true},
        {"after the moment", Stakes::startsOrEnds, -14000, 700, false},
        {"the move answered a key", Stakes::startsOrEnds, -30, 100, false},
        {"a plain control", Stakes::plain, -14000, 100, false},
    };
    for (const Case &c : cases) {
        const qint64 moved = 100000;
        const std::optional<qint64> input = c.input ? std::optional<qint64>(moved + *c.input) : std::nullopt;
        EXPECT_EQ(GuardMoment::holdsKey(c.stakes, GuardMoment::answers(input, moved), moved, moved + c.after, 400),
                  c.held)
            << c.name;
    }
}

TEST(GuardMomentTest, AKeyIsHeldBackLongerThanAPress)
{
    for (const int interval : {200, 400, 500, 900}) {
        const int key = GuardMoment::afterFocusMove(interval);
        EXPECT_GT(key, GuardMoment::afterClick(Stakes::startsOrEnds, interval)) << interval;
        // Space meant for "Tap to begin now", up to 0.6 s late.
        EXPECT_TRUE(GuardMoment::within(0, 600, key)) << interval;
        EXPECT_FALSE(GuardMoment::within(0, key, key)) << interval;
    }
}

} // namespace
