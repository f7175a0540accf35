#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::voice
{
/** Tolerances of the expression-curve polish (values 0..1; beats through `noteLength`). */
struct ExpressionPolishOptions
{
    double flatTolerance = 0.09;     ///< largest spread of a flat run; largest "flat" step at a corner
    double straightThreshold = 0.12; ///< spans changing less than this are tried straight first
    double rmsTolerance = 0.08;      ///< RMS allowed for a straight segment; floor of a fitted one
    double maxTolerance = 0.13;      ///< largest single error of a straight segment; floor of a fitted one
    double relativeTolerance = 0.1;  ///< RMS allowed per unit of change across a fitted segment
    double cornerProminence = 0.18;
    double minPlateauBeats = 0.12;
    double edgeSnap = 0.05;          ///< plateau values this close to 0 or 1 become 0 or 1
    double noteLength = 1.0;
    double maxSegmentBeats = 0.0;    ///< longest plateau or fitted span in beats; 0 = no limit
};

/** Second pass over an already simplified expression curve: flat stretches become clean two-point
    plateaus, and the points between corners become single straight or Bezier segments where one
    fits. Changes the curve in place; true when anything changed. */
bool polishExpressionCurve (std::vector<model::AutomationPoint>& curve, const ExpressionPolishOptions& options);
} // namespace glimmerkey::voice
