/*
 * Simplifies a curve in two passes: flat runs first become pairs of points at one height, then the
 * points from one corner to the next are replaced by a single fitted segment where the fit passes.
 * Corners are found after the plateaus are made, so that plateau edges count as corners. The
 * second pass builds a separate list and leaves its input alone until the end, because the fits
 * sample that input.
 */
#include "voice/takes/ExpressionCurvePolish.h"

#include "voice/takes/SegmentFitting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glimmerkey::voice
{
using model::AutomationPoint;

namespace
{
bool withinSegmentLimit (const ExpressionPolishOptions& o, double timeSpan)
{
    // Times are scaled to beats by noteLength: a span of 0.5 in a note of 4 beats is 2 beats long.
    return o.maxSegmentBeats <= 0.0 || timeSpan * o.noteLength <= o.maxSegmentBeats;
}

/** Step 2: flat runs long enough become two points at their mean. */
bool makePlateaus (std::vector<AutomationPoint>& curve, const ExpressionPolishOptions& o)
{
    const int n = (int) curve.size();
    std::vector<AutomationPoint> out;
    out.reserve (curve.size());
    bool made = false;

    int i = 0;
    while (i < n)
    {
        double lo = curve[(size_t) i].value, hi = lo;
        int k = i;
        while (k + 1 < n)
        {
            const auto& next = curve[(size_t) k + 1];
            // The spread of the whole run is tested, not the single step, so a slow drift ends it:
            // with a tolerance of 0.09, the values 0.50, 0.55, 0.60 stop at 0.55.
            if (std::max (hi, next.value) - std::min (lo, next.value) > o.flatTolerance
                || ! withinSegmentLimit (o, next.time - curve[(size_t) i].time))
                break;
            lo = std::min (lo, next.value);
            hi = std::max (hi, next.value);
            ++k;
        }

        // Only runs of three or more points are worth replacing by two. If a run fails, just its
        // first point is copied, and the search starts again from the next one.
        if (k > i + 1 && (curve[(size_t) k].time - curve[(size_t) i].time) * o.noteLength >= o.minPlateauBeats)
        {
            double sum = 0.0;
            for (int m = i; m <= k; ++m)
                sum += curve[(size_t) m].value;
            double h = sum / (double) (k - i + 1);
            if (h <= o.edgeSnap)
                h = 0.0;
            else if (h >= 1.0 - o.edgeSnap)
                h = 1.0;
            h = std::clamp (h, 0.0, 1.0);

            auto first = curve[(size_t) i];
            first.value = h;
            // Only the handles facing into the plateau are cleared; the outer ones still shape the
            // curve on either side.
            first.handleOutX = first.handleOutY = 0.0;
            auto last = curve[(size_t) k];
            last.value = h;
            last.handleInX = last.handleInY = 0.0;
            out.push_back (first);
            out.push_back (last);
            made = true;
            i = k + 1;
        }
        else
        {
            out.push_back (curve[(size_t) i]);
            ++i;
        }
    }

    curve = std::move (out);
    return made;
}

std::vector<std::uint8_t> findCorners (const std::vector<AutomationPoint>& c, const ExpressionPolishOptions& o)
{
    const size_t n = c.size();
    std::vector<std::uint8_t> corner (n, 0);
    corner.front() = corner.back() = 1;
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const double u = c[i - 1].value, v = c[i].value, r = c[i + 1].value;
        const bool flatBefore = std::abs (v - u) <= o.flatTolerance;
        const bool flatAfter = std::abs (r - v) <= o.flatTolerance;
        // A corner is a peak or dip that stands out from both neighbours, such as 0.7 between 0.4
        // and 0.45 at a prominence of 0.18, or a point that is flat on one side only.
        if (v - std::max (u, r) > o.cornerProminence || std::min (u, r) - v > o.cornerProminence
            || flatBefore != flatAfter)
            corner[i] = 1;
    }
    return corner;
}
} // namespace

bool polishExpressionCurve (std::vector<AutomationPoint>& curve, const ExpressionPolishOptions& o)
{
    if (curve.size() < 3)
        return false;

    bool changed = makePlateaus (curve, o);
    if (curve.size() < 3)
        return changed;

    const int n = (int) curve.size();
    const auto corner = findCorners (curve, o);
    // Holds a reference, so curve must not change while segments are being fitted.
    const auto sample = [&curve] (double x) { return model::evaluateExpressionCurve (curve, x); };

    std::vector<AutomationPoint> out { curve.front() };
    int g = 0;
    while (g < n - 1)
    {
        const int m = g + 1;
        int a = m;
        while (a < n - 1 && ! corner[(size_t) a])
            ++a;

        if (a == m)
        {
            out.push_back (curve[(size_t) m]);
            g = m;
            continue;
        }

        // A span over the limit is shortened point by point, and the next one then starts at an
        // ordinary point instead of a corner.
        while (a > m && ! withinSegmentLimit (o, curve[(size_t) a].time - curve[(size_t) g].time))
            --a;
        if (a == m)
        {
            out.push_back (curve[(size_t) m]);
            g = m;
            continue;
        }

        const auto& start = curve[(size_t) g];
        const auto& end = curve[(size_t) a];
        // Points at practically the same time leave no width to fit a segment over, so they are
        // copied.
        if (end.time - start.time < 1e-9)
        {
            for (int k = m; k <= a; ++k)
                out.push_back (curve[(size_t) k]);
            g = a;
            continue;
        }

        const SegmentTolerances tolerances { o.straightThreshold, o.rmsTolerance, o.maxTolerance, o.relativeTolerance };
        const auto segment = fitSampledSegment (start.time, start.value, end.time, end.value, sample, tolerances);
        if (segment.passed)
        {
            // This is the copy of the start point already in the output, so the incoming handle
            // set by the segment before it is kept. The reference must not be used after the
            // push_back below, which may move the list's storage.
            auto& left = out.back();
            left.handleOutX = segment.outX;
            left.handleOutY = segment.outY;
            auto right = end;
            right.handleInX = segment.inX;
            right.handleInY = segment.inY;
            if (segment.curved)
                left.broken = right.broken = true;
            out.push_back (right);
            changed = true;
        }
        else
        {
            // A failed fit keeps the points up to and including the end of the span, so the output
            // ends at the point where the next span starts.
            for (int k = m; k <= a; ++k)
                out.push_back (curve[(size_t) k]);
        }
        g = a;
    }

    if (changed)
        curve = std::move (out);
    return changed;
}
} // namespace glimmerkey::voice
