/*
 * Builds the preset curves as literal point lists, where handles are offsets from their point and
 * a point given without them has straight sides. Shapes with a jump use a short steep ramp instead
 * of two points at the same time, so times strictly increase.
 */
#include "engines/FactoryLfoShapes.h"

#include "voice/takes/LFODetect.h"

namespace glimmerkey::engines
{
using model::PitchPoint;

namespace
{
/** A point as (t, v; in x, in y; out x, out y), both flags off. */
PitchPoint p (double t, double v, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    return { t, v, inX, inY, outX, outY, false, false };
}

// Handle width and height shared by the sine's points. Zero crossings use both for a slope, peaks
// use only the width and so are level.
constexpr double sx = 0.087899, sy = 0.552285;
} // namespace

std::vector<PitchPoint> lfoShapeSine()
{
    return { p (0, 0, 0, 0, sx, sy), p (0.25, 1, -sx, 0, sx, 0), p (0.5, 0, -sx, sy, sx, -sy),
             p (0.75, -1, -sx, 0, sx, 0), p (1, 0, -sx, -sy, 0, 0) };
}

std::vector<PitchPoint> lfoShapeBipolarTriangle() { return voice::triangleLfoShape(); }

// The fall from 1 to -1 takes 0.04 of the cycle around the middle, so the curve starts and ends at
// 0 and repeats without a jump.
std::vector<PitchPoint> lfoShapeSaw() { return { p (0, 0), p (0.48, 1), p (0.52, -1), p (1, 0) }; }

std::vector<PitchPoint> lfoShapeSquare()
{
    return { p (0, 1), p (0.495, 1), p (0.505, -1), p (0.995, -1), p (1, 1) };
}

std::vector<PitchPoint> lfoShapeDecay()
{
    return { p (0, -1, 0, 0, 0.005, 0), p (0.02, 1, 0, 0, 0.25, -1.8), p (1, -1, -0.3, 0, 0, 0) };
}

std::vector<PitchPoint> lfoShapeBump()
{
    return { p (0, 0, -0.25, 0, 0.25, 0), p (0.5, 1, -0.25, 0, 0.25, 0), p (1, 0, -0.25, 0, 0.25, 0) };
}

std::vector<PitchPoint> lfoShapePulse()
{
    // High for about a quarter of the cycle, then low; the last 0.005 climbs back to 1 to meet the
    // start of the next cycle.
    return { p (0, 1), p (0.245, 1), p (0.255, -1), p (0.995, -1), p (1, 1) };
}

std::vector<PitchPoint> lfoShapeSwell()
{
    return { p (0, 1), p (0.01, -1, 0, 0, 0.1, 1.5), p (0.5, 1, -0.22, 0, 0, 0), p (1, 1) };
}

std::vector<PitchPoint> lfoShapeFlat() { return { p (0, 1), p (1, 1) }; }

std::vector<PitchPoint> lfoShapeTriangle() { return { p (0, 0), p (0.5, 1), p (1, 0) }; }

std::vector<PitchPoint> lfoShapeArch()
{
    return { p (0, 0, 0, 0, 0.18, 0.55), p (0.5, 1, -0.18, 0, 0.18, 0), p (1, 0, -0.18, 0.55, 0, 0) };
}

// The long, nearly level first handle makes the rise start slowly, and the steep last one makes it
// finish fast. The fade-out drops fast and then levels off.
std::vector<PitchPoint> lfoEnvelopeFadeIn() { return { p (0, 0, 0, 0, 0.45, 0.08), p (1, 1, -0.22, -0.6, 0, 0) }; }

std::vector<PitchPoint> lfoEnvelopeFadeOut() { return { p (0, 1, 0, 0, 0.12, -0.8), p (1, 0, -0.45, 0, 0, 0) }; }
} // namespace glimmerkey::engines
