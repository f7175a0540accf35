/*
 * Chooses the curve that gives a lane's value at a beat; LFO ranges include both ends, so where
 * two ranges touch the earlier in the list wins.
 */
#include "model/CCAutomationLane.h"

#include "model/CurveEvaluation.h"

namespace glimmerkey::model
{

double CCAutomationLane::valueAt (double beat) const noexcept
{
    if (points.empty() && lfos.empty())
        return defaultValue;

    for (const auto& lfo : lfos)
        if (lfo.startTime <= beat && beat <= lfo.endTime && ! lfo.generatedPoints.empty())
            return evaluateExpressionCurve (lfo.generatedPoints, beat);

    if (! points.empty())
        return evaluateExpressionCurve (points, beat);

    return defaultValue;
}

} // namespace glimmerkey::model
