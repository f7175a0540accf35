#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::engines
{
/** A pitch ramp at the start or end of notes, as the ramp dialog holds it. */
struct RampSettings
{
    /** The ramp's shape over 0..1, values -1..1; starts as a straight rise from -1 onto 0. */
    std::vector<model::PitchPoint> curve { { 0.0, -1.0, 0, 0, 0, 0, false, false }, { 1.0, 0.0, 0, 0, 0, 0, false, false } };
    double depthSemitones = 7.0;          ///< the curve's -1..1 spans this many semitones
    double timeBeats = 0.25;              ///< the ramp's length
    bool atEnd = false;                   ///< the ramp leaves the note instead of approaching it
};

/** The ramp's pitch points for a note of `noteLengthBeats` whose curve starts at `basePitch`: the shape
    scaled to the ramp's share of the note (placed at the end when `atEnd`) and to half the depth.
    Empty when the ramp or the note is shorter than 0.001 beats. */
std::vector<model::PitchPoint> buildRampPoints (const RampSettings& ramp, double noteLengthBeats, double basePitch);
} // namespace glimmerkey::engines
