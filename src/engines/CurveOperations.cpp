#include "engines/CurveOperations.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace glimmerkey::engines
{
using model::PitchPoint;

namespace
{
struct Vec
{
    double x, y;
};

Vec lerp (Vec a, Vec b, double w) { return { a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w }; }

double bezier (double w, double a, double b, double c, double d)
{
    const double u = 1.0 - w;
    return u * u * u * a + 3 * u * u * w * b + 3 * u * w * w * c + w * w * w * d;
}

/** Splits the segment j..j+1 at time c; the bezier parameter is found by bisection on the unclamped
    control times, which stays robust when handles overshoot the segment. */
PitchPoint splitSegment (std::vector<PitchPoint>& points, size_t j, double c)
{
    auto& left = points[j];
    auto& right = points[j + 1];
    PitchPoint cut {};
    cut.time = c;

    const bool curved = left.handleOutX != 0 || left.handleOutY != 0 || right.handleInX != 0 || right.handleInY != 0;
    if (! curved)
    {
        const double span = right.time - left.time;
        cut.pitch = span > 0.0 ? left.pitch + (right.pitch - left.pitch) * (c - left.time) / span : left.pitch;
        return cut;
    }

    const Vec p0 { left.time, left.pitch };
    const Vec p1 { left.time + left.handleOutX, left.pitch + left.handleOutY };
    const Vec p3 { right.time, right.pitch };
    const Vec p2 { right.time + right.handleInX, right.pitch + right.handleInY };

    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 48; ++k)
    {
        const double mid = 0.5 * (lo + hi);
        if (bezier (mid, p0.x, p1.x, p2.x, p3.x) < c)
            lo = mid;
        else
            hi = mid;
    }
    const double w = 0.5 * (lo + hi);

    const Vec p01 = lerp (p0, p1, w), p12 = lerp (p1, p2, w), p23 = lerp (p2, p3, w);
    const Vec p012 = lerp (p01, p12, w), p123 = lerp (p12, p23, w);
    const Vec s = lerp (p012, p123, w);

    left.handleOutX = p01.x - p0.x;
    left.handleOutY = p01.y - p0.y;
    right.handleInX = p23.x - p3.x;
    right.handleInY = p23.y - p3.y;
    cut.pitch = s.y;
    cut.handleInX = p012.x - s.x;
    cut.handleInY = p012.y - s.y;
    cut.handleOutX = p123.x - s.x;
    cut.handleOutY = p123.y - s.y;
    return cut;
}
} // namespace

std::vector<PitchPoint> reverseCurve (const std::vector<PitchPoint>& points)
{
    std::vector<PitchPoint> mirrored;
    mirrored.reserve (points.size());
    for (const auto& p : points)
    {
        auto q = p;
        q.time = 1.0 - p.time;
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

std::vector<PitchPoint> shiftCurvePhase (const std::vector<PitchPoint>& input, double fraction)
{
    if (input.size() < 2 || ! std::isfinite (fraction))
        return input;
    const double x = fraction - std::floor (fraction);
    if (x < 1e-9)
        return input;
    const double c = 1.0 - x;

    auto points = input;
    std::optional<size_t> cutIndex;
    for (size_t i = 0; i < points.size() && ! cutIndex; ++i)
        if (std::abs (points[i].time - c) <= 1e-6)
            cutIndex = i;
    if (! cutIndex)
    {
        for (size_t j = 0; j + 1 < points.size() && ! cutIndex; ++j)
        {
            if (points[j].time < c && c < points[j + 1].time)
            {
                const auto cut = splitSegment (points, j, c);
                points.insert (points.begin() + (std::ptrdiff_t) j + 1, cut);
                cutIndex = j + 1;
            }
        }
    }
    if (! cutIndex)
        return input;

    const size_t k = *cutIndex;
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
