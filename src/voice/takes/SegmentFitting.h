#pragma once

#include "model/CurveEvaluation.h"

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace glimmerkey::voice
{
/** Tolerances of a one-segment fit over a sampled span. */
struct SegmentTolerances
{
    double straightThreshold = 0.3; ///< spans changing less than this are tried straight first
    double rmsTolerance = 0.2;      ///< RMS allowed for a straight segment; floor of a fitted one
    double maxTolerance = 0.28;     ///< largest error of a straight segment; floor of a fitted one
    double relativeTolerance = 0.06;///< RMS allowed per unit of change across a fitted segment
};

/** A segment that replaces the points between two kept points, with its two facing handles. */
struct SegmentFitResult
{
    bool passed = false;
    bool curved = false; ///< a fitted Bezier (true) or a straight line (false)
    double outX = 0.0, outY = 0.0; ///< out-handle of the left point
    double inX = 0.0, inY = 0.0;   ///< in-handle of the right point
};

/** A fit looks at its span through this many samples. */
constexpr int segmentSampleCount = 49;
using SegmentSamples = std::array<double, segmentSampleCount>;

/** The times a fit samples t0..t1 at: evenly spaced, the last exactly t1. */
SegmentSamples segmentSampleTimes (double t0, double t1) noexcept;

/** Tries one straight segment (when the ends differ by less than the straight threshold), else one
    cubic Bezier with inner control times at one and two thirds of the span and least-squares
    control values clamped to the samples' range. `samples` are the curve's values at `times`,
    which segmentSampleTimes (t0, t1) gave. */
SegmentFitResult fitSegmentToSamples (double t0, double y0, double t1, double y1, const SegmentSamples& times,
                                      const SegmentSamples& samples, const SegmentTolerances& tolerances) noexcept;

/** The same fit over a curve given as a function: samples it at segmentSampleTimes (t0, t1). */
SegmentFitResult fitSampledSegment (double t0, double y0, double t1, double y1,
                                    const std::function<double (double)>& curve,
                                    const SegmentTolerances& tolerances);

/** Samples one pitch curve for fits that run left to right: the values are model::evaluatePitchCurve's,
    bit for bit, but straight segments are worked out here instead of through the general evaluator,
    and each span's points are found by stepping on from the last span. The curve must outlive it. */
class PitchSpanSampler
{
public:
    explicit PitchSpanSampler (const std::vector<model::PitchPoint>& points) noexcept;

    /** The curve's values at `times`, which rise; `firstPoint` is a point at or before the first time
        (any earlier point gives the same values, only more slowly). */
    void sample (const SegmentSamples& times, std::size_t firstPoint, SegmentSamples& values) const noexcept;

private:
    const model::PitchPoint* points;
    std::size_t count;
    bool sorted = true;
};
} // namespace glimmerkey::voice
