/*
 * Supplies a note's pitch curve as a standalone function and switches the handles of a curve point
 * between linked and broken.
 */
#include "pianoroll/menus/CurveFunctions.h"

#include "model/CurveEvaluation.h"
#include "model/NoteData.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll::curveFunctions
{
std::function<double (double)> baseCurveOf (const model::NoteData& note)
{
    return [points = note.pitchPoints] (double x) { return model::evaluatePitchCurve (points, x); };
}

bool toggleHandleLink (std::vector<model::AutomationPoint>& curve, int index, bool inSide, bool& wasBroken)
{
    if (index < 0 || index >= (int) curve.size())
        return false;
    auto& p = curve[(size_t) index];
    wasBroken = p.broken;
    if (! p.broken)
    {
        p.broken = true;
        return true;
    }
    if (inSide)
    {
        p.handleOutX = -p.handleInX;
        p.handleOutY = -p.handleInY;
    }
    else
    {
        p.handleInX = -p.handleOutX;
        p.handleInY = -p.handleOutY;
    }
    // With a value of 0.8 and handleInY at -0.5, the mirrored handleOutY of 0.5 is cut to 0.2, so
    // that value plus handle stays within 0 to 1.
    p.handleInY = juce::jlimit (-p.value, 1.0 - p.value, p.handleInY);
    p.handleOutY = juce::jlimit (-p.value, 1.0 - p.value, p.handleOutY);
    p.broken = false;
    return true;
}
} // namespace glimmerkey::pianoroll::curveFunctions
