#pragma once

#include "engines/RampPoints.h"
#include "model/CurvePoints.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace glimmerkey::pianoroll
{
/** A pitch ramp put onto one note: the ramp's shape squeezed into the ramp time, scaled by the
    depth and hung from the note's own curve where it joins, at the note's start or end, inside
    the note or lengthening it. Pure: the caller writes the timing, then the points. */
namespace rampedNote
{
struct Result
{
    std::vector<model::PitchPoint> points;
    double start = 0.0, length = 0.0;
    bool changed = false; ///< false: the note stays as it is (a ramp shorter than 0.001 beat)
};

/** `points` sorted by time; `ramp` the shape, depth, time and side; `extend` lengthens the note
    by the ramp time; `factor` (0..1) scales the depth. */
Result build (const std::vector<model::PitchPoint>& points, double start, double length, const engines::RampSettings& ramp,
              bool extend, double factor);

/** The random depth factor 0..1 of a note from a number (the note's index or id) and an optional seed. */
double randomDepthFactor (std::uint32_t h0, std::optional<std::uint32_t> seed) noexcept;
} // namespace rampedNote
} // namespace glimmerkey::pianoroll
