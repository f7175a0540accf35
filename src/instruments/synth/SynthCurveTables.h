#pragma once

#include "instruments/synth/ModRoute.h"
#include "instruments/synth/SynthModulation.h"
#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::instruments::curveTables
{
// The drawn curves of the synthesiser pre-sampled into tables on the message thread, so the
// render never evaluates curve points.

/** An expression curve at k / 511, clamped to 0..1. */
SynthModulation::Table expression (const std::vector<model::PitchPoint>& points);
/** An LFO shape (values -1..1) at k / 511 mapped to 0..1; 0.5 throughout without points. */
SynthModulation::Table lfoShape (const std::vector<model::PitchPoint>& points);
/** A route's response at k / 32, clamped to 0..1, with at least two points; else the line k / 32. */
std::array<float, ModRoute::curveSize> routeResponse (const std::vector<model::PitchPoint>& points);
} // namespace glimmerkey::instruments::curveTables
