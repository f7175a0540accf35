/*
 * Finds the segment of the curve that holds x and interpolates in it, linearly when there are no
 * handles, otherwise by solving the bezier for the parameter whose time is x and taking the value
 * there.
 */
#include "processor/triggers/CurveEvaluation.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
double evaluateCurve (const model::AutomationPoint* points, std::size_t count, double x) noexcept
{
    if (points == nullptr || count == 0)
        return 0.0;
    if (x <= points[0].time)
        return points[0].value;
    if (x >= points[count - 1].time)
        return points[count - 1].value;

    std::size_t i = 0;
    while (i + 1 < count && ! (points[i].time <= x && x <= points[i + 1].time))
        ++i;
    if (i + 1 >= count)
        return points[count - 1].value; // unsorted points: no segment holds x

    const auto& p0 = points[i];
    const auto& p1 = points[i + 1];
    const double d = p1.time - p0.time;
    // Points at almost the same time form a step, and returning here keeps the divisions by d away
    // from zero.
    if (d < 1.0e-4)
        return p0.value;

    const double u = (x - p0.time) / d;
    if (p0.handleOutX == 0.0 && p0.handleOutY == 0.0 && p1.handleInX == 0.0 && p1.handleInY == 0.0)
        return p0.value + (p1.value - p0.value) * u;

    // Handles are offsets from their points: with d = 2, an out handle of 1 and an in handle of -1
    // both give 0.5.
    const double a = std::clamp (p0.handleOutX / d, 0.0, 1.0);
    const double b = std::clamp (1.0 + p1.handleInX / d, 0.0, 1.0);
    double m = u;
    for (int step = 0; step < 8; ++step)
    {
        const double inv = 1.0 - m;
        const double xm = 3.0 * inv * inv * m * a + 3.0 * inv * m * m * b + m * m * m;
        const double slope = 3.0 * inv * inv * a + 6.0 * inv * m * (b - a) + 3.0 * m * m * (1.0 - b);
        // Newton's method stops once close enough, or where the slope is too flat to divide by.
        if (std::fabs (xm - u) < 1.0e-4 || std::fabs (slope) < 1.0e-5)
            break;
        m = std::clamp (m - (xm - u) / slope, 0.0, 1.0);
    }

    const double inv = 1.0 - m;
    return inv * inv * inv * p0.value + 3.0 * inv * inv * m * (p0.value + p0.handleOutY)
         + 3.0 * inv * m * m * (p1.value + p1.handleInY) + m * m * m * p1.value;
}
} // namespace glimmerkey::processor
