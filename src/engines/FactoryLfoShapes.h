#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::engines
{
// The curves behind the LFO dialog's shape and envelope buttons: one cycle (or one envelope) over
// time 0..1, rebuilt on every call.

/** Sine with smooth handles; the starting curve of every curve editor canvas. */
std::vector<model::PitchPoint> lfoShapeSine();
/** (0, 0), (0.25, 1), (0.75, -1), (1, 0): the same triangle the LFO detector tries. */
std::vector<model::PitchPoint> lfoShapeBipolarTriangle();
std::vector<model::PitchPoint> lfoShapeSaw();
std::vector<model::PitchPoint> lfoShapeSquare();
std::vector<model::PitchPoint> lfoShapeDecay();
std::vector<model::PitchPoint> lfoShapeBump();
std::vector<model::PitchPoint> lfoShapePulse();
std::vector<model::PitchPoint> lfoShapeSwell();
/** Flat at 1: the full-depth envelope. */
std::vector<model::PitchPoint> lfoShapeFlat();
/** Unipolar triangle envelope (0, 0), (0.5, 1), (1, 0). */
std::vector<model::PitchPoint> lfoShapeTriangle();
std::vector<model::PitchPoint> lfoShapeArch();
/** The fade-in and fade-out envelopes of the envelope buttons. */
std::vector<model::PitchPoint> lfoEnvelopeFadeIn();
std::vector<model::PitchPoint> lfoEnvelopeFadeOut();
} // namespace glimmerkey::engines
