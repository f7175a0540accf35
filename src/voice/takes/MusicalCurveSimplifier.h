#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::voice
{
/** Tolerances of the musical simplifier; beats convert to note time through `noteLength`. */
struct SimplifyOptions
{
    double holdTolerance = 0.1;       ///< largest spread of values inside a hold
    double minHoldBeats = 0.1;        ///< shortest hold
    double peakProminence = 0.36;     ///< smallest prominence of a kept peak or dip
    double fitTolerance = 0.08;       ///< Douglas-Peucker tolerance; base of the segment tolerance
    double grid = 0.25;               ///< grid step (beats) for on-beat landmarks
    double minSpacingBeats = 0.065;   ///< points this close to a kept neighbour may be thinned
    double landmarkWindowBeats = 0.045;
    double noteStart = 0.0;
    double noteLength = 1.0;
    double straightThreshold = 0.3;   ///< segments changing less than this are tried straight first
};

/** Reduces a dense curve to the points a musician would draw: holds become two points at their mean,
    prominent peaks stay, glides become single Bezier segments where one fits. Returns a copy of the
    input when it has 2 points or fewer, or when fewer than 2 points would remain. */
std::vector<model::PitchPoint> simplifyCurveMusical (const std::vector<model::PitchPoint>& points,
                                                     const SimplifyOptions& options);
} // namespace glimmerkey::voice
