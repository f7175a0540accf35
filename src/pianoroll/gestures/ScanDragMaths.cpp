/*
 * Maps the pointer's x to seconds along the strip and moves one handle, or the whole range at its
 * kept length.
 */
#include "pianoroll/gestures/ScanDragMaths.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::scandrags
{
bool dragRange (RangeStrip& s, float x) noexcept
{
    if (s.edge == 0 || ! (s.total > 0.0) || ! (s.stripWidth > 0.0f) || ! std::isfinite (x))
        return false;
    // With only 0.05 s of audio m is 0.05 too, which holds a full range's handles at 0 and 0.05.
    const double T = s.total, m = std::min (0.1, T);
    const double p = std::clamp ((double) (x - s.stripX) / s.stripWidth * T, 0.0, T);
    if (s.edge == 1)
        s.start = std::clamp (p, 0.0, std::max (0.0, s.end - m));
    else if (s.edge == 2)
        s.end = std::clamp (p, std::min (T, s.start + m), T);
    else
    {
        const double span = s.end - s.start;
        s.start = std::clamp ((double) (x - s.grabX - s.stripX) / s.stripWidth * T, 0.0, std::max (0.0, T - span));
        s.end = s.start + span;
    }
    return true;
}
} // namespace glimmerkey::pianoroll::scandrags
