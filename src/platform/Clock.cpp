/*
 * Forwards to JUCE's counters: a 32-bit millisecond count that wraps and a 64-bit tick count, both
 * meant for measuring differences and not for dates.
 */
#include "platform/Clock.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
std::uint32_t Clock::nowMs() noexcept
{
    return juce::Time::getMillisecondCounter();
}

std::int64_t Clock::ticks() noexcept
{
    return juce::Time::getHighResolutionTicks();
}

std::int64_t Clock::ticksPerSecond() noexcept
{
    return juce::Time::getHighResolutionTicksPerSecond();
}

double Clock::ticksToSeconds (std::int64_t t) noexcept
{
    return juce::Time::highResolutionTicksToSeconds (t);
}
} // namespace glimmerkey::platform
