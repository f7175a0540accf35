#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace glimmerkey::model
{
namespace
{
    /** What both straightness checks start with: an answer already (not straight where a rendered
        pitch LFO covers part of a..b, since the note plays its wobble there; straight without
        points), or none, with the curve's values at a and b in va and vb. */
    std::optional<bool> straightCheckStart (const std::vector<PitchPoint>& points, const std::vector<PitchLfo>& pitchLfos,
                                            double a, double b, double& va, double& vb) noexcept
    {
        va = vb = 0.0;
        for (const auto& lfo : pitchLfos)
            if (! lfo.generatedPoints.empty() && b > lfo.startTime && a < lfo.endTime)
                return false;
        if (points.empty())
            return true;
        va = evaluatePitchCurve (points, a);
        vb = evaluatePitchCurve (points, b);
        return std::nullopt;
    }

    double valueOf (const PitchPoint& p) noexcept { return p.pitch; }
    double valueOf (const AutomationPoint& p) noexcept { return p.value; }

    template <typename Point>
    double segmentValue (const Point& p, const Point& n, double x) noexcept
    {
        return evaluateCurveSegment (p.time, valueOf (p), p.handleOutX, p.handleOutY,
                                     n.time, valueOf (n), n.handleInX, n.handleInY, x);
    }

    /** Index of the first point whose time is greater than x (binary search). */
    template <typename Point>
    size_t firstPointAfter (const Point* points, size_t count, double x) noexcept
    {
        size_t lo = 0, hi = count;
        while (lo < hi)
        {
            const size_t mid = lo + (hi - lo) / 2;
            if (points[mid].time > x)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    template <typename Point>
    double envelopeValue (const std::vector<Point>& points, double x) noexcept
    {
        if (points.empty())
            return 0.0;
        if (x <= points.front().time)
            return valueOf (points.front());
        if (x >= points.back().time)
            return valueOf (points.back());
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (points[i].time <= x && x <= points[i + 1].time)
                return segmentValue (points[i], points[i + 1], x);
        return 0.0;
    }

    template <typename Point>
    double linearValue (const std::vector<Point>& points, double x) noexcept
    {
        if (points.empty())
            return 0.0;
        if (x <= points.front().time)
            return valueOf (points.front());
        if (x >= points.back().time)
            return valueOf (points.back());
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            const auto& a = points[i];
            const auto& b = points[i + 1];
            if (a.time <= x && x <= b.time)
            {
                const double d = b.time - a.time;
                if (d < 0.0001)
                    return valueOf (a);
                return valueOf (a) + (valueOf (b) - valueOf (a)) * (x - a.time) / d;
            }
        }
        return valueOf (points.back());
    }
/** Whether a point inside a stretch from (a, va) to (a + span, vb) keeps it straight: no handles,
    and on the line within `tolerance`. */
bool keepsStretchStraight (const PitchPoint& p, double a, double span, double va, double vb, double tolerance) noexcept
{
    if (p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0)
        return false;
    const double expected = va + (vb - va) * (p.time - a) / span;
    return std::abs (p.pitch - expected) <= tolerance;
}
} // namespace

double evaluateCurveSegment (double t0, double y0, double outX, double outY,
                             double t1, double y1, double inX, double inY, double x) noexcept
{
    return CurveSegment (t0, y0, outX, outY, t1, y1, inX, inY).at (x);
}

double evaluatePitchCurve (const PitchPoint* points, size_t count, double x) noexcept
{
    if (count == 0)
        return 0.0;
    while (count > 1 && points[count - 1].original)
        --count;

    const auto& first = points[0];
    if (x <= first.time)
    {
        if (first.time < 0.0001)
            return first.pitch;
        const double u = x / first.time;
        if (first.handleInX == 0.0 && first.handleInY == 0.0)
            return u * first.pitch;
        const double x2 = clampOrLow (1.0 + first.handleInX / first.time, 0.0, 1.0);
        const double s = solveBezierParameter (0.0, x2, u);
        return cubicBezier (s, 0.0, 0.0, first.pitch + first.handleInY, first.pitch);
    }
    if (x >= points[count - 1].time)
        return points[count - 1].pitch;

    const size_t next = firstPointAfter (points, count, x);
    if (next == 0 || next >= count)
        return 0.0;
    return segmentValue (points[next - 1], points[next], x);
}

PitchCurveWalker::PitchCurveWalker (const PitchPoint* p, size_t n) noexcept : points (p), count (n)
{
    while (count > 1 && points[count - 1].original)
        --count;
    // A curve whose times do not rise (a broken one) is left to the search, which answers for it.
    for (size_t i = 1; i < count && sorted; ++i)
        sorted = points[i - 1].time <= points[i].time;
}

PitchCurveWalker::PitchCurveWalker (const std::vector<PitchPoint>& p, const PitchCurveShape& shape) noexcept
    : points (p.data()), count (p.size()), sorted (shape.sorted)
{
    while (count > 1 && points[count - 1].original)
        --count;
}

double PitchCurveWalker::step (double x) noexcept
{
    // Times before the first point or past the last have their own rules; between them the
    // walk keeps `next` at the first point later than the time, as the search would find it.
    if (! sorted || count < 2 || ! (x > points[0].time && x < points[count - 1].time))
        return evaluatePitchCurve (points, count, x);
    // The first time is searched for; a later one no earlier is walked to from the last, which
    // stops where the search would.
    if (x < lastX || ! walking)
        next = std::max<size_t> (1, firstPointAfter (points, count, x)); // where the walk would stop
    walking = true;
    lastX = x;
    while (next < count && ! (points[next].time > x))
        ++next;
    if (next != segmentEnd)
    {
        const auto& a = points[next - 1];
        const auto& b = points[next];
        segment = CurveSegment (a.time, a.pitch, a.handleOutX, a.handleOutY, b.time, b.pitch, b.handleInX, b.handleInY);
        segmentEnd = next;
    }
    return segment.at (x);
}

double evaluatePitchCurve (const std::vector<PitchPoint>& points, double x) noexcept
{
    return evaluatePitchCurve (points.data(), points.size(), x);
}

double evaluateExpressionCurve (const std::vector<AutomationPoint>& points, double x) noexcept
{
    if (points.empty())
        return 0.5;
    double result;
    if (x <= points.front().time)
        result = points.front().value;
    else if (x >= points.back().time)
        result = points.back().value;
    else
    {
        const size_t next = firstPointAfter (points.data(), points.size(), x);
        result = (next == 0 || next >= points.size()) ? 0.5 : segmentValue (points[next - 1], points[next], x);
    }
    return clampOrLow (result, 0.0, 1.0);
}

size_t firstPointAfter (const std::vector<AutomationPoint>& points, double x) noexcept
{
    return firstPointAfter (points.data(), points.size(), x);
}

double evaluateLfoEnvelope (const std::vector<PitchPoint>& points, double x) noexcept { return envelopeValue (points, x); }
double evaluateLfoEnvelope (const std::vector<AutomationPoint>& points, double x) noexcept { return envelopeValue (points, x); }
double linearCurveValue (const std::vector<AutomationPoint>& points, double x) noexcept { return linearValue (points, x); }
double linearCurveValue (const std::vector<PitchPoint>& points, double x) noexcept { return linearValue (points, x); }

std::function<double (double)> expressionBaseLine (const std::vector<AutomationPoint>& points)
{
    return [copy = points] (double x) { return evaluateExpressionCurve (copy, x) * 12.0 - 6.0; };
}

bool isPitchCurveLinear (const std::vector<PitchPoint>& points, const std::vector<PitchLfo>& pitchLfos,
                         double a, double b, double tolerance) noexcept
{
    double va = 0.0, vb = 0.0;
    return isPitchCurveLinear (points, pitchLfos, a, b, tolerance, va, vb);
}

bool isPitchCurveLinear (const std::vector<PitchPoint>& points, const std::vector<PitchLfo>& pitchLfos,
                         double a, double b, double tolerance, double& va, double& vb) noexcept
{
    if (const auto early = straightCheckStart (points, pitchLfos, a, b, va, vb))
        return *early;
    const double span = b > a + 1e-12 ? b - a : 1e-12;
    for (const auto& p : points)
    {
        if (p.time <= a + 1e-9)
        {
            if (p.handleOutY != 0.0)
                return false;
        }
        else if (p.time >= b - 1e-9)
        {
            if (p.handleInY != 0.0)
                return false;
        }
        else if (! keepsStretchStraight (p, a, span, va, vb, tolerance))
        {
            return false;
        }
    }
    return true;
}

PitchCurveShape::PitchCurveShape (const std::vector<PitchPoint>& points) noexcept
    : firstBentOut (points.size())
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (i > 0 && ! (points[i - 1].time <= points[i].time))
            sorted = false;
        if (points[i].handleOutY != 0.0 && firstBentOut == points.size())
            firstBentOut = i;
        if (points[i].handleInY != 0.0)
            endOfBentIn = i + 1;
    }
}

