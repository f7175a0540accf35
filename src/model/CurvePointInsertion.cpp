/*
 * Splits curve segments at a given time while keeping their shape, and uses that to take out a
 * stretch of a pitch curve or to restart a one-cycle curve at another phase. A curved segment is a
 * cubic Bezier whose handles are offsets from their own points, so a split also rewrites the
 * facing handles of both neighbours. The two list operations work on a copy: they insert the cut
 * points first, then pick out points and move their times. Points are expected in time order.
 */
#include "model/CurvePointInsertion.h"

#include "model/UnitInterval.h"
#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{
namespace
{
    double& curveValueOf (PitchPoint& p) noexcept { return p.pitch; }
    double& curveValueOf (AutomationPoint& p) noexcept { return p.value; }


    struct Vec
    {
        double x = 0.0, y = 0.0;
    };

    Vec lerp (Vec a, Vec b, double w) noexcept { return { a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w }; }

    /** Solves 3(1-w)^2 w h + 3(1-w) w^2 m + w^3 = u for w. */
    double solveSubdivisionParameter (double h, double m, double u) noexcept
    {
        // Newton's method from w = u, which is already the answer when h = 1/3 and m = 2/3,
        // because time then runs evenly with w.
        double w = u;
        for (int step = 0; step < 12; ++step)
        {
            const double r = 1.0 - w;
            const double residual = 3.0 * r * r * w * h + 3.0 * r * w * w * m + w * w * w - u;
            if (std::abs (residual) < 1e-7)
                break;
            const double derivative = 3.0 * r * r * h + 6.0 * r * w * (m - h) + 3.0 * w * w * (1.0 - m);
            // On a flat slope the next step would divide by almost zero, so the current w is kept.
            if (std::abs (derivative) < 1e-9)
                break;
            w = clamp01 (w - residual / derivative);
        }
        return w;
    }

    template <typename Point>
    int insertPoint (std::vector<Point>& points, double t)
    {
        // Searched before the range test, so the end points can be found too: in a list over 0..1,
        // t = 0 returns index 0 instead of -1.
        for (size_t i = 0; i < points.size(); ++i)
            if (std::abs (points[i].time - t) <= 1e-6)
                return (int) i;
        // The negated comparisons also refuse a t that is not a number.
        if (points.size() < 2 || ! (t > points.front().time) || ! (t < points.back().time))
            return -1;

        size_t j = 0;
        for (; j + 1 < points.size(); ++j)
            if (points[j].time <= t && t <= points[j + 1].time)
                break;
        if (j + 1 >= points.size())
            return -1;

        auto& left = points[j];
        auto& right = points[j + 1];
        const double len = right.time - left.time;
        Point inserted {};
        inserted.time = t;

        const bool curved = left.handleOutX != 0.0 || left.handleOutY != 0.0
                            || right.handleInX != 0.0 || right.handleInY != 0.0;
        if (len < 0.0001)
        {
            curveValueOf (inserted) = curveValueOf (left);
        }
        else if (curved)
        {
            const double u = (t - left.time) / len;
            const double h = clamp01 (left.handleOutX / len);
            // The incoming handle is an offset back from the right point, hence the + 1. For a
            // segment from 0.2 to 0.6 with handles 0.1 and -0.1, h is 0.25 and m is 0.75.
            const double m = clamp01 (right.handleInX / len + 1.0);
            const double w = solveSubdivisionParameter (h, m, u);

            const Vec p0 { left.time, curveValueOf (left) };
            const Vec p1 { left.time + h * len, curveValueOf (left) + left.handleOutY };
            const Vec p2 { left.time + m * len, curveValueOf (right) + right.handleInY };
            const Vec p3 { right.time, curveValueOf (right) };
            // a and d become the handles of the left half, e and c those of the right. With values
            // 0 to 1, level handles and w = 0.5, the new point gets 0.5 and handle heights of
            // -0.25 and 0.25.
            const Vec a = lerp (p0, p1, w), b = lerp (p1, p2, w), c = lerp (p2, p3, w);
            const Vec d = lerp (a, b, w), e = lerp (b, c, w);
            const Vec onCurve = lerp (d, e, w);

            left.handleOutX = a.x - p0.x;
            left.handleOutY = a.y - p0.y;
            right.handleInX = c.x - p3.x;
            right.handleInY = c.y - p3.y;
            curveValueOf (inserted) = onCurve.y;
            inserted.handleInX = d.x - onCurve.x;
            inserted.handleInY = d.y - onCurve.y;
            inserted.handleOutX = e.x - onCurve.x;
            inserted.handleOutY = e.y - onCurve.y;
        }
        else
        {
            curveValueOf (inserted) = curveValueOf (left) + (curveValueOf (right) - curveValueOf (left)) * (t - left.time) / len;
        }

        // Inserting may move the list's storage, so left and right must not be used after this.
        points.insert (points.begin() + (std::ptrdiff_t) j + 1, inserted);
        return (int) j + 1;
    }
} // namespace

