#pragma once

#include <algorithm>

namespace glimmerkey::model
{
/** Clamps a note-relative time (or any unit value) into 0..1; NaN becomes 0. */
inline double clamp01 (double v) noexcept
{
    return ! (v >= 0.0) ? 0.0 : std::min (v, 1.0);
}
} // namespace glimmerkey::model
