#pragma once

#include "pianoroll/core/RollPaintOrder.h"

#include <array>
#include <cstddef>

namespace glimmerkey::pianoroll
{
/** The paint's timings in milliseconds while the performance trace is on: a decaying peak per
    section, and the whole paint's decaying peak and maximum. */
struct RollPaintTimings
{
    std::array<float, (std::size_t) PaintSection::count> sections {};
    float totalPeak = 0.0f;
    float totalMax = 0.0f;

    float& slot (PaintSection s) noexcept { return sections[(std::size_t) s]; }
};
} // namespace glimmerkey::pianoroll
