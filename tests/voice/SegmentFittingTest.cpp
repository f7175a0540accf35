#include "TakeFixtures.h"

#include "voice/takes/SegmentFitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::PitchSpanSampler;
using voice::SegmentSamples;

namespace
{
std::uint64_t bitsOf (double v)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &v, sizeof bits);
    return bits;
}
} // namespace

// The polish samples curves through its own evaluation: a value that differs from the general
// evaluator's in the last bit would change polished takes.
TEST (PitchSpanSampler, GivesTheEvaluatorsValuesBitForBit)
{
    auto withOriginalEnd = sampled (9, [] (double t) { return std::sin (5.0 * t); });
    withOriginalEnd.push_back (pp (1.2, 3.0));
    withOriginalEnd.back().original = true;

    struct Case
    {
        const char* name;
        std::vector<PitchPoint> points;
    };
    const Case cases[] = {
        { "straight segments", sampled (97, [] (double t) { return 0.9 * t + 0.4 * std::sin (37.7 * t); }) },
        { "handles", { pp (0, 0), pp (0.3, 1.0, -0.1, 0.2, 0.05, -0.3), pp (0.31, 1.5), pp (0.7, -1.0, -0.2, 0.5, 0.1, 0.1), pp (1, 0) } },
        { "a point repeated and a segment under 0.0001", { pp (0.1, 0.5), pp (0.4, 1.0), pp (0.4, 2.0), pp (0.40005, -1.0), pp (0.9, 0.25) } },
        { "a trailing original point", withOriginalEnd },
        { "times out of order", { pp (0, 0), pp (0.6, 1.0), pp (0.3, -1.0), pp (1, 0) } },
        { "a curve in on its first point's handle", { pp (0.2, 1.0, -0.1, 0.5), pp (0.8, 0.0) } },
        { "one point", { pp (0.5, 2.0) } },
    };
    const double spans[][2] = { { -0.2, 0.15 }, { 0.0, 1.0 }, { 0.3, 0.41 }, { 0.399999, 0.4001 }, { 0.85, 1.3 }, { 0.5, 0.5 + 1e-9 } };
    for (const auto& c : cases)
    {
        const PitchSpanSampler sampler (c.points);
        for (const auto& span : spans)
            for (const std::size_t hint : { (std::size_t) 0, (std::size_t) 2, c.points.size() })
            {
                const auto times = voice::segmentSampleTimes (span[0], span[1]);
                SegmentSamples values {};
                sampler.sample (times, hint, values);
                for (std::size_t j = 0; j < times.size(); ++j)
                    ASSERT_EQ (bitsOf (values[j]), bitsOf (model::evaluatePitchCurve (c.points, times[j])))
                        << c.name << ", span " << span[0] << ".." << span[1] << ", hint " << hint << ", sample " << j;
            }
    }
}

