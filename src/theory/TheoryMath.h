#pragma once

#include <cmath>
#include <cstdint>

namespace glimmerkey::theory
{
/** x mod m taken into 0..m-1 also for negative x; 0 when m is not positive. */
inline int wrapMod (int x, int m) noexcept
{
    if (m <= 0)
        return 0;
    const int r = x % m;
    return r < 0 ? r + m : r;
}

/** Pitch class 0..11 of any key number, negative ones included. */
inline int pitchClassOf (int key) noexcept { return wrapMod (key, 12); }

/** Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3); non-finite input gives 0. */
inline int64_t roundHalfAway (double x) noexcept
{
    if (! std::isfinite (x))
        return 0;
    if (x > 9.0e18)
        return INT64_MAX;
    if (x < -9.0e18)
        return INT64_MIN;
    return std::llround (x);
}

/** roundHalfAway narrowed to a 32-bit value, saturating at its limits. */
inline int roundToInt32 (double x) noexcept
{
    const auto r = roundHalfAway (x);
    if (r > INT32_MAX)
        return INT32_MAX;
    if (r < INT32_MIN)
        return INT32_MIN;
    return (int) r;
}

/** A reference frequency that is safe to take a logarithm of: 440 Hz stands in for a value
    that is not finite or not above 0. */
inline double safeReferenceHz (double hz) noexcept
{
    return (std::isfinite (hz) && hz > 0.0) ? hz : 440.0;
}
} // namespace glimmerkey::theory