bool isPitchCurveLinear (const std::vector<PitchPoint>& points, const PitchCurveShape& shape,
                         const std::vector<PitchLfo>& pitchLfos, double a, double b, double tolerance,
                         double& va, double& vb) noexcept
{
    if (! shape.sorted)
        return isPitchCurveLinear (points, pitchLfos, a, b, tolerance, va, vb);
    if (const auto early = straightCheckStart (points, pitchLfos, a, b, va, vb))
        return *early;
    // Rising times split the points as the full check does: those at or before a, then those
    // between, then those at or after b.
    const auto first = points.begin();
    const auto between = std::partition_point (first, points.end(), [a] (const PitchPoint& p) { return p.time <= a + 1e-9; });
    const auto after = std::partition_point (between, points.end(), [b] (const PitchPoint& p) { return ! (p.time >= b - 1e-9); });
    if (shape.firstBentOut < (size_t) (between - first) || shape.endOfBentIn > (size_t) (after - first))
        return false;
    const double span = b > a + 1e-12 ? b - a : 1e-12;
    for (auto p = between; p != after; ++p)
    {
        if (p->handleInX != 0.0 || p->handleInY != 0.0 || p->handleOutX != 0.0 || p->handleOutY != 0.0)
            return false;
        const double expected = va + (vb - va) * (p->time - a) / span;
        if (! (std::abs (p->pitch - expected) <= tolerance))
            return false;
    }
    return true;
}

