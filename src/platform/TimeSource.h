#pragma once

#include "platform/Clock.h"

#include <cstdint>

namespace glimmerkey::platform
{
/** The clocks as something a part can be handed: the real ones by default, a fake in tests that
    steps time by hand (animations, double-click and hold timing, autosave intervals). */
class TimeSource
{
public:
    virtual ~TimeSource() = default;

    /** Monotonic milliseconds on the wrapping clock (compare with Clock::elapsedMs). */
    virtual std::uint32_t nowMs() const { return Clock::nowMs(); }

    /** Seconds on a high-resolution clock, for durations only. */
    virtual double nowSeconds() const { return Clock::ticksToSeconds (Clock::ticks()); }
};
} // namespace glimmerkey::platform