int insertCurvePoint (std::vector<PitchPoint>& points, double t) { return insertPoint (points, t); }
int insertCurvePoint (std::vector<AutomationPoint>& points, double t) { return insertPoint (points, t); }

std::vector<PitchPoint> cutCurveRange (const std::vector<PitchPoint>& points, double a, double b)
{
    if (points.size() < 2 || b - a < 1e-9)
        return points;

    auto withCuts = points;
    // A cut outside the curve inserts nothing; the range then holds just the points that exist.
    insertCurvePoint (withCuts, a);
    insertCurvePoint (withCuts, b);

    std::vector<PitchPoint> taken;
    const double span = b - a;
    for (const auto& p : withCuts)
    {
        if (p.time >= a - 1e-9 && p.time <= b + 1e-9)
        {
            auto q = p;
            // Cutting 0.25..0.75 moves a point at 0.3 to 0.1 and doubles handle widths; heights
            // keep their scale.
            q.time = clamp01 ((p.time - a) / span);
            q.handleInX /= span;
            q.handleOutX /= span;
            taken.push_back (q);
        }
    }
    if (taken.size() <= 1)
        return withCuts;
    taken.front().handleInX = taken.front().handleInY = 0.0;
    taken.back().handleOutX = taken.back().handleOutY = 0.0;
    return taken;
}

std::vector<PitchPoint> rotateCycleCurve (const std::vector<PitchPoint>& points, double x)
{
    if (points.size() < 2 || x < 1e-4 || x > 0.9999 || points.front().time > 1e-6 || points.back().time < 0.999999)
        return points;

    auto cut = points;
    if (insertCurvePoint (cut, x) < 0)
        return points;

    std::vector<PitchPoint> after, before;
    for (const auto& p : cut)
    {
        // The point at x goes into both lists, as the new start and the new end. With x = 0.25,
        // points 0, 0.25 and 1 become 0 and 0.75 here, then 0.75 and 1 below.
        if (p.time >= x - 1e-9)
        {
            auto q = p;
            q.time = p.time - x;
            after.push_back (q);
        }
    }
    for (const auto& p : cut)
    {
        if (p.time <= x + 1e-9)
        {
            auto q = p;
            q.time = p.time + 1.0 - x;
            before.push_back (q);
        }
    }

    if (std::abs (curveValueOf (after.back()) - curveValueOf (before.front())) < 1e-6)
    {
        // The old end and start of the cycle meet: one point joins them.
        before.front().handleInX = after.back().handleInX;
        before.front().handleInY = after.back().handleInY;
        // The two handles now come from opposite ends of the cycle and need not line up.
        before.front().broken = true;
        after.pop_back();
    }
    else
    {
        const double previous = after.size() > 1 ? after[after.size() - 2].time : 0.0;
        // The values jump here, so both points stay and the old end moves slightly earlier, say
        // from 0.75 to 0.7499, but remains after the point before it.
        after.back().time = std::max (after.back().time - 1e-4, previous + 1e-6);
    }

    std::vector<PitchPoint> result = std::move (after);
    result.insert (result.end(), before.begin(), before.end());
    // The inserted cut may be an existing point up to 1e-6 from x, so the ends are set exactly.
    result.front().time = 0.0;
    result.back().time = 1.0;
    return result;
}

} // namespace glimmerkey::model
