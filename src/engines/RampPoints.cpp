/*
 * Scales the ramp's shape into a note's 0..1 time and adds the base pitch; handles are scaled
 * without being shifted.
 */
#include "engines/RampPoints.h"

#include <algorithm>

namespace glimmerkey::engines
{
std::vector<model::PitchPoint> buildRampPoints (const RampSettings& ramp, double L, double base)
{
    std::vector<model::PitchPoint> points;
    const double d = std::min (L, ramp.timeBeats);
    if (! (d >= 0.001) || ! (L >= 0.001))
        return points;

    // A 0.25-beat ramp on a one-beat note gives f = 0.25; depth 7 gives k = 3.5, so -1 lands 3.5
    // semitones below base.
    const double f = d / L, k = ramp.depthSemitones / 2.0;
    for (const auto& P : ramp.curve)
    {
        model::PitchPoint q;
        q.time = f * P.time + (ramp.atEnd ? 1.0 - f : 0.0);
        q.pitch = k * P.pitch + base;
        q.handleInX = f * P.handleInX;
        q.handleInY = k * P.handleInY;
        q.handleOutX = f * P.handleOutX;
        q.handleOutY = k * P.handleOutY;
        q.broken = P.broken;
        q.original = false;
        points.push_back (q);
    }
    return points;
}
} // namespace glimmerkey::engines
