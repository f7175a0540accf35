#include "voice/takes/SegmentFitting.h"

#include "model/BezierMath.h"
#include "model/CurveEvaluation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

// The evaluations below do model/CurveEvaluation's segment arithmetic operation for operation (its
// bezier steps come from model/BezierMath), so a fit sees exactly the values the general evaluator
// gives: a polished take must not depend on which path sampled it. They are inline here because a
// take polish evaluates a curve thousands of times per note and the calls through the general
// evaluator cost more than the arithmetic.
namespace glimmerkey::voice
{
namespace
{
constexpr double lastSample = segmentSampleCount - 1;

/** The least-squares weights of the two inner control values at each sample, and their sums: the
    same for every span. */
struct BezierWeights
{
    SegmentSamples b1 {}, b2 {}, w3 {}, u3 {};
    double s11 = 0, s12 = 0, s22 = 0;

    BezierWeights() noexcept
    {
        for (int j = 0; j < segmentSampleCount; ++j)
        {
            const double u = (double) j / lastSample, w = 1.0 - u;
            const auto i = (std::size_t) j;
            b1[i] = 3.0 * u * w * w;
            b2[i] = 3.0 * u * u * w;
            w3[i] = w * w * w;
            u3[i] = u * u * u;
            s11 += b1[i] * b1[i];
            s12 += b1[i] * b2[i];
            s22 += b2[i] * b2[i];
        }
    }
};

const BezierWeights& bezierWeights() noexcept
{
    static const BezierWeights weights;
    return weights;
}

/** Whether one segment from (t0, y0) to (t1, y1) with the given facing handles stays within both
    limits of the samples (RMS and largest error). `u` holds each sample's place in the span,
    (time - t0) / (t1 - t0); `inside` tells that the span is at least 0.0001 long and every sample
    but the two ends lies strictly inside it. */
bool segmentWithin (double t0, double y0, double t1, double y1, double outX, double outY, double inX, double inY,
                    const SegmentSamples& times, const SegmentSamples& u, bool inside, const SegmentSamples& samples,
                    double rmsLimit, double maxLimit) noexcept
{
    model::PitchPoint segment[2];
    segment[0].time = t0;
    segment[0].pitch = y0;
    segment[0].handleOutX = outX;
    segment[0].handleOutY = outY;
    segment[1].time = t1;
    segment[1].pitch = y1;
    segment[1].handleInX = inX;
    segment[1].handleInY = inY;

    constexpr std::size_t last = (std::size_t) segmentSampleCount - 1;
    const double d = t1 - t0;

    SegmentSamples values;
    if (! inside)
    {
        for (std::size_t j = 0; j <= last; ++j)
            values[j] = model::evaluatePitchCurve (segment, 2, times[j]);
    }
    else
    {
        // The inner samples lie inside the segment, where the evaluator comes down to this; its
        // ends have their own rules.
        values[0] = model::evaluatePitchCurve (segment, 2, times[0]);
        values[last] = model::evaluatePitchCurve (segment, 2, times[last]);
        if (outX == 0.0 && outY == 0.0 && inX == 0.0 && inY == 0.0)
        {
            const double rise = y1 - y0;
            for (std::size_t j = 1; j < last; ++j)
                values[j] = y0 + rise * u[j];
        }
        else
        {
            const double x1 = model::clampOrLow (outX / d, 0.0, 1.0), x2 = model::clampOrLow (1.0 + inX / d, 0.0, 1.0);
            const double c1 = y0 + outY, c2 = y1 + inY;
            if (std::abs (x1 - 1.0 / 3.0) <= 1e-9 && std::abs (x2 - 2.0 / 3.0) <= 1e-9)
            {
                // Control times at a third and two thirds, as the fit places them, make the time
                // mapping the identity: it departs from the place by at most 3e-9 u (1 - u) plus
                // its rounding, far inside the Newton step's 0.0001, so the first guess stands
                // for every place in 0..1, and the inner places lie there.
                for (std::size_t j = 1; j < last; ++j)
                    values[j] = model::cubicBezier (u[j], y0, c1, c2, y1);
            }
            else
            {
                // The time mapping's first Newton guess is the place itself; it usually stands.
                SegmentSamples s, residual;
                for (std::size_t j = 1; j < last; ++j)
                {
                    s[j] = u[j];
                    residual[j] = model::cubicBezier (u[j], 0.0, x1, x2, 1.0) - u[j];
                }
                for (std::size_t j = 1; j < last; ++j)
                    if (! (std::abs (residual[j]) < 0.0001))
                        s[j] = model::solveBezierParameter (x1, x2, u[j]);
                for (std::size_t j = 1; j < last; ++j)
                    values[j] = model::cubicBezier (s[j], y0, c1, c2, y1);
            }
        }
    }

    // An error above the largest allowed, or one that is not a number (which would make the RMS
    // below fail), rejects the segment: most segments that fail stop here, whatever the order.
    // The RMS sums in sample order.
    SegmentSamples errors;
    double largest = 0.0;
    for (std::size_t j = 0; j <= last; ++j)
    {
        errors[j] = std::abs (values[j] - samples[j]);
        if (! (errors[j] <= maxLimit))
            return false;
        largest = errors[j] > largest ? errors[j] : largest;
    }
    // The RMS is no larger than the largest error, give or take a few parts in 1e14 of rounding
    // (and 1e-161 where the squares run below the normal range): a largest error this far under
    // the limit passes without summing the squares.
    if (rmsLimit >= 1e-100 && largest <= rmsLimit * (1.0 - 1e-9))
        return true;
    double sumSquares = 0.0;
    for (std::size_t j = 0; j <= last; ++j)
        sumSquares += errors[j] * errors[j];
    return std::sqrt (sumSquares / segmentSampleCount) <= rmsLimit;
}
} // namespace

SegmentSamples segmentSampleTimes (double t0, double t1) noexcept
{
    SegmentSamples times;
    const double span = t1 - t0;
    for (int j = 0; j < segmentSampleCount - 1; ++j)
        times[(std::size_t) j] = t0 + span * (double) j / lastSample;
    times.back() = t1;
    return times;
}

SegmentFitResult fitSegmentToSamples (double t0, double y0, double t1, double y1, const SegmentSamples& times,
                                      const SegmentSamples& samples, const SegmentTolerances& tol) noexcept
{
    SegmentFitResult result;
    const double span = t1 - t0;
    SegmentSamples u;
    for (std::size_t j = 0; j < (std::size_t) segmentSampleCount; ++j)
        u[j] = (times[j] - t0) / span;
    bool inside = span >= 0.0001;
    for (std::size_t j = 1; j + 1 < (std::size_t) segmentSampleCount; ++j)
        inside = inside && times[j] > t0 && times[j] < t1;

    const double change = std::abs (y1 - y0);
    if (change < tol.straightThreshold
        && segmentWithin (t0, y0, t1, y1, 0, 0, 0, 0, times, u, inside, samples, tol.rmsTolerance, tol.maxTolerance))
    {
        result.passed = true;
        return result;
    }

    const auto& weights = bezierWeights();
    double lo = samples[0], hi = samples[0], r1 = 0, r2 = 0;
    for (std::size_t j = 0; j < (std::size_t) segmentSampleCount; ++j)
    {
        lo = std::min (lo, samples[j]);
        hi = std::max (hi, samples[j]);
        const double rest = samples[j] - weights.w3[j] * y0 - weights.u3[j] * y1;
        r1 += weights.b1[j] * rest;
        r2 += weights.b2[j] * rest;
    }
    const double s11 = weights.s11, s12 = weights.s12, s22 = weights.s22;
    const double det = s11 * s22 - s12 * s12;
    if (std::abs (det) <= 1e-12)
        return result;

    const double c1 = std::clamp ((r1 * s22 - r2 * s12) / det, lo, hi);
    const double c2 = std::clamp ((s11 * r2 - s12 * r1) / det, lo, hi);
    const double outX = span / 3.0, outY = c1 - y0, inX = -span / 3.0, inY = c2 - y1;

    const double tolerance = std::max (change * tol.relativeTolerance, tol.rmsTolerance);
    if (segmentWithin (t0, y0, t1, y1, outX, outY, inX, inY, times, u, inside, samples, tolerance,
                       std::max (1.35 * tolerance, tol.maxTolerance)))
        result = { true, true, outX, outY, inX, inY };
    return result;
}

SegmentFitResult fitSampledSegment (double t0, double y0, double t1, double y1,
                                    const std::function<double (double)>& curve, const SegmentTolerances& tol)
{
    const auto times = segmentSampleTimes (t0, t1);
    SegmentSamples samples {};
    for (std::size_t j = 0; j < (std::size_t) segmentSampleCount; ++j)
        samples[j] = curve (times[j]);
    return fitSegmentToSamples (t0, y0, t1, y1, times, samples, tol);
}

PitchSpanSampler::PitchSpanSampler (const std::vector<model::PitchPoint>& curve) noexcept
    : points (curve.data()), count (curve.size())
{
    while (count > 1 && points[count - 1].original)
        --count;
    // A curve whose times do not rise (a broken one) is left to the general evaluator.
    for (std::size_t i = 1; i < count && sorted; ++i)
        sorted = points[i - 1].time <= points[i].time;
}

void PitchSpanSampler::sample (const SegmentSamples& times, std::size_t firstPoint, SegmentSamples& values) const noexcept
{
    constexpr std::size_t n = (std::size_t) segmentSampleCount;
    bool rising = true;
    for (std::size_t j = 0; j + 1 < n; ++j)
        rising &= times[j] <= times[j + 1];
    if (! sorted || count < 2 || ! rising)
    {
        for (std::size_t j = 0; j < n; ++j)
            values[j] = model::evaluatePitchCurve (points, count, times[j]);
        return;
    }

    // Before the first point and from the last one on, the evaluator's own end rules answer.
    // Between them a sample lies on the segment that ends at the first point later than it, as the
    // evaluator's search finds it; the samples of one segment follow each other.
    std::size_t j = 0;
    for (; j < n && ! (times[j] > points[0].time); ++j)
        values[j] = model::evaluatePitchCurve (points, count, times[j]);
    std::size_t next = firstPoint + 1;
    if (next >= count || ! (points[firstPoint].time <= times[0]))
        next = 1;
    const double end = points[count - 1].time;
    while (j < n && times[j] < end)
    {
        while (! (points[next].time > times[j]))
            ++next;
        const auto& a = points[next - 1];
        const auto& b = points[next];
        const double d = b.time - a.time;
        if (d >= 0.0001 && a.handleOutX == 0.0 && a.handleOutY == 0.0 && b.handleInX == 0.0 && b.handleInY == 0.0)
        {
            const double rise = b.pitch - a.pitch;
            do
            {
                values[j] = a.pitch + rise * ((times[j] - a.time) / d);
                ++j;
            } while (j < n && times[j] < b.time);
        }
        else
        {
            do
            {
                values[j] = model::evaluateCurveSegment (a.time, a.pitch, a.handleOutX, a.handleOutY, b.time, b.pitch,
                                                         b.handleInX, b.handleInY, times[j]);
                ++j;
            } while (j < n && times[j] < b.time);
        }
    }
    for (; j < n; ++j)
        values[j] = model::evaluatePitchCurve (points, count, times[j]);
}
} // namespace glimmerkey::voice
