/*
 * Turns sung vowel frames into profile entries and grades the result. VowelHoldAccumulator sums
 * the frames of one hold, and hold() makes means and spreads of them. commitVowelHolds() merges
 * the low and high take of each vowel into one entry, and scoreVowelPass() reads those entries, so
 * the holds must be committed before they are scored.
 */
#include "voice/setup/VowelHolds.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
bool VowelHoldAccumulator::add (const VowelReading& r)
{
    ++frames;
    mapSum[0] += r.mapX;
    mapSum[1] += r.mapY;
    ++mapCount;
    // Brightness, resonance and pitch are summed under the F1 test, which is why hold() divides
    // them by f1Count. Notes become Hz before averaging: 69 gives 440 and 81 gives 880.
    if (r.f1 > 0.0f)
    {
        f1Sum += r.f1;
        f1Min = std::min (f1Min, (double) r.f1);
        f1Max = std::max (f1Max, (double) r.f1);
        ++f1Count;
        brightnessSum += r.brightness;
        resoSum += r.reso;
        pitchHzSum += r.pitchNote > 0.0f ? 440.0 * std::pow (2.0, (r.pitchNote - 69.0) / 12.0) : 0.0;
    }
    if (r.f2 > 0.0f)
    {
        f2Sum += r.f2;
        f2Min = std::min (f2Min, (double) r.f2);
        f2Max = std::max (f2Max, (double) r.f2);
        ++f2Count;
    }
    if (r.f1 > 0.0f && r.f2 > 0.0f)
    {
        ++bothCount;
        // Bands need both formants and a whole block, so they have a divisor of their own, which
        // may be smaller than the other counts.
        if (r.bandsValid)
        {
            for (size_t i = 0; i < 16; ++i)
                bandSums[i] += r.bands[i];
            ++bandFrames;
        }
    }
    // Six frames with F1 and six with F2 are enough, and they need not be the same frames.
    return f1Count > 5 && f2Count > 5 && mapCount > 0;
}

VowelHold VowelHoldAccumulator::hold() const
{
    VowelHold h;
    // One reading of each formant is enough here, less than add() asks for. The test also keeps
    // the divisions below from zero and the 1e9 starting minimum out of the spreads.
    if (mapCount <= 0 || f1Count <= 0 || f2Count <= 0)
        return h;
    h.mapPos = { (float) (mapSum[0] / mapCount), (float) (mapSum[1] / mapCount) };
    h.formantMean = { (float) (f1Sum / f1Count), (float) (f2Sum / f2Count) };
    h.formantSpread = { (float) (f1Max - f1Min), (float) (f2Max - f2Min) };
    h.extra = { (float) (brightnessSum / f1Count), (float) (resoSum / f1Count), (float) (pitchHzSum / f1Count) };
    if (bandFrames > 0)
        for (size_t i = 0; i < 16; ++i)
            h.bands[i] = (float) (bandSums[i] / bandFrames);
    h.captured = true;
    return h;
}

juce::String formatOrDash (float value)
{
    // The sign is tested before rounding, so 0.4 gives "0" and not the dashes.
    return value > 0.0f ? juce::String ((int) std::lround (value)) : juce::String ("--");
}

juce::String vowelHoldText (const VowelHoldSet& holds, int position)
{
    // Position 7 gives vowel 3 and, being odd, the high take. Clamping keeps an outside position
    // from indexing past the set.
    const int p = std::clamp (position, 0, vowelHoldCount - 1);
    const auto& h = holds[(size_t) p];
    return juce::String (VoiceProfile::vowelName (std::clamp (p / 2, 0, 4))) + (p % 2 == 1 ? " high" : " low") + "   F1 "
           + juce::String ((int) std::round (h.mapPos[0] * 100.0f)) + "%   F2 " + juce::String ((int) std::round (h.mapPos[1] * 100.0f)) + "%";
}

int countVowelTemplates (const VoiceProfile& profile) noexcept
{
    int n = 0;
    for (const auto& v : profile.vowels)
        for (const auto& s : v.shapes)
            if (s.f0 > 0.0f && s.reps > 0)
                ++n;
    return n;
}