LinearStretches::LinearStretches (const std::vector<PitchPoint>& p, const PitchCurveShape& s) noexcept
    : points (p), shape (s), walk (p, s), lastA (-std::numeric_limits<double>::infinity()), lastB (lastA)
{
}

bool LinearStretches::isLinear (const std::vector<PitchLfo>& pitchLfos, double a, double b, double tolerance, double& va,
                                double& vb) noexcept
{
    if (! shape.sorted)
        return isPitchCurveLinear (points, pitchLfos, a, b, tolerance, va, vb);
    // straightCheckStart, with the values walked to.
    va = vb = 0.0;
    for (const auto& lfo : pitchLfos)
        if (! lfo.generatedPoints.empty() && b > lfo.startTime && a < lfo.endTime)
            return false;
    if (points.empty())
        return true;
    va = walk.at (a);
    vb = walk.at (b);
    // The points split as the shape's check splits them: at or before a, between, at or after b.
    const size_t count = points.size();
    const auto notPastA = [a] (const PitchPoint& p) { return p.time <= a + 1e-9; };
    const auto beforeB = [b] (const PitchPoint& p) { return ! (p.time >= b - 1e-9); };
    if (a >= lastA && b >= lastB)
    {
        // Both splits only move on.
        while (between < count && notPastA (points[between]))
            ++between;
        after = std::max (after, between);
        while (after < count && beforeB (points[after]))
            ++after;
    }
    else
    {
        between = (size_t) (std::partition_point (points.begin(), points.end(), notPastA) - points.begin());
        after = (size_t) (std::partition_point (points.begin() + (std::ptrdiff_t) between, points.end(), beforeB) - points.begin());
    }
    lastA = a;
    lastB = b;
    if (shape.firstBentOut < between || shape.endOfBentIn > after)
        return false;
    const double span = b > a + 1e-12 ? b - a : 1e-12;
    for (size_t i = between; i < after; ++i)
        if (! keepsStretchStraight (points[i], a, span, va, vb, tolerance))
            return false;
    return true;
}

