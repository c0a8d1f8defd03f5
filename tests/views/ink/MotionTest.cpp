/*
 * Checks animations, the shared `AnimationDriver` that ticks them, the `Motion` curves and colour
 * mixing, and `FrameTicker`. An animation started on an owner widget registers with the driver,
 * which ticks only while some animation runs. An instant switch or a hidden owner makes `start`
 * jump straight to the end value instead. `SetUp` turns the instant switch off so motion plays in
 * real time unless a test turns it on. One test drives frames by hand through `ManualMotion`
 * instead of waiting on real time.
 */
#include "views/ManualMotion.h"
#include "views/ViewTest.h"
#include "views/ink/Animation.h"
#include "views/ink/AnimationDriver.h"
#include "views/ink/FrameTicker.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <QWidget>

namespace {

struct MotionTest : ViewTest
{
    void SetUp() override
    {
        ViewTest::SetUp();
        // Turning instant motion off here makes every test start from real, frame-by-frame motion.
        Motion::setInstant(false);
    }
};

TEST_F(MotionTest, OneFrameTimerRunsOnlyWhileSomethingMoves)
{
    QWidget owner;
    owner.show();
    Animation a, b;
    int steps = 0;
    QList<double> seen;
    EXPECT_FALSE(AnimationDriver::instance().isTicking());

    QObject::connect(&a, &Animation::stepped, [&] {
        ++steps;
        seen << a.value();
    });
    // `a` runs 0 to 1 over 300 ms and `b` runs 10 to 20 over 100 ms, so two animations are running
    // at once.
    a.start(&owner, 0, 1, 300, Motion::linear());
    b.start(&owner, 10, 20, 100, Motion::easeOut());
    EXPECT_TRUE(AnimationDriver::instance().isTicking());
    EXPECT_EQ(AnimationDriver::instance().runningCount(), 2);

    // The driver stops only once both animations have ended, well within 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !AnimationDriver::instance().isTicking(); }, 2000));
    EXPECT_EQ(a.value(), 1);
    EXPECT_EQ(b.value(), 20);
    EXPECT_GT(steps, 2) << "the value moved in frames between start and end";
    // A linear rise from 0 to 1 must never step backwards between frames.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(MotionTest, AnimationsJumpToTheirEndWhenInstantOrUnseen)
{
    struct Case
    {
        const char *what;
        bool instant;
        bool shown;
    };
    const Case cases[] = {{"instant switch", true, true}, {"hidden owner", false, false}};
    for (const Case &c : cases) {
        Motion::setInstant(c.instant);
        QWidget owner;
        if (c.shown)
            owner.show();
        Animation a;
        QSignalSpy steps(&a, &Animation::stepped);
        a.start(&owner, 0, 1, 500, Motion::easeInOut());
        EXPECT_EQ(a.value(), 1) << c.what;
        EXPECT_FALSE(a.isRunning()) << c.what;
        // Jumping to the end still emits exactly one `stepped`, at the final value.
        EXPECT_EQ(steps.count(), 1) << c.what << ": one step, at the end";
        EXPECT_FALSE(AnimationDriver::instance().isTicking()) << c.what;
    }
}

TEST_F(MotionTest, HidingTheOwnerEndsARunningAnimation)
{
    QWidget owner;
    owner.show();
    Animation a;
    // At 10000 ms the animation cannot end on its own within the 1000 ms wait, so ending there
    // shows that hiding the owner ended it, at its end value.
    a.start(&owner, 0, 1, 10000, Motion::linear());
    ASSERT_TRUE(a.isRunning());
    owner.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.isRunning(); }, 1000));
    EXPECT_EQ(a.value(), 1);
    EXPECT_FALSE(AnimationDriver::instance().isTicking());
}

TEST_F(MotionTest, AReversedFadeContinuesFromWhereItStands)
{
    QWidget owner;
    owner.show();
    Animation a;
    a.start(&owner, 0, 1, 5000, Motion::linear());
    // After about 300 ms of a 5000 ms linear rise, the value is near 0.06.
    QTest::qWait(300);
    const double midway = a.value();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 1);
    // `startTo` heads back to 0 from the current value, so the value must not jump at the turn.
    a.startTo(&owner, 0, 100, Motion::linear());
    EXPECT_NEAR(a.value(), midway, 0.05);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.isRunning(); }, 2000));
    EXPECT_EQ(a.value(), 0);
}

TEST_F(MotionTest, DestroyingARunningAnimationStopsTheTimer)
{
    QWidget owner;
    owner.show();
    {
        Animation a;
        a.start(&owner, 0, 1, 10000, Motion::linear());
        EXPECT_TRUE(AnimationDriver::instance().isTicking());
    }
    // Leaving the scope destroys the animation, and the driver must stop without waiting for any
    // frame.
    EXPECT_FALSE(AnimationDriver::instance().isTicking());
}

