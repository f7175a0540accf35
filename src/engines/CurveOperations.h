#pragma once

#include "model/CurvePointInsertion.h"
#include "model/CurvePoints.h"

#include <optional>
#include <vector>

namespace glimmerkey::engines
{
/** Inserts a point at time x without changing the curve's shape as it is evaluated and drawn (a
    handle reaching past its segment counts as reaching to its end); returns its index, the index of a
    point already within 1e-6 of x, or -1 when x is not strictly inside the curve. This is the model's
    curve insertion under the name the curve editors use. */
inline int splitCurveAt (std::vector<model::PitchPoint>& points, double x)
{
    return model::insertCurvePoint (points, x);
}

/** Mirrors a 0..1 curve in time: each time t becomes 1 - t and the handles swap sides. */
std::vector<model::PitchPoint> reverseCurve (const std::vector<model::PitchPoint>& points);

/** Rotates a one-cycle 0..1 curve to the right by a fraction of the cycle (negative: to the left). The old
    end points join in the middle at their mean value. Nothing when nothing moves (a whole number of
    cycles, fewer than two points, or a cut outside the curve). */
std::optional<std::vector<model::PitchPoint>> shiftCurvePhase (const std::vector<model::PitchPoint>& points, double fraction);
} // namespace glimmerkey::engines
