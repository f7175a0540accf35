#include "voice/takes/SegmentFitting.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
constexpr int sampleCount = 49;

struct Errors
{
    double rms = 0.0, max = 0.0;
};

Errors segmentErrors (double t0, double y0, double t1, double y1, double outX, double outY, double inX, double inY,
                      const std::array<double, sampleCount>& times, const std::array<double, sampleCount>& samples)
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

    Errors e;
    double sumSquares = 0.0;
    for (int j = 0; j < sampleCount; ++j)
    {
        const double d = std::abs (model::evaluatePitchCurve (segment, 2, times[(size_t) j]) - samples[(size_t) j]);
        sumSquares += d * d;
        e.max = std::max (e.max, d);
    }
    e.rms = std::sqrt (sumSquares / sampleCount);
    return e;
}
} // namespace

SegmentFitResult fitSampledSegment (double t0, double y0, double t1, double y1,
                                    const std::function<double (double)>& curve, const SegmentTolerances& tol)
{
    std::array<double, sampleCount> times {}, samples {};
    const double span = t1 - t0;
    double lo = 0.0, hi = 0.0;
    for (int j = 0; j < sampleCount; ++j)
    {
        times[(size_t) j] = j == sampleCount - 1 ? t1 : t0 + span * (double) j / (sampleCount - 1);
        samples[(size_t) j] = curve (times[(size_t) j]);
        lo = j == 0 ? samples[0] : std::min (lo, samples[(size_t) j]);
        hi = j == 0 ? samples[0] : std::max (hi, samples[(size_t) j]);
    }

    SegmentFitResult result;
    const double change = std::abs (y1 - y0);
    if (change < tol.straightThreshold)
    {
        const auto e = segmentErrors (t0, y0, t1, y1, 0, 0, 0, 0, times, samples);
        if (e.rms <= tol.rmsTolerance && e.max <= tol.maxTolerance)
        {
            result.passed = true;
            return result;
        }
    }

    double s11 = 0, s12 = 0, s22 = 0, r1 = 0, r2 = 0;
    for (int j = 0; j < sampleCount; ++j)
    {
        const double u = (double) j / (sampleCount - 1), w = 1.0 - u;
        const double b1 = 3.0 * u * w * w, b2 = 3.0 * u * u * w;
        const double rest = samples[(size_t) j] - w * w * w * y0 - u * u * u * y1;
        s11 += b1 * b1;
        s12 += b1 * b2;
        s22 += b2 * b2;
        r1 += b1 * rest;
        r2 += b2 * rest;
    }
    const double det = s11 * s22 - s12 * s12;
    if (std::abs (det) <= 1e-12)
        return result;

    const double c1 = std::clamp ((r1 * s22 - r2 * s12) / det, lo, hi);
    const double c2 = std::clamp ((s11 * r2 - s12 * r1) / det, lo, hi);
    const double outX = span / 3.0, outY = c1 - y0, inX = -span / 3.0, inY = c2 - y1;

    const double tolerance = std::max (change * tol.relativeTolerance, tol.rmsTolerance);
    const auto e = segmentErrors (t0, y0, t1, y1, outX, outY, inX, inY, times, samples);
    if (e.rms <= tolerance && e.max <= std::max (1.35 * tolerance, tol.maxTolerance))
    {
        result = { true, true, outX, outY, inX, inY };
    }
    return result;
}
} // namespace glimmerkey::voice
