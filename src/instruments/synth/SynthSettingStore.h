#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>

namespace glimmerkey::instruments
{
/** Stores a setting clamped to lo..hi; a value that is not a number leaves the setting as it is. */
inline void storeClamped (std::atomic<double>& field, double value, double lo, double hi) noexcept
{
    if (! std::isnan (value))
        field.store (std::clamp (value, lo, hi));
}
} // namespace glimmerkey::instruments