// Whether a fit passes is decided on the errors of the fitted segment as the curve evaluator plays
// it: a segment that passes stays within the limits there, and the result does not depend on
// whether the curve came as a function or as samples.
TEST (SegmentFit, PassingSegmentsStayWithinTheirLimitsAsPlayed)
{
    const voice::SegmentTolerances tolerances;
    int passed = 0, failed = 0;
    for (const double bump : { 0.0, 0.1, 0.2, 0.3, 0.35, 0.4, 0.5, 0.8, 1.2 })
        for (const double rise : { 0.1, 0.29, 0.31, 2.0, 5.0 })
        {
            const auto curve = [bump, rise] (double t) { return rise * t + bump * std::sin (6.2831853 * 1.5 * t); };
            const double t0 = 0.2, t1 = 0.6, y0 = curve (t0), y1 = curve (t1);
            const auto fit = voice::fitSampledSegment (t0, y0, t1, y1, curve, tolerances);

            const auto times = voice::segmentSampleTimes (t0, t1);
            SegmentSamples samples {};
            for (std::size_t j = 0; j < times.size(); ++j)
                samples[j] = curve (times[j]);
            const auto fromSamples = voice::fitSegmentToSamples (t0, y0, t1, y1, times, samples, tolerances);
            EXPECT_EQ (fit.passed, fromSamples.passed);
            EXPECT_EQ (bitsOf (fit.outY), bitsOf (fromSamples.outY));
            EXPECT_EQ (bitsOf (fit.inY), bitsOf (fromSamples.inY));
            if (! fit.passed)
            {
                ++failed;
                continue;
            }
            ++passed;
            const std::vector<PitchPoint> segment { pp (t0, y0, 0, 0, fit.outX, fit.outY), pp (t1, y1, fit.inX, fit.inY) };
            const double change = std::abs (y1 - y0);
            const double rmsLimit = fit.curved ? std::max (change * tolerances.relativeTolerance, tolerances.rmsTolerance)
                                               : tolerances.rmsTolerance;
            const double maxLimit = fit.curved ? std::max (1.35 * rmsLimit, tolerances.maxTolerance) : tolerances.maxTolerance;
            double sumSquares = 0.0, largest = 0.0;
            for (std::size_t j = 0; j < times.size(); ++j)
            {
                const double e = std::abs (model::evaluatePitchCurve (segment, times[j]) - samples[j]);
                sumSquares += e * e;
                largest = std::max (largest, e);
            }
            EXPECT_LE (std::sqrt (sumSquares / (double) times.size()), rmsLimit) << "bump " << bump << ", rise " << rise;
            EXPECT_LE (largest, maxLimit) << "bump " << bump << ", rise " << rise;
        }
    // The table reaches both sides of the limits.
    EXPECT_GT (passed, 5);
    EXPECT_GT (failed, 5);
}

// A straight segment is kept exactly when the line, as the evaluator plays it, stays within both
// limits of the samples: the RMS and the largest error. The table puts errors on either side of
// each limit, where an error is large but rare, small but everywhere, or not a number.
TEST (SegmentFit, StraightSegmentsAreKeptExactlyWhenWithinBothLimitsAsPlayed)
{
    const voice::SegmentTolerances tolerances; // RMS 0.2, largest 0.28
    struct Case
    {
        const char* name;
        double everywhere; ///< offset of every sample from the line
        double spike;      ///< and of the middle one on top
        bool notANumber;   ///< the middle sample is not a number
    };
    const Case cases[] = {
        { "on the line", 0.0, 0.0, false },
        { "a spike under the largest error", 0.05, 0.2, false },
        { "a spike over the largest error", 0.05, 0.24, false },
        { "under the RMS everywhere", 0.19, 0.0, false },
        { "just under the RMS everywhere", 0.1999, 0.0, false },
        { "just over the RMS everywhere", 0.2001, 0.0, false },
        { "over the RMS but under the largest everywhere", 0.25, 0.0, false },
        { "a sample that is not a number", 0.1, 0.0, true },
    };
    int kept = 0, dropped = 0;
    for (const auto& c : cases)
    {
        const double t0 = 0.25, t1 = 0.75, y0 = 0.5, y1 = 0.6;
        const std::vector<PitchPoint> line { pp (t0, y0), pp (t1, y1) };
        const auto times = voice::segmentSampleTimes (t0, t1);
        SegmentSamples samples {};
        for (std::size_t j = 0; j < times.size(); ++j)
            samples[j] = model::evaluatePitchCurve (line, times[j]) + c.everywhere;
        samples[times.size() / 2] += c.spike;
        if (c.notANumber)
            samples[times.size() / 2] = std::nan ("");

        double sumSquares = 0.0, largest = 0.0;
        bool numbers = true;
        for (std::size_t j = 0; j < times.size(); ++j)
        {
            const double e = std::abs (model::evaluatePitchCurve (line, times[j]) - samples[j]);
            numbers = numbers && ! std::isnan (e);
            sumSquares += e * e;
            largest = std::max (largest, e);
        }
        const bool within = numbers && std::sqrt (sumSquares / (double) times.size()) <= tolerances.rmsTolerance
                            && largest <= tolerances.maxTolerance;

        const auto fit = voice::fitSegmentToSamples (t0, y0, t1, y1, times, samples, tolerances);
        EXPECT_EQ (fit.passed && ! fit.curved, within) << c.name;
        (within ? kept : dropped)++;
    }
    EXPECT_GT (kept, 2);
    EXPECT_GT (dropped, 2);
}
