#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::spectral
{
using CurvePoints = std::vector<std::pair<float, float>>;

/** The simple level curve: 0 below the threshold, a smooth rise over the knee, raised to 1 / brightness. */
float levelCurveValue (float level, float thresholdDb, float knee, float brightness);
/** Points that follow the simple curve (to draw it, or to seed a custom one). */
CurvePoints buildSimpleCurvePoints (float thresholdDb, float knee, float brightness);
/** Sorted by x, both clamped to 0..1; fewer than two points become the identity. */
CurvePoints normaliseCurvePoints (CurvePoints points);
/** A custom curve at x (the identity clamped to 0..1 with fewer than two points). */
float evaluateCurvePoints (const CurvePoints& points, float x);
/** The colour of built-in map `map` (clamped to 0..4) at the position, with the alpha; `tint` is
    the Mono map's middle colour (white when fully transparent). */
std::uint32_t colourMapColour (int map, float position, float alpha, std::uint32_t tint);
} // namespace glimmerkey::spectral
