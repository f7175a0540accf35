/*
 * Rebuilds a 0..1 pitch curve as a new point list, leaving the caller's vector as it was. Reversal
 * maps each point on its own and then sorts, while a phase shift splits a copy at the cut with
 * splitCurveAt and joins the two parts in swapped order.
 */
#include "engines/CurveOperations.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::engines
{
using model::PitchPoint;

std::vector<PitchPoint> reverseCurve (const std::vector<PitchPoint>& points)
{
    std::vector<PitchPoint> mirrored;
    mirrored.reserve (points.size());
    for (const auto& p : points)
    {
        auto q = p;
        q.time = 1.0 - p.time;
        // A handle is an offset from its point, so only its X changes sign: an out handle (0.1,
        // 0.3) becomes an in handle (-0.1, 0.3).
        q.handleInX = -p.handleOutX;
        q.handleInY = p.handleOutY;
        q.handleOutX = -p.handleInX;
        q.handleOutY = p.handleInY;
        mirrored.push_back (q);
    }
    std::stable_sort (mirrored.begin(), mirrored.end(),
                      [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
    return mirrored;
}

std::optional<std::vector<PitchPoint>> shiftCurvePhase (const std::vector<PitchPoint>& input, double fraction)
{
    if (input.size() < 2 || ! std::isfinite (fraction))
        return std::nullopt;
    const double x = fraction - std::floor (fraction);
    if (x < 1e-9)
        return std::nullopt;
    // The cut becomes time 0. A fraction of 0.25 or -0.75 gives x = 0.25 and c = 0.75: points
    // after the cut move back by 0.75, those before it move on by 0.25.
    const double c = 1.0 - x;

    auto points = input;
    const int cut = splitCurveAt (points, c);
    if (cut < 0)
        return std::nullopt;

    const auto k = (size_t) cut;
    const auto& first = points.front();
    const auto& last = points.back();
    std::vector<PitchPoint> rotated;
    rotated.reserve (points.size() + 2);

    auto start = points[k];
    start.time = 0.0;
    start.handleInX = start.handleInY = 0.0;
    rotated.push_back (start);

    for (size_t i = k + 1; i + 1 < points.size(); ++i)
    {
        auto p = points[i];
        p.time -= c;
        rotated.push_back (p);
    }

    // The copy of the first point brings its out handle and the last point lends its in handle, so
    // each side keeps its own handle.
    auto junction = first;
    junction.time = x;
    junction.pitch = 0.5 * (last.pitch + first.pitch);
    junction.handleInX = last.handleInX;
    junction.handleInY = last.handleInY;
    rotated.push_back (junction);

    for (size_t i = 1; i < k; ++i)
    {
        auto p = points[i];
        p.time += x;
        rotated.push_back (p);
    }

    auto end = points[k];
    end.time = 1.0;
    end.handleOutX = end.handleOutY = 0.0;
    rotated.push_back (end);
    return rotated;
}
} // namespace glimmerkey::engines
