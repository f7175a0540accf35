/*
 * Thins curves by keeping the points that stand out most from straight chords. The public reducers
 * turn their points into plain pairs, ask keptPointsForTarget for indexes and copy the chosen
 * points from the original list. That search tries one tolerance after another, and each try marks
 * a fresh bit mask through markAll. The pairs must be in time order, with values scaled to about
 * 0..1, because the tolerance search works between 0 and 1.
 */
#include "engines/CurvePointReduction.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::engines
{
namespace
{
// Each word holds 32 flags: index 37 is bit 5 of word 1.
void setBit (std::vector<std::uint32_t>& mask, int i) { mask[(size_t) i >> 5] |= 1u << (i & 31); }
bool testBit (const std::vector<std::uint32_t>& mask, int i) { return (mask[(size_t) i >> 5] >> (i & 31)) & 1u; }

std::vector<std::uint32_t> markAll (const CurvePairs& pairs, double tolerance)
{
    const int n = (int) pairs.size();
    std::vector<std::uint32_t> mask (((size_t) n + 31) / 32, 0u);
    if (n == 0)
        return mask;
    // Both ends are marked up front because markFarthestPoints sets bits only for points inside a
    // range. A single point sets the same bit twice, which does no harm.
    setBit (mask, 0);
    setBit (mask, n - 1);
    markFarthestPoints (pairs, 0, n - 1, tolerance, mask);
    return mask;
}
} // namespace

void markFarthestPoints (const CurvePairs& pairs, int first, int last, double tolerance, std::vector<std::uint32_t>& mask)
{
    std::vector<std::pair<int, int>> ranges { { first, last } };
    while (! ranges.empty())
    {
        const auto [a, b] = ranges.back();
        ranges.pop_back();
        if (b - a < 2)
            continue;

        const auto [ax, ay] = pairs[(size_t) a];
        const auto [bx, by] = pairs[(size_t) b];
        const double dx = bx - ax, dy = by - ay;
        const double lengthSquared = dx * dx + dy * dy;

        double farthest = -1.0;
        int index = a;
        for (int i = a + 1; i < b; ++i)
        {
            const auto [px, py] = pairs[(size_t) i];
            double d;
            // When the two ends coincide there is no direction to project on, and dividing by
            // lengthSquared could divide by zero, so the plain distance to the end is used.
            if (lengthSquared < 1e-12)
            {
                d = std::hypot (px - ax, py - ay);
            }
            else
            {
                // t is the place of the nearest point on the chord; the clamp makes points beyond
                // an end measure to that end.
                const double t = std::clamp (((px - ax) * dx + (py - ay) * dy) / lengthSquared, 0.0, 1.0);
                d = std::hypot (px - (ax + t * dx), py - (ay + t * dy));
            }
            if (d > farthest)
            {
                farthest = d;
                index = i;
            }
        }
        // For (0, 0), (0.5, 1), (1, 0) the middle point is 1 away from the chord, so it is kept at
        // any tolerance below 1 and dropped at 1. The split point does not depend on the
        // tolerance, so a higher tolerance never keeps more points.
        if (! (farthest > tolerance))
            continue;

        setBit (mask, index);
        ranges.emplace_back (index, b);
        ranges.emplace_back (a, index);
    }
}

int countKeptPoints (const CurvePairs& pairs, double tolerance)
{
    const int n = (int) pairs.size();
    if (n < 2)
        return n;
    int count = 0;
    for (const auto word : markAll (pairs, tolerance))
        count += __builtin_popcount (word);
    return count;
}

std::vector<int> keptPointIndices (const CurvePairs& pairs, double tolerance)
{
    const auto mask = markAll (pairs, tolerance);
    std::vector<int> kept;
    for (int i = 0; i < (int) pairs.size(); ++i)
        if (testBit (mask, i))
            kept.push_back (i);
    return kept;
}

std::vector<int> keptPointsForTarget (const CurvePairs& pairs, int target)
{
    const size_t m = (size_t) std::max (target, 2);
    double lo = 0.0, hi = 1.0, best = 0.0;
    for (int round = 0; round < 50; ++round)
    {
        const double mid = (lo + hi) * 0.5;
        const auto k = (size_t) countKeptPoints (pairs, mid);
        // Too many points means the tolerance must rise. Otherwise mid fits and is remembered, and
        // the search goes lower to keep as many points as the target allows.
        if (k > m)
        {
            lo = mid;
            continue;
        }
        best = mid;
        if (k == m)
            break;
        hi = mid;
    }

    // If no round fitted, best is still 0 and all points off their chords would stay. The
    // tolerance then climbs from 0.0001 by 10 percent a time until the count fits or it reaches 1.
    // The three points above with a target of 2 end this way, since each mid stays below 1.
    double tolerance = best;
    auto kept = keptPointIndices (pairs, tolerance);
    while (kept.size() > m && tolerance < 1.0)
    {
        tolerance = std::max (tolerance * 1.1, 1e-4);
        kept = keptPointIndices (pairs, tolerance);
    }
    return kept;
}

std::vector<model::AutomationPoint> reduceCurvePoints (const std::vector<model::AutomationPoint>& points, int target)
{
    if ((int) points.size() <= target)
        return points;

    CurvePairs pairs;
    pairs.reserve (points.size());
    for (const auto& p : points)
        pairs.emplace_back (p.time, p.value);

    std::vector<model::AutomationPoint> reduced;
    for (const int i : keptPointsForTarget (pairs, target))
        reduced.push_back ({ points[(size_t) i].time, points[(size_t) i].value, 0, 0, 0, 0, false });
    return reduced;
}

std::vector<model::PitchPoint> reducePitchPoints (const std::vector<model::PitchPoint>& points, int target)
{
    if ((int) points.size() <= target)
        return points;

    // Semitones as they are would keep every point of a bend wider than the tolerance's top (one
    // semitone) and never reach the target; within its own span no curve point lies farther than
    // 1 from a chord, since the chord spans the times of the points between its ends.
    double lowest = points.front().pitch, highest = lowest;
    for (const auto& p : points)
    {
        lowest = std::min (lowest, p.pitch);
        highest = std::max (highest, p.pitch);
    }
    // A flat curve has no span to divide by, so 1 stands in and its values all become 0. A bend
    // from 0 to 12 puts pitch 6 at 0.5.
    const double span = highest - lowest > 1.0e-9 ? highest - lowest : 1.0;
    CurvePairs pairs;
    pairs.reserve (points.size());
    for (const auto& p : points)
        pairs.emplace_back (p.time, (p.pitch - lowest) / span);

    std::vector<model::PitchPoint> reduced;
    for (const int i : keptPointsForTarget (pairs, target))
    {
        // Copying the source point, not the scaled pair, carries over its pitch and its remaining
        // flag.
        auto p = points[(size_t) i];
        p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
        p.broken = false;
        reduced.push_back (p);
    }
    return reduced;
}
} // namespace glimmerkey::engines
