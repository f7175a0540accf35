/*
 * Turns a beat into a curve value and keeps anchor indices in step with the pitch points. A beat
 * goes through normalizedPosition to note time 0..1; the first matching LFO that covers it and has
 * points supplies the value, otherwise the note's own curve does. Checks written as a negated >=
 * also catch NaN, which a plain < would let through.
 */
#include "model/NoteData.h"

#include "model/CurveEvaluation.h"
#include "model/FlatCurve.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{
namespace
{
    // Keeps the index while its point is within 0.001 of the time; otherwise takes the first point
    // that is, since inserting or removing points shifts indices.
    int resolveAnchor (const std::vector<PitchPoint>& points, int anchor, double time)
    {
        const bool valid = anchor >= 0 && anchor < (int) points.size()
                           && std::abs (points[(size_t) anchor].time - time) < 0.001;
        if (valid)
            return anchor;
        for (size_t i = 0; i < points.size(); ++i)
            if (std::abs (points[i].time - time) < 0.001)
                return (int) i;
        return -1;
    }

    void repairAnchorPair (const std::vector<PitchPoint>& points, int& startAnchor, int& endAnchor,
                           double startTime, double endTime)
    {
        // A range without anchors stays free, even if points happen to lie at its ends.
        if (startAnchor == -1 && endAnchor == -1)
            return;
        startAnchor = resolveAnchor (points, startAnchor, startTime);
        endAnchor = resolveAnchor (points, endAnchor, endTime);
        // A lost end needs no test of its own: start 2 and end -1 meet startAnchor >= endAnchor,
        // so both are dropped.
        if (startAnchor == -1 || startAnchor >= endAnchor)
            startAnchor = endAnchor = -1;
    }
} // namespace

double NoteData::ChopSettings::gapAt (double x) const noexcept
{
    if (gapEnv.size() < 2)
        return gap;

    double factor = 1.0;
    if (x <= gapEnv.front().time)
        factor = gapEnv.front().value;
    else if (x >= gapEnv.back().time)
        factor = gapEnv.back().value;
    else
    {
        for (size_t i = 0; i + 1 < gapEnv.size(); ++i)
        {
            const auto& a = gapEnv[i];
            const auto& b = gapEnv[i + 1];
            if (a.time <= x && x <= b.time)
            {
                const double d = b.time - a.time;
                // Points closer than 0.0001 count as a step, which avoids dividing by almost zero.
                factor = d < 0.0001 ? a.value : a.value + (b.value - a.value) * (x - a.time) / d;
                break;
            }
        }
    }
    if (! (factor >= 0.0))
        factor = 0.0;
    return gap * std::min (factor, 1.0);
}

double NoteData::normalizedPosition (double beat) const noexcept
{
    if (! (lengthBeats >= 0.0001))
        return 0.0;
    // With origin 4, startBeat 5 and length 4, beat 6 maps to 0.5, not 0.25.
    const double origin = curveOriginBeat >= 0.0 ? curveOriginBeat : startBeat;
    const double x = (beat - origin) / lengthBeats;
    if (! (x >= 0.0))
        return 0.0;
    return std::min (x, 1.0);
}

double NoteData::pitchAtNormalized (double x) const noexcept
{
    x = ! (x >= 0.0) ? 0.0 : std::min (x, 1.0);
    for (const auto& lfo : pitchLfos)
        if (lfo.startTime <= x && x <= lfo.endTime && ! lfo.generatedPoints.empty())
            return evaluatePitchCurve (lfo.generatedPoints, x);
    return evaluatePitchCurve (pitchPoints, x);
}

double NoteData::pitchAt (double beat) const noexcept
{
    if (! (lengthBeats >= 0.0001))
        return 0.0;
    return pitchAtNormalized (normalizedPosition (beat));
}

double NoteData::expressionAt (int kind, double beat) const noexcept
{
    const auto& curve = expressionCurve (kind);
    // The same defaults fillDefaultExpressionCurves writes; one LFO of any kind is enough to skip
    // this shortcut.
    if (curve.empty() && expressionLfos.empty())
        return kind == 0 ? 1.0 : 0.5;

    const double x = normalizedPosition (beat);
    if (const auto* lfo = expressionLfoAt (kind, x))
        return evaluateExpressionCurve (lfo->generatedPoints, x);
    return evaluateExpressionCurve (curve, x);
}

const ExpressionLfo* NoteData::expressionLfoAt (int kind, double x) const noexcept
{
    for (const auto& lfo : expressionLfos)
        if (lfo.type == kind && lfo.startTime <= x && x <= lfo.endTime && ! lfo.generatedPoints.empty())
            return &lfo;
    return nullptr;
}

double NoteData::pressureAt (double beat) const noexcept { return expressionAt (0, beat); }
double NoteData::slideAt (double beat) const noexcept { return expressionAt (1, beat); }
double NoteData::panAt (double beat) const noexcept { return expressionAt (2, beat); }

std::vector<AutomationPoint>& NoteData::expressionCurve (int kind) noexcept
{
    return kind == 0 ? pressurePoints : (kind == 1 ? slidePoints : panPoints);
}

const std::vector<AutomationPoint>& NoteData::expressionCurve (int kind) const noexcept
{
    return kind == 0 ? pressurePoints : (kind == 1 ? slidePoints : panPoints);
}

void NoteData::repairLfoAnchors()
{
    for (auto& lfo : pitchLfos)
        repairAnchorPair (pitchPoints, lfo.startAnchor, lfo.endAnchor, lfo.startTime, lfo.endTime);
    // With the chop off, its anchors are left as they were.
    if (chopOn)
        repairAnchorPair (pitchPoints, chop.rangeStartAnchor, chop.rangeEndAnchor, chop.rangeStart, chop.rangeEnd);
}

// Leaves non-empty curves and the edited flags alone, so a second call changes nothing.
void NoteData::fillDefaultExpressionCurves()
{
    if (pressurePoints.empty())
        makeFlatCurve (pressurePoints, 1.0);
    if (slidePoints.empty())
        makeFlatCurve (slidePoints, 0.5);
    if (panPoints.empty())
        makeFlatCurve (panPoints, 0.5);
}

} // namespace glimmerkey::model