// A turn kept busy after the start (a phase's end writes and rings) holds
// the first frame back; the motion then starts from that frame and still
// shows its whole length.
TEST_F(MotionTest, ABusyTurnAfterTheStartTakesNothingFromTheMotion)
{
    ManualMotion motion;
    QWidget owner;
    owner.show();
    Animation a;
    a.start(&owner, 0, 1, 300, Motion::linear());
    // The stall stands in for a busy turn. After one manual frame the value must be one frame's
    // share of 300 ms; with 16 ms frames that is about 0.053, not the end.
    ManualMotion::driver().stall(500);
    ManualMotion::advance(AnimationDriver::frameMs);
    EXPECT_TRUE(a.isRunning());
    EXPECT_NEAR(a.value(), AnimationDriver::frameMs / 300.0, 0.01) << "one frame in, not at the end";
    // The rest of the motion, 300 ms minus that one frame, must still play.
    EXPECT_TRUE(ManualMotion::lastsFor(300 - AnimationDriver::frameMs));
    EXPECT_EQ(a.value(), 1);
}

TEST_F(MotionTest, CurvesMatchTheStandardTimings)
{
    // Ease-in-out is symmetric and slow at both ends; ease-out fast at first.
    EXPECT_NEAR(Motion::easeInOut().valueForProgress(0.5), 0.5, 0.01);
    EXPECT_LT(Motion::easeInOut().valueForProgress(0.1), 0.05);
    EXPECT_GT(Motion::easeOut().valueForProgress(0.25), 0.35);
    EXPECT_LT(Motion::easeIn().valueForProgress(0.25), 0.15);
    EXPECT_DOUBLE_EQ(Motion::linear().valueForProgress(0.3), 0.3);
}

TEST_F(MotionTest, ColourFadesFromClearKeepTheTint)
{
    const QColor tint = Kiv::indigo(0.8);
    const QColor half = Motion::mix(QColor(0, 0, 0, 0), tint, 0.5);
    // Masking with `0xFFFFFF` drops alpha from `rgb()`, leaving only the tint to compare. The
    // alpha of 0.4 is half of the tint's 0.8.
    EXPECT_EQ(half.rgb() & 0xFFFFFF, tint.rgb() & 0xFFFFFF) << "no passage through grey";
    EXPECT_NEAR(half.alphaF(), 0.4, 0.01);
    EXPECT_EQ(Motion::mix(Kiv::ink(), Kiv::indigo(), 1.0), Kiv::indigo());
}

TEST_F(MotionTest, FrameTickerTicksOnlyWhileShownAndMoving)
{
    QWidget window;
    auto *face = new QWidget(&window);
    // The ticker's face is a child of a window not yet shown, and its interval is 10 ms.
    FrameTicker ticker(face, 10);
    QSignalSpy ticks(&ticker, &FrameTicker::ticked);

    ticker.setMoving(true);
    EXPECT_FALSE(ticker.isTicking()) << "not shown yet";
    window.show();
    EXPECT_TRUE(ticker.isTicking());
    QTest::qWait(60);
    EXPECT_GT(ticks.count(), 0);

    window.hide();
    EXPECT_FALSE(ticker.isTicking()) << "hidden with its window";
    window.show();
    EXPECT_TRUE(ticker.isTicking());
    ticker.setMoving(false);
    EXPECT_FALSE(ticker.isTicking()) << "a paused face costs nothing";

    // With instant motion on, even a moving ticker stays still.
    Motion::setInstant(true);
    ticker.setMoving(true);
    EXPECT_FALSE(ticker.isTicking()) << "still pictures never tick";
}

// An outside beat draws the frame at once and puts the next one an interval
// after it; a ticker that does not run ignores beats.
TEST_F(MotionTest, ABeatDrawsTheFrameNowAndTheNextAnIntervalLater)
{
    QWidget window;
    auto *face = new QWidget(&window);
    FrameTicker ticker(face, 1000);
    QSignalSpy ticks(&ticker, &FrameTicker::ticked);
    // A beat before the ticker is shown and moving emits nothing.
    ticker.beat();
    EXPECT_EQ(ticks.count(), 0) << "not running";
    window.show();
    ticker.setMoving(true);
    QTest::qWait(300);
    ticker.beat();
    EXPECT_EQ(ticks.count(), 1);
    // A beat 300 ms into a 1000 ms interval emits one tick and restarts the interval from the
    // beat, so more than 900 ms remain rather than about 700.
    EXPECT_GT(ticker.untilNextFrame(), 900) << "the next frame is an interval after the beat";
}

} // namespace
