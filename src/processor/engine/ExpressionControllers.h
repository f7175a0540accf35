#pragma once

namespace glimmerkey::processor
{
/** The controllers a note's expression lanes play on where the sketch names none: slide (the MPE
    timbre controller) and pan. */
inline constexpr int ccSlide = 74;
inline constexpr int ccPan = 10;
} // namespace glimmerkey::processor