void commitVowelHolds (const VowelHoldSet& holds, VoiceProfile& profile)
{
    for (int i = 0; i < VoiceProfile::vowelCount; ++i)
    {
        auto& entry = profile.vowels[(size_t) i];
        int n = 0;
        double f1 = 0, f2 = 0, b = 0, r = 0, f0 = 0;
        float spread1 = 0.0f, spread2 = 0.0f;
        for (int reg = 0; reg < 2; ++reg)
        {
            const auto& h = holds[(size_t) (2 * i + reg)];
            auto& shape = entry.shapes[(size_t) reg];
            if (! h.captured)
            {
                // A missing take empties its shape through f0 and reps, the two fields
                // countVowelTemplates() tests; the old band values stay in place.
                shape.f0 = 0.0f;
                shape.reps = 0;
                continue;
            }
            shape.v = h.bands;
            shape.f0 = h.extra[2];
            shape.reps = 1;
            ++n;
            f1 += h.formantMean[0];
            f2 += h.formantMean[1];
            b += h.extra[0];
            r += h.extra[1];
            f0 += h.extra[2];
            // The wider take counts, not the mean, so a steady take cannot hide a wandering one:
            // 30 and 90 Hz give 90.
            spread1 = std::max (spread1, h.formantSpread[0]);
            spread2 = std::max (spread2, h.formantSpread[1]);
        }
        // With neither take captured the whole entry goes back to its defaults, which also avoids
        // dividing by zero below.
        if (n == 0)
        {
            entry = VoiceProfile::Vowel {};
            continue;
        }
        entry.f1 = (float) (f1 / n);
        entry.f2 = (float) (f2 / n);
        entry.brightness = (float) (b / n);
        entry.reso = (float) (r / n);
        entry.f0 = (float) (f0 / n);
        entry.f1Spread = std::max (0.0f, spread1);
        entry.f2Spread = std::max (0.0f, spread2);
        entry.reps = n;
    }
}

VowelScore scoreVowelPass (const VowelHoldSet& holds, const VoiceProfile& profile)
{
    VowelScore result;
    if (! std::all_of (holds.begin(), holds.end(), [] (const VowelHold& h) { return h.captured; }))
        return result;
    const auto& v = profile.vowels;
    double wander = 0.0;
    for (const auto& e : v)
        wander += (e.f2Spread / std::max (e.f2, 1.0f) + e.f1Spread / std::max (e.f1, 1.0f)) / 2.0;
    wander /= VoiceProfile::vowelCount;

    double closest = 1e9;
    int pairA = 0, pairB = 1;
    for (int a = 0; a < VoiceProfile::vowelCount; ++a)
        for (int b = a + 1; b < VoiceProfile::vowelCount; ++b)
        {
            const auto& x = v[(size_t) a];
            const auto& y = v[(size_t) b];
            // Logarithms make the distance depend on ratios, so 300 against 600 Hz is as far apart
            // as 600 against 1200.
            const double d = std::hypot (std::log (x.f1 / std::max (y.f1, 1.0f)), std::log (x.f2 / std::max (y.f2, 1.0f)));
            if (d < closest)
            {
                closest = d;
                pairA = a;
                pairB = b;
            }
        }

    int registers = 0;
    for (const auto& e : v)
        if (e.shapes[0].reps > 0 && e.shapes[1].reps > 0 && e.shapes[1].f0 > 1.15f * e.shapes[0].f0)
            ++registers;

    // A wander of 0.08 costs 10 points, a closest distance of 0.11 costs 20 and three clear
    // registers out of five cost 8, leaving 62. The largest deductions, 40, 40 and 20, add up to
    // 100.
    const double w = std::clamp ((wander - 0.04) * 250.0, 0.0, 40.0);
    const double c = std::clamp ((0.22 - closest) / 0.22 * 40.0, 0.0, 40.0);
    const double r = (5 - registers) * 4.0;
    result.score = (int) std::clamp (std::round (100.0 - w - c - r), 0.0, 100.0);
    // The pitch advice comes last and needs at least three vowels without a clear high take, as
    // two cost exactly 8.
    if (c >= w && c > 8.0)
        result.verdict = juce::String (VoiceProfile::vowelName (pairA)) + " and " + VoiceProfile::vowelName (pairB)
                         + " sit close - exaggerate one and redo it";
    else if (w > 8.0)
        result.verdict = "holds wandered - keep the mouth shape frozen";
    else if (r > 8.0)
        result.verdict = "sing the HIGH takes clearly higher than the low";
    else
        result.verdict = "clean separation, steady holds";
    return result;
}
} // namespace glimmerkey::voice
