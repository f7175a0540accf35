#pragma once

#include <cmath>

namespace glimmerkey::model
{
/** Clamps to lo..hi; a value that is not a number becomes `fallback` (itself kept inside lo..hi). */
inline double clampFinite (double value, double lo, double hi, double fallback) noexcept
{
    if (std::isnan (value))
        return fallback < lo ? lo : (fallback > hi ? hi : fallback);
    return value < lo ? lo : (value > hi ? hi : value);
}

/** `value` when it is finite, else `fallback`. */
inline double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}
} // namespace glimmerkey::model