std::vector<AutomationPoint> extractSubCurve (const std::vector<AutomationPoint>& points, double a, double b)
{
    std::vector<AutomationPoint> result;
    extractSubCurve (points, a, b, result);
    return result;
}

void extractSubCurve (const std::vector<AutomationPoint>& points, double a, double b, std::vector<AutomationPoint>& result)
{
    if (points.empty() || ! (b - a >= 0.0001))
    {
        result.clear();
        return;
    }

    const double after = a + 0.001, before = b - 0.001, span = b - a;
    const auto inside = [after, before] (const AutomationPoint& p) { return p.time > after && p.time < before; };
    // A chop cuts every one of its parts' curves here. A refilled part has the room already; a
    // new one gets what its cut needs, which for the usual two-point curve is half the most.
    size_t room = points.size() + 2;
    if (result.capacity() < room)
    {
        room = 2 + (size_t) std::count_if (points.begin(), points.end(), inside);
        if (result.capacity() < room)
        {
            result.clear(); // nothing it holds need move to the new storage
            result.reserve (room);
        }
    }
    // The points it holds (a refilled part's, from an earlier cut) are written over whole: only
    // storage they do not reach yet is zeroed first.
    if (result.size() < room)
        result.resize (room);
    // Written in place, field by field: a point built aside and copied in makes the copy wait
    // for the stores before it, and the records a chop refills are rarely in the cache.
    auto* out = result.data();
    const auto write = [out] (size_t k, double time, double value) noexcept {
        auto& point = out[k];
        point.time = time;
        point.value = value;
        point.handleInX = point.handleInY = point.handleOutX = point.handleOutY = 0.0;
        point.broken = false;
    };
    write (0, 0.0, linearCurveValue (points, a));
    size_t count = 1;
    for (const auto& p : points)
        if (inside (p))
            write (count++, clampOrLow ((p.time - a) / span, 0.0, 1.0), p.value);
    write (count, 1.0, linearCurveValue (points, b));
    result.resize (count + 1);
}

int lfoDensitySampleCount (const std::vector<PitchPoint>& envelope) noexcept
{
    if (envelope.empty())
        return 256;
    if (envelope.size() == 2
        && std::abs (envelope[0].pitch - envelope[1].pitch) < 0.01
        && std::abs (envelope[0].pitch - 1.0) < 0.01)
        return 256;
    return 2048;
}

LfoSpeedIntegral lfoSpeedIntegral (double cycles, int syncMode, const std::vector<PitchPoint>& envelope) noexcept
{
    LfoSpeedIntegral result;
    if (envelope.empty())
    {
        result.meanSpeed = 1.0;
    }
    else
    {
        const int n = lfoDensitySampleCount (envelope);
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += clampOrLow (evaluateLfoEnvelope (envelope, (j + 0.5) / n), 0.01, 4.0);
        result.meanSpeed = sum / n;
    }
    if (result.meanSpeed < 0.001)
        return result;

    const int mode = std::clamp (syncMode, 0, 2);
    if (mode == 2)
    {
        result.baseCycles = cycles / result.meanSpeed;
        result.effectiveCycles = result.baseCycles * result.meanSpeed;
    }
    else
    {
        result.baseCycles = cycles;
        result.effectiveCycles = cycles * result.meanSpeed;
        if (mode == 1)
        {
            double offset = std::ceil (result.effectiveCycles - 1e-6) - result.effectiveCycles;
            if (offset < 1e-6 || offset > 0.999999)
                offset = 0.0;
            result.phaseOffset = offset;
        }
    }
    return result;
}

} // namespace glimmerkey::model
