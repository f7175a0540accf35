#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::engines
{
/** Settings of the pitch-point simplification. */
struct PitchSimplifySettings
{
    int mode = 0;               ///< 0 Musical, anything else Geometric
    double strength = 0.5;      ///< 0 keeps detail .. 1 simplifies hard
    bool curveFit = true;       ///< Musical: refit the result with Bezier handles
    double quantizeStep = 0.0;  ///< round values to this step in semitones; 0 = off
    bool levelsOnly = false;    ///< leave rounding to the curve fit
    double reachBeats = 0.0;    ///< time snap reach; 0 = off
    double timeGridBeats = 0.25;
};

/** Point counts and the error of a simplification, in cents. */
struct PitchSimplifyReport
{
    int pointsBefore = 0;
    int pointsAfter = 0;
    double maxErrorCents = 0.0;
    double rmsErrorCents = 0.0;
};

/** Fewer pitch points following the same melodic shape. Points that pitch LFOs or the chop range are
    anchored to survive. Pure: the note is not changed; `report` may be null. */
std::vector<model::PitchPoint> simplifyPitchCurve (const model::NoteData& note, const PitchSimplifySettings& settings,
                                                   PitchSimplifyReport* report = nullptr);
} // namespace glimmerkey::engines
