/*
 * Pulls a pitch, in fractional semitones, toward the notes that a 12-bit scale mask allows.
 * tuneOnset starts a note afresh: it drops the sticky target and seeds the retune offset, which
 * correctHeld then moves a little each held frame. Both choose their target through
 * snapToScaleSticky and fade the pull with flexWeight. The median keeps its own ring, which an
 * onset does not clear.
 */
#include "voice/engine/PitchCorrection.h"

#include "theory/TheoryMath.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
bool allowed (int mask, int note) noexcept
{
    // The double modulo keeps the bit index in 0..11 for negative notes: -1 gives 11, where a
    // plain % would give an invalid shift.
    return (mask >> (((note % 12) + 12) % 12) & 1) != 0;
}
} // namespace

int PitchCorrection::search (double x, double& bestDistance) const noexcept
{
    const int r = theory::roundToInt32 (x);
    const int mask = settings.tuneScaleMask.load (std::memory_order_relaxed) & 0xfff;
    bestDistance = std::abs (x - r);
    if (mask == 0)
        return r;
    int best = r;
    bool found = false;
    // These 13 neighbours cover every pitch class, so a mask with any bit set finds a note. With
    // only 60 and 62 near, 61.0 ties and stays at 60.
    for (int c = r - 6; c <= r + 6; ++c)
    {
        if (! allowed (mask, c))
            continue;
        const double d = std::abs (x - c);
        if (! found || d < bestDistance)
        {
            best = c;
            bestDistance = d;
            found = true;
        }
    }
    if (! found)
        bestDistance = std::abs (x - r);
    return found ? best : r;
}

int PitchCorrection::snapToScale (double x) const noexcept
{
    double distance = 0.0;
    return search (x, distance);
}

int PitchCorrection::snapToScaleSticky (double x) noexcept
{
    double distance = 0.0;
    int result = search (x, distance);
    const int mask = settings.tuneScaleMask.load (std::memory_order_relaxed) & 0xfff;
    // With 60 held and 62 allowed, 61.05 stays at 60 (1.05 < 0.95 + 0.15) and 61.1 moves to 62. A
    // held note that leaves the mask is dropped at once.
    if (hasSticky && allowed (mask, sticky) && std::abs (x - sticky) < distance + 0.15)
        result = sticky;
    sticky = result;
    hasSticky = true;
    return result;
}

double PitchCorrection::flexWeight (double d) const noexcept
{
    // Flex 0 gives full pull up to 0.5 semitones and none from 1.0; flex 1 narrows this to 0.1 and
    // 0.2.
    const double a = 1.0 - 0.8 * std::clamp ((double) settings.flexAmount.load (std::memory_order_relaxed), 0.0, 1.0);
    const double m = std::abs (d);
    if (m <= a / 2.0)
        return 1.0;
    if (m >= a)
        return 0.0;
    const double t = (a - m) / std::max (a / 2.0, 0.000001);
    return t * t * (3.0 - 2.0 * t);
}

double PitchCorrection::smoothPitchMedian (double x) noexcept
{
    medianRing[(size_t) medianWrite] = x;
    medianWrite = (medianWrite + 1) % (int) medianRing.size();
    medianFill = std::min (medianFill + 1, (int) medianRing.size());
    const int n = std::clamp (settings.pitchSmoothWin.load (std::memory_order_relaxed), 1, 13);
    if (n < 2 || medianFill < n)
        return x;
    std::array<double, 13> last {};
    // medianWrite already points at the next slot, so the newest value lies one behind it; adding
    // 13 keeps the index from going negative.
    for (int i = 0; i < n; ++i)
        last[(size_t) i] = medianRing[(size_t) ((medianWrite - 1 - i + 13) % 13)];
    std::nth_element (last.begin(), last.begin() + n / 2, last.begin() + n);
    return last[(size_t) (n / 2)];
}

PitchCorrection::Onset PitchCorrection::tuneOnset (double p, int shift) noexcept
{
    hasSticky = false;
    sticky = -1;
    onTargetFrames = 0;
    const int target = snapToScaleSticky (p);
    // Seeding the whole offset puts the onset on its target without a glide.
    retuneOffset = target - p;
    gateEnvelope = settings.tuneGate.load (std::memory_order_relaxed) ? 1.0 : 0.0;
    Onset onset;
    onset.tuned = shift + gateEnvelope * settings.autoTuneAmount.load (std::memory_order_relaxed) * flexWeight (retuneOffset) * retuneOffset + p;
    // The shift can carry a tuned pitch off the scale, so the note is snapped again after it.
    onset.note = settings.noteSnapKey.load (std::memory_order_relaxed) ? std::clamp (snapToScale (onset.tuned), 0, 127)
                                                                        : std::clamp (theory::roundToInt32 (onset.tuned), 0, 127);
    return onset;
}

double PitchCorrection::correctHeld (double o, double hopMs) noexcept
{
    gateEnvelope += ((settings.tuneGate.load (std::memory_order_relaxed) ? 1.0 : 0.0) - gateEnvelope) * 0.25;
    const double amount = settings.autoTuneAmount.load (std::memory_order_relaxed) * gateEnvelope;
    if (amount <= 0.001)
        return o;
    const double d = snapToScaleSticky (o) - o;
    onTargetFrames = std::abs (d) < 0.25 ? std::min (onTargetFrames + 1, 1000) : 0;
    // After 250 ms within 0.25 semitones of the target the pull starts to slow, fully so at 450
    // ms: with humanize 1, a 20 ms time constant becomes 100 ms.
    const double h = std::clamp ((onTargetFrames * hopMs - 250.0) / 200.0, 0.0, 1.0);
    const double humanize = settings.humanizeAmt.load (std::memory_order_relaxed);
    const double tau = std::max ((double) settings.retuneMs.load (std::memory_order_relaxed), 5.0) * (1.0 + 4.0 * humanize * h * h * (3.0 - 2.0 * h));
    retuneOffset += (d - retuneOffset) * (1.0 - std::exp (-hopMs / tau));
    return o + flexWeight (d) * amount * retuneOffset;
}
} // namespace glimmerkey::voice
