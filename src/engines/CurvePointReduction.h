#pragma once

#include "model/CurvePoints.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::engines
{
/** (time, value) pairs of a curve, in the curve's own units. */
using CurvePairs = std::vector<std::pair<double, double>>;

/** Thins an expression or controller curve to at most `target` points (at least 2) by Ramer-Douglas-
    Peucker with a tolerance found by bisection. The kept points lose their handles; a curve that
    already fits is returned unchanged. */
std::vector<model::AutomationPoint> reduceCurvePoints (const std::vector<model::AutomationPoint>& points, int target);

/** Thins a note's pitch curve to at most `target` points (at least 2) the same way. Pitch is
    measured against the curve's own span (its lowest to highest point), so a bend of any width
    reaches the target as an expression curve does; the kept points lose their handles and keep
    their pitch exactly. A curve that already fits is returned unchanged. */
std::vector<model::PitchPoint> reducePitchPoints (const std::vector<model::PitchPoint>& points, int target);

/** Indexes of the points the reduction keeps to reach at most `target` points (at least 2):
    the tolerance between 0 and 1 is found by bisection. */
std::vector<int> keptPointsForTarget (const CurvePairs& pairs, int target);

/** Number of points the reduction keeps at a tolerance. */
int countKeptPoints (const CurvePairs& pairs, double tolerance);

/** Indexes of the points the reduction keeps at a tolerance, ascending. */
std::vector<int> keptPointIndices (const CurvePairs& pairs, double tolerance);

/** Marks, in a packed bit mask, the points between `first` and `last` that lie farther than the
    tolerance from the segment between their range's ends (distance to the segment, not the line).
    Ranges are walked with an explicit stack, so long curves are safe. */
void markFarthestPoints (const CurvePairs& pairs, int first, int last, double tolerance, std::vector<std::uint32_t>& mask);
} // namespace glimmerkey::engines
