#pragma once

#include <cstdint>

namespace glimmerkey::platform
{
/** The two clocks the plug-in measures time with. Neither follows the wall clock. */
struct Clock
{
    /** Monotonic milliseconds; wraps after ~49 days, so compare with elapsedMs(). */
    static std::uint32_t nowMs() noexcept;

    /** Milliseconds from `earlier` to `later` on the wrapping clock (unsigned subtraction). */
    static std::uint32_t elapsedMs (std::uint32_t earlier, std::uint32_t later) noexcept
    {
        return later - earlier;
    }

    /** High-resolution ticks and their rate; safe to call on the audio thread. */
    static std::int64_t ticks() noexcept;
    static std::int64_t ticksPerSecond() noexcept;

    /** Seconds between two tick readings. */
    static double ticksToSeconds (std::int64_t ticks) noexcept;
};
} // namespace glimmerkey::platform
