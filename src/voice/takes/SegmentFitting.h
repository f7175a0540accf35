#pragma once

#include "model/CurveEvaluation.h"

#include <functional>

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

/** Samples a curve at 49 times from t0 to t1 and tries one straight segment (when the ends differ by
    less than the straight threshold), else one cubic Bezier with inner control times at one and two
    thirds of the span and least-squares control values clamped to the samples' range. */
SegmentFitResult fitSampledSegment (double t0, double y0, double t1, double y1,
                                    const std::function<double (double)>& curve,
                                    const SegmentTolerances& tolerances);
} // namespace glimmerkey::voice
