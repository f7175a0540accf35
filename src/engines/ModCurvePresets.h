#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::engines
{
/** The shapes the modulation-curve editor's preset buttons put on a route's transfer curve. */
enum class ModCurvePreset
{
    linear,
    invert,
    sCurve,
    steps
};

/** Value divisions of the curve editor's grid (and its Shift snapping): 8, except for a pitch
    target, where one division per whole semitone of the output range, 2 to 48. */
int modCurveValueDivisions (bool pitchTarget, double outMin, double outMax) noexcept;

/** A preset's points, input 0..1 to output 0..1. Steps makes one flat step per value division,
    each rising to the next level over the last 0.001 of its span (2n + 1 points). */
std::vector<model::AutomationPoint> modCurvePresetPoints (ModCurvePreset preset, bool pitchTarget, double outMin, double outMax);
} // namespace glimmerkey::engines
