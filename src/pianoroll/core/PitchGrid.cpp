/*
 * Maps pitches to the nearest grid step or in-scale key. The constructor copies the grid and scale
 * settings, so an object keeps answering for the moment it was built. Scale tests work on whole
 * keys of the 12-semitone octave, whatever the division; snapOffsetToScale builds on them for
 * fractional offsets.
 */
#include "pianoroll/core/PitchGrid.h"

#include "theory/EdoGrid.h"
#include "theory/ScaleTable.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace glimmerkey::pianoroll
{
PitchGrid::PitchGrid (const RollGridState& grid, const RollScaleState& scale) noexcept
    : n (grid.edo),
      highlight (scale.highlight),
      lock (scale.lock),
      hardSnap (grid.pitchSnap),
      root (((scale.root % 12) + 12) % 12),
      mask (theory::scaleTableMask (scale.mode))
{
}

double PitchGrid::snapToDivision (double p) const noexcept
{
    if (! std::isfinite (p))
        return p;
    if (! usesEdoGrid())
        return std::round (p);
    // Steps counted as (p - 60) x N / 12, multiplying first so that an exact half stays exact.
    const double steps = std::round ((p - edoReferencePitch) * n / 12.0);
    // For N = 19, pitch 61 is 1.583 steps from the reference, rounds to 2 and lands on 61.263.
    return juce::jlimit (0.0, 127.0, steps * 12.0 / n + edoReferencePitch);
}

bool PitchGrid::isInScale (int p) const noexcept
{
    // The remainder of a negative number is negative in C++, hence the added 12: p = -1 is class
    // 11, and with root 2 its degree is 9.
    const int degree = (((p % 12) + 12) % 12 - root + 12) % 12;
    return ((mask >> degree) & 1u) != 0;
}

int PitchGrid::degreePriority (int p) const noexcept
{
    const int degree = (((p % 12) + 12) % 12 - root + 12) % 12;
    if (degree == 0)
        return 7;
    if (degree == 7)
        return 6;
    if (degree == 3 || degree == 4)
        return 5;
    return 3;
}

int PitchGrid::snapToScale (int p) const noexcept
{
    if (! highlight || ! lock || isInScale (p))
        return p;
    int d = -1;
    for (int c = juce::jmin (p - 1, 127); c >= 0; --c)
        if (isInScale (c))
        {
            d = c;
            break;
        }
    // 128 here and -1 below mean that no in-scale key exists on that side; with neither, p comes
    // back unchanged.
    int u = 128;
    for (int c = juce::jmax (p + 1, 0); c <= 127; ++c)
        if (isInScale (c))
        {
            u = c;
            break;
        }
    if (d < 0)
        return u <= 127 ? u : p;
    if (u > 127)
        return d;
    if (p - d < u - p)
        return d;
    if (p - d > u - p)
        return u;
    // Equal distances: with degrees 0, 2, 4, 5, 7, 9 and 11 on root 0, key 66 lies between 65
    // (priority 3) and 67 (priority 6) and goes up to 67.
    return degreePriority (u) > degreePriority (d) ? u : d;
}

double PitchGrid::snapOffsetToScale (int a, double x) const noexcept
{
    if (! highlight || ! lock || ! std::isfinite (x))
        return x;
    const double c = a + x;
    const int i = (int) juce::jlimit (-1000.0, 1000.0, std::round (c));
    if (hardSnap)
        return snapToScale (juce::jlimit (0, 127, i)) - a;
    if (isInScale (i))
        return x;
    int d = -1, u = -1;
    for (int k = juce::jmin (i, 127); k >= 0; --k)
        if (isInScale (k))
        {
            d = k;
            break;
        }
    for (int k = juce::jmax (i, 0); k <= 127; ++k)
        if (isInScale (k))
        {
            u = k;
            break;
        }
    // Staying 0.001 short of the half keeps the result rounding to the in-scale row. With a = 60,
    // rows 60 and 62 and c = 61.2, the edges are 60.499 and 61.501; the upper is nearer, so the
    // offset becomes 1.501.
    const double g = d + 0.499; // top edge of the in-scale row below
    const double f = u - 0.499; // bottom edge of the in-scale row above
    if (d >= 0 && u >= 0)
        return f - c < c - g ? f - a : g - a;
    if (d >= 0)
        return g - a;
    if (u >= 0)
        return f - a;
    return x;
}

bool PitchGrid::pitchSnapApplies (const RollGridState& grid)
{
    if (! grid.tuningSnap)
        return false;
    if (grid.edo < 2 || grid.edo == 12)
        return true;
    return grid.snapTuning != nullptr && grid.snapTuning->fitsDegreeCount (grid.edo);
}

int PitchGrid::edoRootDegree() const noexcept
{
    if (! usesEdoGrid() || ! highlight)
        return 0;
    return theory::EdoGrid { n, edoReferencePitch }.degreeOfPitchClass (root);
}
} // namespace glimmerkey::pianoroll
