/*
 * Splits the list again and again at the point farthest from the chord, flagging each split point,
 * until no range has a point beyond the tolerance.
 */
#include "voice/takes/DouglasPeucker.h"

#include <cmath>

namespace glimmerkey::voice
{
std::vector<std::uint8_t> douglasPeuckerKeep (const std::vector<std::pair<double, double>>& points, double tolerance)
{
    const auto n = points.size();
    std::vector<std::uint8_t> keep (n, 0);
    if (n == 0)
        return keep;

    keep.front() = 1;
    keep.back() = 1;

    std::vector<std::pair<size_t, size_t>> ranges;
    ranges.emplace_back (0, n - 1);

    while (! ranges.empty())
    {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        // Neighbours have no point between them, and a list of one pair ends here too.
        if (last < first + 2)
            continue;

        const auto [ax, ay] = points[first];
        const auto [bx, by] = points[last];
        const double dx = bx - ax, dy = by - ay;
        const double chord = std::sqrt (dx * dx + dy * dy);

        double farthest = -1.0;
        size_t farthestIndex = first;
        for (size_t i = first + 1; i < last; ++i)
        {
            const auto [px, py] = points[i];
            // The cross product over the chord length is the perpendicular distance: for a chord
            // from (0,0) to (4,0), the point (2,1) gives 4 / 4 = 1.
            const double d = chord < 1e-12 ? std::hypot (px - ax, py - ay)
                                            : std::abs (dx * (py - ay) - dy * (px - ax)) / chord;
            if (d > farthest)
            {
                farthest = d;
                farthestIndex = i;
            }
        }

        if (farthest > tolerance)
        {
            keep[farthestIndex] = 1;
            ranges.emplace_back (farthestIndex, last);
            ranges.emplace_back (first, farthestIndex);
        }
    }
    return keep;
}
} // namespace glimmerkey::voice
