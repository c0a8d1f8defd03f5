// What a press or a key may act on, without widgets: the pointer aimed
// anew or held still, what changed under it and when, a double click as
// one act, and the keyboard moved by the user or by the program.
#include "views/ink/GuardMoment.h"
#include "views/ink/PointerSight.h"
#include "views/ink/Sight.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int kInterval = 400; // the desktop's double-click interval
constexpr int kStray = 5;      // and its double-click distance

TEST(GuardMomentTest, APressIsHeldForASecondAfterAChangeAndAlwaysAsTheSecondHalfOfADoubleClick)
{
    struct Case
    {
        const char *name;
        std::optional<qint64> changedAt;
        qint64 at;
        std::optional<qint64> pressBefore;
        int interval;
        bool held;
    };
    const Case cases[] = {
        {"nothing changed", std::nullopt, 10150, 10000, kInterval, false},
        {"150 ms after", 10000, 10150, std::nullopt, kInterval, true},
        {"900 ms after", 10000, 10900, std::nullopt, kInterval, true},
        {"999 ms after", 10000, 10999, std::nullopt, kInterval, true},
        {"a second after", 10000, 11000, std::nullopt, kInterval, false},
        {"before the change", 10000, 9990, std::nullopt, kInterval, false},
        // A desktop whose double click is slower than the moment: its
        // second half never acts on what the first brought.
        {"slow double click, 1.4 s", 10050, 11400, 10000, 1500, true},
        {"slow double click over", 10050, 11500, 10000, 1500, false},
        {"a change before the first half", 9900, 11400, 10000, 1500, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GuardMoment::holdsPress(c.changedAt, c.at, c.pressBefore, c.interval), c.held) << c.name;
}

TEST(GuardMomentTest, AKeyIsHeldForASecondAfterTheProgramMovedOrChangedWhatItMeets)
{
    EXPECT_FALSE(GuardMoment::holdsKey(std::nullopt, 5000));
    for (const qint64 after : {0, 150, 500, 999})
        EXPECT_TRUE(GuardMoment::holdsKey(5000, 5000 + after)) << after;
    EXPECT_FALSE(GuardMoment::holdsKey(5000, 6000));
}

TEST(GuardMomentTest, AHandHeldStillStraysAFewPixelsAndAnAimingHandGoesFurther)
{
    EXPECT_FALSE(GuardMoment::moved({100, 100}, {102, 103}, kStray));
    EXPECT_FALSE(GuardMoment::moved({100, 100}, {95, 100}, kStray));
    EXPECT_TRUE(GuardMoment::moved({100, 100}, {106, 100}, kStray));
    EXPECT_TRUE(GuardMoment::moved({100, 100}, {103, 104}, kStray));
}

// What stands there is compared by what it does: the same thing again is
// no change, another is, and so is the first one coming back.
TEST(GuardMomentTest, ASightNotesWhenWhatStandsThereLastChangedSinceTheUserLooked)
{
    Sight sight;
    sight.lookAnew(1);
    sight.see(1, 100);
    EXPECT_FALSE(sight.changedAt());
    sight.see(2, 200);
    EXPECT_EQ(sight.changedAt(), 200);
    sight.see(2, 300);
    EXPECT_EQ(sight.changedAt(), 200);
    sight.see(1, 400);
    EXPECT_EQ(sight.changedAt(), 400) << "what the user aimed at came back, after something else stood there";
    sight.lookAnew(1);
    EXPECT_FALSE(sight.changedAt());
}

// A pointer aimed at "Let go", pressed: the mode cards come up under it.
// A press with the pointer still is held for a second; one after the
// pointer moved is the user's at once, however soon.
TEST(GuardMomentTest, APressAfterAChangeUnderTheStillPointerWaitsAndOneAimedAnewIsTaken)
{
    struct Case
    {
        const char *name;
        QPointF second; // where the second press is
        qint64 after;   // from the first press
        bool held;
    };
    const QPointF letGo(200, 300);
    const Case cases[] = {
        {"150 ms", letGo, 150, true},
        {"300 ms", letGo, 300, true},
        {"500 ms", letGo, 500, true},
        {"700 ms", letGo, 700, true},
        {"900 ms", letGo, 900, true},
        {"a hand's stray, 300 ms", letGo + QPointF(2, 2), 300, true},
        {"1.1 s", letGo, 1100, false},
        {"aimed anew, 200 ms", QPointF(200, 240), 200, false},
        {"aimed anew, 300 ms", QPointF(120, 300), 300, false},
    };
    for (const Case &c : cases) {
        PointerSight pointer;
        pointer.aim(letGo, 1);
        ASSERT_FALSE(pointer.press(1000, kInterval)) << c.name;
        pointer.see(2, 1040); // the cards, as the press's work is done
        if (pointer.aims(c.second, kStray)) {
            pointer.aim(c.second, 3);
        } else {
            pointer.see(2, 1000 + c.after);
        }
        EXPECT_EQ(pointer.press(1000 + c.after, kInterval), c.held) << c.name;
    }
}

TEST(GuardMomentTest, APointerThatNeverMovedIsAimedAtItsFirstPlace)
{
    PointerSight pointer;
    EXPECT_TRUE(pointer.aims({10, 10}, kStray));
    pointer.aim({10, 10}, 7);
    EXPECT_FALSE(pointer.aims({12, 11}, kStray));
    EXPECT_FALSE(pointer.press(100, kInterval));
    // Nothing changed under it: a double click is two presses on one thing.
    pointer.see(7, 150);
    EXPECT_FALSE(pointer.press(300, kInterval));
}

} // namespace
