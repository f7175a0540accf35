/*
 * Warps beat positions by giving each grid step an offset and blending between the offsets of
 * neighbouring steps. applyGroove computes the warp directly, and removeGroove inverts it by
 * searching the warped steps near the position. applyGrooveToNotes uses both: it first finds a
 * note's straight start, then derives accent, length and new start from it, so both directions
 * judge a note by the same grid step. An inactive groove changes nothing.
 */
#include "engines/GrooveEngine.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::engines
{
namespace
{
double stepLength (const GrooveSettings& s) noexcept { return 1.0 / (double) std::max (1, s.stepsPerBeat); }

std::int64_t positiveModulo (std::int64_t k, std::int64_t m) noexcept
{
    const auto r = k % m;
    // The remainder takes the sign of k in C++, so step -1 in a cycle of 16 gives -1 and must
    // become 15 to be usable as an index.
    return r < 0 ? r + m : r;
}

/** Reduces a step index to its place in the pattern's cycle when the cycle is a whole number of steps. */
std::int64_t reduceToCycle (std::int64_t k, const GrooveSettings& s) noexcept
{
    const double c = (double) std::max (1, s.stepsPerBeat) * s.cycleBeats;
    const double r = std::round (c);
    // With 4 steps per beat and 4 beats the cycle is 16 steps, so step 17 counts as 1. In a cycle
    // with an odd number of steps this also restarts the odd and even count at each cycle.
    if (r > 0.0 && std::abs (c - r) < 1e-9 && r < 9.0e18)
        return positiveModulo (k, (std::int64_t) r);
    return k;
}

/** Rounds to the nearest integer, halves away from zero, as a 64-bit step index. */
std::int64_t roundToStep (double x) noexcept
{
    const double r = std::round (x);
    // Converting NaN or a value beyond 64 bits to an integer is undefined, so such input becomes
    // step 0.
    if (! (std::abs (r) < 9.0e18))
        return 0;
    return (std::int64_t) r;
}
} // namespace

bool GrooveSettings::isActive() const noexcept
{
    return enabled && amount > 0.0001f
           && (! stepOffsets.empty() || std::abs (swing) > 0.0001f || std::abs (accent) > 0.0001f);
}

double grooveStepOffset (std::int64_t k, const GrooveSettings& s) noexcept
{
    k = reduceToCycle (k, s);
    if (! s.stepOffsets.empty())
        return (double) s.stepOffsets[(size_t) positiveModulo (k, (std::int64_t) s.stepOffsets.size())]
               * (double) s.amount;
    // At swing 1 and amount 1 each odd step moves a third of a step later. Testing against 0
    // rather than 1 also catches negative odd steps.
    if (k % 2 != 0)
        return (double) s.swing / 3.0 * (double) s.amount;
    return 0.0;
}

double grooveStepCurve (double f, double tighten) noexcept
{
    if (tighten <= 0.0001)
        return f;
    const double k = 1.0 + 2.4 * std::clamp (tighten, 0.0, 1.0);
    const double d = std::tanh (k * 0.5);
    if (d < 1e-9)
        return f;
    // Dividing by d pins 0, 0.5 and 1 in place. The ends must not move, or the warp would jump at
    // the grid steps.
    return 0.5 + std::tanh ((f - 0.5) * k) * 0.5 / d;
}

double applyGroove (double beat, const GrooveSettings& s) noexcept
{
    if (! s.isActive() || ! std::isfinite (beat))
        return beat;
    const double L = stepLength (s);
    const double p = beat / L;
    const double floored = std::floor (p);
    if (! (std::abs (floored) < 9.0e18))
        return beat;
    const auto step = (std::int64_t) floored;
    const double f = p - floored;
    const double o0 = grooveStepOffset (step, s), o1 = grooveStepOffset (step + 1, s);
    // With 4 steps per beat, swing 1, amount 1 and no tighten or pattern, beat 0.125 is p = 0.5
    // between offsets 0 and 1/3. It lands at 0.6667 steps, which is beat 0.1667.
    return (floored + f + o0 + grooveStepCurve (f, s.tighten) * (o1 - o0)) * L;
}

double removeGroove (double beat, const GrooveSettings& s) noexcept
{
    if (! s.isActive() || ! std::isfinite (beat))
        return beat;
    const double L = stepLength (s);
    const double p = beat / L;
    const double floored = std::floor (p);
    if (! (std::abs (floored) < 9.0e18))
        return beat;
    const auto fl = (std::int64_t) floored;

    for (std::int64_t i = fl - 2; i <= fl + 2; ++i)
    {
        const double oi = grooveStepOffset (i, s), oj = grooveStepOffset (i + 1, s);
        const double a = (double) i + oi, b = (double) (i + 1) + oj;
        // Skips steps that the offsets have collapsed or reversed, and those that do not contain
        // p. The small slack keeps a position on a shared edge from falling between two steps.
        if (a >= b || a - 1e-9 > p || p > b + 1e-9)
            continue;

        double lo = 0.0, hi = 1.0;
        // 24 halvings narrow the fraction to 2^-24 of a step. Position 0.6667 from the example in
        // applyGroove leads back to 0.5.
        for (int n = 0; n < 24; ++n)
        {
            const double mid = (lo + hi) / 2.0;
            const double g = (double) i + mid + oi + (oj - oi) * grooveStepCurve (mid, s.tighten);
            if (p > g)
                lo = mid;
            else
                hi = mid;
        }
        return ((double) i + (lo + hi) / 2.0) * L;
    }
    return beat;
}

void applyGrooveToNotes (std::vector<model::NoteData>& notes, const GrooveSettings& s, bool remove)
{
    if (! s.isActive())
        return;
    const double L = stepLength (s);

    for (auto& note : notes)
    {
        double straight = remove ? removeGroove (note.startBeat, s) : note.startBeat;

        if (std::abs (s.accent) >= 0.0001f)
        {
            const auto index = reduceToCycle (roundToStep (straight / L), s);
            if (index % 2 != 0)
            {
                const auto h = (int) std::round ((double) s.accent * (double) s.amount * 28.0);
                if (h != 0)
                    note.velocity = std::clamp (note.velocity + (remove ? -h : h), 1, 127);
            }
        }

        const double grooved = applyGroove (straight, s);
        const double tail = std::clamp ((double) s.tail, -1.0, 1.0);
        if (tail < 0.9999 && std::abs (grooved - straight) > 1e-12)
        {
            // The end takes over the share of the move given by tail: 1 keeps the length, 0 keeps
            // the end in place, -1 moves the end the opposite way. A start moved 0.08 later at
            // tail 0 cuts a length of 0.25 to 0.17; removing adds it back. A result of 0.001 or
            // less leaves the length as it was.
            const double d = (1.0 - tail) * (grooved - straight);
            const double length = remove ? note.lengthBeats + d : note.lengthBeats - d;
            if (length > 0.001)
                note.lengthBeats = length;
        }
        note.startBeat = std::max (remove ? straight : grooved, 0.0);
    }
}
} // namespace glimmerkey::engines
