/*
 * Tells whether a note touches another of the same pitch at either end, by counting the edges near
 * it in two lists ordered by pitch key, then beat. Calls run clear, add for the notes, finish,
 * then the joined questions: their binary searches need the order finish makes.
 */
#include "pianoroll/paint/SamePitchSpans.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
int SamePitchSpans::keyOf (double pitch) noexcept
{
    // Pitches share a key when they round to the same hundredth: 60.004 gives 6000, 60.006 gives
    // 6001. The clamp keeps the cast within int, and a pitch that is not finite gets key 0.
    const double k = std::round (pitch * 100.0);
    return std::isfinite (k) ? (int) std::max (-1.0e9, std::min (1.0e9, k)) : 0;
}

void SamePitchSpans::clear()
{
    starts.clear();
    ends.clear();
}

void SamePitchSpans::add (double pitch, double start, double end)
{
    // A beat that is not a number is within no tolerance of anything, and would break the order.
    const int key = keyOf (pitch);
    if (! std::isnan (start))
        starts.emplace_back (key, start);
    if (! std::isnan (end))
        ends.emplace_back (key, end);
}

void SamePitchSpans::finish()
{
    std::sort (starts.begin(), starts.end());
    std::sort (ends.begin(), ends.end());
}

int SamePitchSpans::countWithin (const std::vector<Entry>& sorted, int key, double value, double tolerance)
{
    // Both ends of the window count, so an edge exactly `tolerance` away is a match.
    const auto from = std::lower_bound (sorted.begin(), sorted.end(), Entry { key, value - tolerance });
    const auto to = std::upper_bound (sorted.begin(), sorted.end(), Entry { key, value + tolerance });
    return from < to ? (int) (to - from) : 0;
}

bool SamePitchSpans::joinedRight (double pitch, double start, double end, double tolerance) const
{
    const int key = keyOf (pitch);
    int n = countWithin (starts, key, end, tolerance);
    if (end - start <= tolerance)
        --n; // the note's own start lies that close to its end
    return n > 0;
}

bool SamePitchSpans::joinedLeft (double pitch, double start, double end, double tolerance) const
{
    const int key = keyOf (pitch);
    int n = countWithin (ends, key, start, tolerance);
    // A note this short finds its own end in the window as well, so one match is taken off.
    if (end - start <= tolerance)
        --n;
    return n > 0;
}
} // namespace glimmerkey::pianoroll
