/*
 * Evaluates drawn curve points at evenly spaced positions into fixed-size arrays, with one shared
 * clamp keeping every evaluated entry finite and within 0..1.
 */
#include "instruments/synth/SynthCurveTables.h"

#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments::curveTables
{
namespace
{
float clampedUnit (double v) noexcept
{
    // NaN would pass through the clamp, so it is caught first; infinities also become 0.
    return std::isfinite (v) ? (float) std::clamp (v, 0.0, 1.0) : 0.0f;
}
} // namespace

SynthModulation::Table expression (const std::vector<model::PitchPoint>& points)
{
    SynthModulation::Table table {};
    // 511 is tableSize - 1, putting the last entry at exactly 1.0; the two must change together.
    for (int k = 0; k < SynthModulation::tableSize; ++k)
        table[(size_t) k] = clampedUnit (model::evaluatePitchCurve (points, k / 511.0));
    return table;
}

SynthModulation::Table lfoShape (const std::vector<model::PitchPoint>& points)
{
    SynthModulation::Table table {};
    // Maps -1, 0 and 1 to 0, 0.5 and 1, so an empty curve rests at the midpoint.
    for (int k = 0; k < SynthModulation::tableSize; ++k)
        table[(size_t) k] = points.empty() ? 0.5f : clampedUnit (model::evaluatePitchCurve (points, k / 511.0) * 0.5 + 0.5);
    return table;
}

std::array<float, ModRoute::curveSize> routeResponse (const std::vector<model::PitchPoint>& points)
{
    std::array<float, ModRoute::curveSize> table {};
    for (int k = 0; k < ModRoute::curveSize; ++k)
        table[(size_t) k] = points.size() >= 2 ? clampedUnit (model::evaluatePitchCurve (points, k * 0.03125))
                                               : (float) (k * 0.03125);
    return table;
}
} // namespace glimmerkey::instruments::curveTables
