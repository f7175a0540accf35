// The arithmetic of TuningDefinition: deviations, anchors and degree grids.
#include "theory/TuningDefinition.h"

#include "theory/TheoryMath.h"

#include <algorithm>

namespace glimmerkey::theory
{
namespace
{
/** Cents of a reference frequency from 440 Hz; 0 within 0.01 Hz of it. */
double referenceTermCents (double hz)
{
    // The substitution comes first because the logarithm needs a finite value above 0; 442 Hz
    // gives about 7.85 cents.
    hz = safeReferenceHz (hz);
    return std::abs (hz - 440.0) > 0.01 ? 1200.0 * std::log2 (hz / 440.0) : 0.0;
}

// NaN, infinity and anything up to 1 cent fall back to an octave, so nearestScaleCents never
// divides by zero or by a negative period.
double effectivePeriod (double periodCents)
{
    return (std::isfinite (periodCents) && periodCents > 1.0) ? periodCents : 1200.0;
}
} // namespace

// The key table is asked first and so overrides a keyboard map, and a map in turn makes
// referenceHz irrelevant. Cents become semitones here; centsOffset multiplies by 100 again.
double TuningDefinition::referenceOffsetSemitones (double referenceHz) const
{
    if (hasKeyTable())
        return 0.0;
    if (hasKeyboardMap())
        return kbmShiftCents / 100.0;
    return referenceTermCents (referenceHz) / 100.0;
}

int TuningDefinition::anchorNote (int root) const noexcept
{
    if (hasKeyboardMap())
        return kbmMiddleNote;
    if (! rootDependent)
        return 60;
    // The root is wrapped, so the anchor stays within 60..71: root 9 gives 69 and root -1 gives
    // 71.
    return 60 + pitchClassOf (root);
}

double TuningDefinition::nearestScaleCents (double x) const
{
    // Without a scale even a non-finite x comes back unchanged; with one, a non-finite x gives 0
    // before it can reach the floor.
    if (scaleCents.empty() || ! std::isfinite (x))
        return scaleCents.empty() ? x : 0.0;

    const double period = effectivePeriod (periodCents);
    const double k = std::floor (x / period);
    double best = 0.0, bestDistance = 1e18;
    // The neighbouring periods are tried too, because the nearest pitch may lie across a period
    // boundary: with {0, 700} and period 1200, x = 1150 has k = 0 but is nearest to 1200, which
    // only j = 1 yields.
    for (int j = -1; j <= 1; ++j)
        for (const double v : scaleCents)
        {
            const double candidate = (k + j) * period + v;
            const double distance = std::abs (candidate - x);
            // The margin lets the first candidate win a tie despite rounding noise: x = 350
            // between 0 and 700 stays at 0.
            if (distance < bestDistance - 1e-9)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    return best;
}

double TuningDefinition::centsOffset (int key, int root, double referenceHz) const
{
    if (hasKeyTable())
    {
        // Keys outside the table take the deviation of its end entry, not its absolute pitch: if
        // entry 127 is 127.5, key 130 also gets 50 cents.
        const int k = std::clamp (key, 0, 127);
        return (keyTable[(size_t) k] - k) * 100.0;
    }

    if (! scaleCents.empty())
    {
        // The key's equal-tempered distance from the anchor is snapped to the scale, and the
        // difference is the deviation. With root 0, key 64 and a nearest pitch of 386.3, t is 400
        // and the result is -13.7 plus the reference offset.
        const double t = ((double) key - anchorNote (root)) * 100.0;
        const double s = nearestScaleCents (t);
        return (s - t) + referenceOffsetSemitones (referenceHz) * 100.0;
    }

    if (centOffsets.empty() || numIntervals < 1)
        return 0.0;

    int degree;
    if (rootDependent)
    {
        // Widened before subtracting so that extreme keys cannot overflow; wrapMod then lifts a
        // negative remainder. Key 60 with root 2 and 12 intervals gives degree 10.
        degree = wrapMod ((int) (((long long) key - root) % numIntervals), numIntervals);
    }
    else
    {
        const int p = pitchClassOf (key);
        if (numIntervals != 12)
        {
            // Steps counted as p x n / 12 so that an exact half stays one and rounds away from zero.
            const double steps = (double) roundHalfAway ((double) p * numIntervals / 12.0);
            // The deviation comes from the step count alone, without reading centOffsets. For 19
            // intervals and p = 1, 19 / 12 rounds to 2 steps, which is 126.3 cents, so the
            // deviation is 26.3.
            const double e = steps * 1200.0 / numIntervals - p * 100.0;
            return e + referenceTermCents (referenceHz);
        }
        degree = p;
    }

    // numIntervals and the length of centOffsets can differ; a degree without an entry gets 0,
    // without the reference term.
    if (degree < 0 || degree >= (int) centOffsets.size())
        return 0.0;
    return centOffsets[(size_t) degree] + referenceTermCents (referenceHz);
}

std::vector<double> TuningDefinition::scaleDegreeCents (int n) const
{
    if (n < 2 || hasKeyTable())
        return {};

    if (! scaleCents.empty())
    {
        // A scale fits only a grid with exactly as many steps as it has pitches, and only if it
        // repeats at the octave, since the grid does.
        if (n == (int) scaleCents.size() && std::abs (periodCents - 1200.0) <= 0.01)
            return scaleCents;
        return {};
    }

    if (n != numIntervals || n != (int) centOffsets.size())
        return {};

    std::vector<double> result ((size_t) n);
    // Offsets are measured from semitones, so they add directly to i * 100 only when n is 12;
    // other sizes are laid out as equal steps.
    for (int i = 0; i < n; ++i)
        result[(size_t) i] = (n == 12) ? i * 100.0 + centOffsets[(size_t) i] : i * 1200.0 / n;
    return result;
}

bool TuningDefinition::fitsDegreeCount (int n) const
{
    // An empty result means no fit, which the size comparison catches for every n above 0; n = 0
    // matches the empty list and counts as fitting.
    return n >= 0 && scaleDegreeCents (n).size() == (size_t) n;
}

int TuningDefinition::rootDegree (const EdoGrid& grid, int rootStep) const
{
    if (grid.divisions < 1)
        return 0;
    // Left unwrapped so that the octave of the middle key survives: key 69 over origin 60 with 24
    // divisions gives step 18, and a key below the origin gives a negative step.
    if (hasKeyboardMap())
        return roundToInt32 ((kbmMiddleNote - grid.originKey) * grid.divisions / 12.0);
    if (! rootDependent)
        return 0;
    return wrapMod (rootStep, grid.divisions);
}

double TuningDefinition::nearestTunedOffset (int baseKey, double x, int root, double referenceHz) const
{
    const double d = referenceOffsetSemitones (referenceHz);
    // The search runs on the target with the reference offset removed; a branch that works on bare
    // pitches adds d back to its result.
    const double y = x - d;

    if (hasKeyTable())
    {
        size_t best = 0;
        // Searches the sounding pitches rather than the key numbers, so the table need not be
        // sorted; on a tie the lower key stays.
        for (size_t i = 1; i < keyTable.size(); ++i)
            if (std::abs (keyTable[i] - y) < std::abs (keyTable[best] - y))
                best = i;
        return keyTable[best] - baseKey;
    }

    if (! scaleCents.empty())
    {
        const int k = anchorNote (root);
        return nearestScaleCents ((y - k) * 100.0) / 100.0 + k - baseKey + d;
    }

    if (numIntervals == 12 || rootDependent || numIntervals < 1)
    {
        const int key = roundToInt32 (y);
        // d is not added here, because centsOffset brings in the reference deviation itself.
        return centsOffset (key, root, referenceHz) / 100.0 + key - baseKey;
    }

    // An equal division other than 12 counted from C: the nearest step, possibly degree 0 of
    // the next octave.
    const int n = numIntervals;
    double o = std::floor (y * 100.0 / 1200.0);
    double h = y * 100.0 - o * 1200.0;
    // Rounding can leave h slightly below 0 although o was floored; moving one octave down keeps h
    // and o consistent.
    if (h < 0)
    {
        h += 1200.0;
        o -= 1.0;
    }

    double winner = 0.0, bestDistance = 1e9;
    for (int i = 0; i < n; ++i)
    {
        const double c = i * 1200.0 / n; // exact where the step is
        // Each step is also tried an octave up and down, so h = 1190 can land on degree 0 as 1200
        // instead of on the last step below it.
        const double candidates[] = { c, c + 1200.0, c - 1200.0 };
        double degreeBest = candidates[0];
        double degreeDistance = std::abs (h - candidates[0]);
        for (int c = 1; c < 3; ++c)
            if (std::abs (h - candidates[c]) < degreeDistance)
            {
                degreeBest = candidates[c];
                degreeDistance = std::abs (h - candidates[c]);
            }
        if (degreeDistance < bestDistance)
        {
            winner = degreeBest;
            bestDistance = degreeDistance;
        }
    }
    // For n = 19 and y = 64.2, o is 5 and h is 420; step 7 at 442.1 beats step 6 at 378.9, giving
    // 64.421 before baseKey and d are applied.
    return winner / 100.0 + o * 12.0 - baseKey + d;
}
} // namespace glimmerkey::theory
