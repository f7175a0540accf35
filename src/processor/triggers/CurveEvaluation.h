#pragma once

#include "model/CurvePoints.h"

#include <cstddef>

namespace glimmerkey::processor
{
/** The value at position x of a curve of points (in time order) with bezier handles: the first
    value before the first point, the last after the last point, straight lines between points
    without handles, otherwise the bezier through the handles. 0 for no points. */
double evaluateCurve (const model::AutomationPoint* points, std::size_t count, double x) noexcept;

template <typename Container>
double evaluateCurve (const Container& points, double x) noexcept
{
    return evaluateCurve (points.data(), points.size(), x);
}
} // namespace glimmerkey::processor
