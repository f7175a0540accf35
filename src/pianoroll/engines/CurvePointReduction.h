#pragma once

#include "model/CurvePoints.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** (time, value) pairs of a curve, in the curve's own units. */
using CurvePairs = std::vector<std::pair<double, double>>;

/** Thins an expression or controller curve to at most `target` points (at least 2) by Ramer-Douglas-
    Peucker with a tolerance found by bisection. The kept points lose their handles; a curve that
    already fits is returned unchanged. */
std::vector<model::AutomationPoint> reduceCurvePoints (const std::vector<model::AutomationPoint>& points, int target);

/** Number of points the reduction keeps at a tolerance. */
int countKeptPoints (const CurvePairs& pairs, double tolerance);

/** Indexes of the points the reduction keeps at a tolerance, ascending. */
std::vector<int> keptPointIndices (const CurvePairs& pairs, double tolerance);

/** Marks, in a packed bit mask, the points between `first` and `last` that lie farther than the
    tolerance from the segment between their range's ends (distance to the segment, not the line).
    Ranges are walked with an explicit stack, so long curves are safe. */
void markFarthestPoints (const CurvePairs& pairs, int first, int last, double tolerance, std::vector<std::uint32_t>& mask);
} // namespace glimmerkey::pianoroll
