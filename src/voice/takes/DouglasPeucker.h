#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::voice
{
/** Douglas-Peucker line simplification over (x, y) pairs in their own units: one keep flag per pair
    (1 = kept). The first and last pair are always kept; a pair is kept when it lies farther than
    `tolerance` from the chord of its range (perpendicular distance, or the distance to the range's
    first pair when the chord is shorter than 1e-12; the earliest pair wins ties). Ranges are taken
    from an explicit stack, so any length of list is safe. */
std::vector<std::uint8_t> douglasPeuckerKeep (const std::vector<std::pair<double, double>>& points, double tolerance);

/** The same reduction over a curve's points (time against `valueOf`): the kept points, in order. */
template <typename Point, typename ValueOf>
std::vector<Point> keepDouglasPeucker (const std::vector<Point>& points, double tolerance, ValueOf valueOf)
{
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve (points.size());
    for (const auto& p : points)
        pairs.emplace_back (p.time, valueOf (p));

    const auto keep = douglasPeuckerKeep (pairs, tolerance);
    std::vector<Point> kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i] != 0)
            kept.push_back (points[i]);
    return kept;
}
} // namespace glimmerkey::voice
