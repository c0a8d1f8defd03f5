#pragma once

#include "platform/time/ClockJumps.h"

// Jumps of the wall clock told by hand: a test moves its fake clock as a
// machine that slept would (FakeClock::setNow), then says so.
class FakeClockJumps : public ClockJumps
{
    Q_OBJECT
public:
    using ClockJumps::ClockJumps;

    void jump() { emit jumped(); }
};
