#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::model
{

/** Inserts a point at t into the segment that holds it without changing the curve's shape
    (de Casteljau subdivision of a curved segment, linear interpolation of a straight one).
    Returns the index of a point already within 1e-6 of t, or of the new point; -1 when the
    list has fewer than two points or t is not strictly inside it. */
int insertCurvePoint (std::vector<PitchPoint>& points, double t);
int insertCurvePoint (std::vector<AutomationPoint>& points, double t);

/** The part [a, b] of an envelope re-expressed over 0..1, shape kept. */
std::vector<PitchPoint> cutCurveRange (const std::vector<PitchPoint>& points, double a, double b);

/** A one-cycle shape over 0..1 started at phase x. */
std::vector<PitchPoint> rotateCycleCurve (const std::vector<PitchPoint>& points, double x);

} // namespace glimmerkey::model
