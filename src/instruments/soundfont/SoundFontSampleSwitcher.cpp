/*
 * Moves a bent, playing voice onto another region of its preset whose root lies nearer the bent
 * pitch. trySwitch first rules out voices that cannot or need not move, then copies the voice into
 * a free slot, replaces what depends on the region, and searches for the start that best lines up
 * with the old voice's coming output. After matching energy it sets the crossfade fields of both
 * voices, which the render code advances until it frees the old one. The chosen offset goes into
 * the engine's lastSwitch, so voices sharing a playIndex within one render call shift alike.
 */
#include "instruments/soundfont/SoundFontSampleSwitcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace glimmerkey::instruments
{
namespace
{
constexpr int maxWindow = 512;
constexpr int levelPoints = 32;

double pearson (const std::array<float, levelPoints>& a, const std::array<float, levelPoints>& b) noexcept
{
    double ma = 0.0, mb = 0.0;
    for (int i = 0; i < levelPoints; ++i)
    {
        ma += a[(std::size_t) i];
        mb += b[(std::size_t) i];
    }
    ma /= levelPoints;
    mb /= levelPoints;
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = 0; i < levelPoints; ++i)
    {
        const double da = a[(std::size_t) i] - ma, db = b[(std::size_t) i] - mb;
        ab += da * db;
        aa += da * da;
        bb += db * db;
    }
    // A flat contour has no shape to compare and would divide by zero; 0 stays below the 0.2
    // levelTableStart demands.
    if (bb <= 1e-9 || aa <= 0.0)
        return 0.0;
    return ab / std::sqrt (aa * bb);
}

double wrapIntoLoop (double position, uint32_t loopStart, uint32_t loopEnd) noexcept
{
    // loopEnd is the last sample inside the loop, hence the + 1 in the length: with a loop of 100
    // to 199, position 205.5 becomes 100 + fmod (105.5, 100) = 105.5. Bounds of 0 and 0, as set
    // for an unlooped copy, leave the position alone.
    if (loopStart < loopEnd && position >= loopEnd + 1.0)
        position = loopStart + std::fmod (position - loopStart, (double) (loopEnd - loopStart + 1));
    return position;
}
} // namespace

double SoundFontSampleSwitcher::stepOf (const Voice& v) const { return SoundFontEngine::stepAt (v, v.pitchCents); }

double SoundFontSampleSwitcher::readAt (const Voice& v, double position) const
{
    return engine.readSampleLinear (*v.region, v.loopStart, v.loopEnd, position);
}

void SoundFontSampleSwitcher::failed (Voice& v) const
{
    // Blocks further attempts for about 0.1 s, since trySwitch subtracts n per call: 4800 at 48
    // kHz with blocks of 512 skips ten calls.
    v.switchCooldown = (int32_t) (0.1 * engine.outputSampleRate);
}

const SoundFontEngine::Region* SoundFontSampleSwitcher::regionFor (const Voice& v, int key) const
{
    const auto& regions = engine.presets[(std::size_t) v.presetIndex].regions;
    const int vel = std::clamp ((int) (v.velocity * 127.0f), 0, 127);
    const auto matches = [key, vel] (const Region& r) {
        return key >= r.loKey && key <= r.hiKey && vel >= r.loVel && vel <= r.hiVel;
    };
    // The rank counts matching regions only, so layer 1 means the second region that covers this
    // key and velocity, wherever it stands in the list.
    int rank = 0;
    for (const auto& r : regions)
        if (matches (r) && rank++ == v.layer)
            return &r;
    // Fewer layers here: the one placed nearest in the stereo field.
    const Region* nearest = nullptr;
    float nearestPan = std::numeric_limits<float>::max();
    for (const auto& r : regions)
        if (matches (r) && std::abs (r.pan - v.region->pan) < nearestPan)
        {
            nearestPan = std::abs (r.pan - v.region->pan);
            nearest = &r;
        }
    return nearest;
}

const SoundFontEngine::Region* SoundFontSampleSwitcher::findCandidate (const Voice& v, double t, double u) const
{
    const int centre = (int) (t + 0.5);
    const Region* best = nullptr;
    // A candidate must be more than half a semitone nearer than the current region, which stops a
    // voice hopping between near-equal roots. With t = 62 and u = 2, a root of 63 (distance 1)
    // passes the limit of 1.5, while one of 60.4 (distance 1.6) does not.
    double bestDistance = u - 0.5;
    for (int k = std::max (0, centre - 7); k <= std::min (127, centre + 7); ++k)
    {
        const Region* r = regionFor (v, k);
        // Distance to the root in semitones only describes the transposition when a key is worth
        // 100 cents.
        if (r == nullptr || r == v.region || r->pitchKeytrack != 100)
            continue;
        const double d = std::abs (t - r->rootPitch());
        if (d < bestDistance)
        {
            bestDistance = d;
            best = r;
        }
    }
    return best;
}

SoundFontEngine::Voice* SoundFontSampleSwitcher::freeSlot (const Voice& except)
{
    // The pool is not grown here; with no free voice the switch is given up.
    for (auto& slot : engine.voices)
        if (slot.isFree() && &slot != &except)
            return &slot;
    return nullptr;
}

double SoundFontSampleSwitcher::levelTableStart (const Voice& old, const Voice& next, double start, double oldStep,
                                                 double newStep) const
{
    const auto& table = engine.levelTable;
    const auto level = [&table] (double position) {
        // The table has one entry per 240 pool samples; positions outside it use its first or last
        // entry.
        const auto index = std::min ((std::size_t) std::max (0.0, position / 240.0), table.size() - 1);
        return table[index];
    };
    std::array<float, levelPoints> oldValues {}, newValues {};
    double mean = 0.0;
    for (int j = 0; j < levelPoints; ++j)
    {
        oldValues[(std::size_t) j] = level (wrapIntoLoop (old.position + j * 240.0 * oldStep, old.loopStart, old.loopEnd));
        mean += oldValues[(std::size_t) j];
    }
    mean /= levelPoints;
    double variance = 0.0;
    for (float x : oldValues)
        variance += (x - mean) * (x - mean);
    // A nearly steady level (standard deviation of 0.5 or less in table units) gives nothing to
    // match, so the search is skipped.
    if (variance / levelPoints <= 0.25)
        return start;

    const double loopSize = (double) next.loopEnd - next.loopStart + 1.0;
    // Starts lie about 120 output samples apart, half the contour's spacing, capped at 400 to
    // bound the work: a loop of 12000 at step 1 gives 100. Limiting to 1e6 first keeps the
    // conversion to int in range.
    const int candidates = std::clamp ((int) std::min (loopSize / (newStep * 120.0), 1.0e6), 1, 400);
    double bestCorrelation = 0.2;
    double best = start;
    for (int k = 0; k < candidates; ++k)
    {
        const double from = next.loopStart + k * loopSize / candidates;
        for (int j = 0; j < levelPoints; ++j)
            newValues[(std::size_t) j] = level (wrapIntoLoop (from + j * 240.0 * newStep, next.loopStart, next.loopEnd));
        const double c = pearson (oldValues, newValues);
        if (c > bestCorrelation)
        {
            bestCorrelation = c;
            best = from;
        }
    }
    return best;
}

SoundFontEngine::Voice* SoundFontSampleSwitcher::trySwitch (Voice& v, int n)
{
    // A voice takes part in one crossfade at a time, and a releasing one is left to fade out where
    // it is.
    if (v.crossfadeState != 0 || v.ampEnv.releasing())
        return nullptr;
    if (v.switchCooldown >= 1)
    {
        v.switchCooldown -= n;
        return nullptr;
    }
    const double r = engine.outputSampleRate > 0.0f ? engine.outputSampleRate : 44100.0;
    double bend = 0.0;
    if (v.channel >= 0 && v.channel < (int) engine.channels.size())
        bend = SoundFontEngine::channelShift (engine.channels[(std::size_t) v.channel]);
    if (std::abs (bend) < 0.5)
        return nullptr;

    const Region& old = *v.region;
    if (old.pitchKeytrack != 100)
    {
        failed (v);
        return nullptr;
    }
    // Both are in semitones: key 60 bent up by 2 with a root of 60 gives t = 62 and u = 2.
    const double t = v.key + bend;
    const double u = std::abs (t - old.rootPitch());
    if (u < 0.75)
        return nullptr;

    const Region* candidate = findCandidate (v, t, u);
    // Looped and unlooped recordings are never paired, because the start and wrapping below assume
    // both behave alike.
    if (candidate == nullptr || candidate->loops() != v.loops())
    {
        failed (v);
        return nullptr;
    }
    Voice* slot = freeSlot (v);
    if (slot == nullptr)
    {
        failed (v);
        return nullptr;
    }

    // The same time into the other recording.
    double start = (v.position - old.offset) / old.sampleRate * candidate->sampleRate + candidate->offset;
    // Inside its loop the old voice has no matching time, so the new one begins at its own loop
    // start. During the attack the time is kept but capped there.
    if (v.loops())
        start = v.position >= v.loopStart ? (double) candidate->loopStart : std::min (start, (double) candidate->loopStart);
    else if (start >= (double) candidate->end - 64.0)
    {
        failed (v);
        return nullptr;
    }

    Voice& next = *slot;
    // The copy carries envelopes, LFOs and playIndex on without a restart, so it must precede the
    // assignments below, which swap in the candidate's values.
    next = v;
    next.region = candidate;
    const int velocity = std::clamp ((int) (v.velocity * 127.0f), 0, 127);
    // Takes the old region's share out of the gain and puts the candidate's in: attenuation going
    // from 6 to 10 lowers the note by 4 dB.
    next.noteGainDb = v.noteGainDb + old.attenuation - candidate->attenuation - SoundFontEngine::velocityGainDb (old, velocity)
                      + SoundFontEngine::velocityGainDb (*candidate, velocity) - SoundFontEngine::resonanceGainDb (old)
                      + SoundFontEngine::resonanceGainDb (*candidate);
    next.filterFcOffset = SoundFontEngine::velocityFilterOffset (*candidate, velocity);
    // Only the region's own depth is exchanged: 35 cents with an old depth of 10 and a new one of
    // 15 becomes 40, keeping the other 25.
    next.vibratoCents = v.vibratoCents - (float) old.vibLfoToPitch + (float) candidate->vibLfoToPitch;
    float panOffset = 0.0f;
    if (v.channel >= 0 && v.channel < (int) engine.channels.size())
        panOffset = engine.channels[(std::size_t) v.channel].panOffset;
    SoundFontEngine::panGains (candidate->pan + panOffset, next.panLeft, next.panRight);
    engine.calcPitchRatio (next, bend);
    next.loopStart = candidate->loops() ? candidate->loopStart : 0;
    next.loopEnd = candidate->loops() ? candidate->loopEnd : 0;
    // The copied filter history and cached cutoff belong to the old recording, so the filter
    // starts afresh.
    next.lowpass = SoundFontEngine::Lowpass {};
    SoundFontEngine::setupLowpass (next.lowpass, candidate->initialFilterFc + (double) next.filterFcOffset, candidate->initialFilterQ, r);

    // Alignment: about two periods of the old voice's coming output against starts one period
    // apart at most in the new recording.
    const double oldStep = stepOf (v), newStep = stepOf (next);
    // 8.1758 Hz is MIDI key 0, so t = 69 gives 440 Hz. At 48 kHz two periods are then 218 output
    // samples; pitches below 187.5 Hz reach the 512 cap.
    const double f = 8.1758 * std::exp2 (t / 12.0);
    const int window = std::clamp ((int) std::min (r * 2.0 / f, 1.0e6), 64, maxWindow);
    // One period in pool samples of the new recording, the unit its positions use; the tries
    // divide it evenly.
    const double period = r / f * newStep;
    const int tries = std::clamp ((int) std::min (period, 1.0e6), 1, 24);

    std::array<float, maxWindow> reference {};
    double referenceEnergy = 0.0;
    for (int j = 0; j < window; ++j)
    {
        reference[(std::size_t) j] = (float) readAt (v, v.position + j * oldStep);
        referenceEnergy += reference[(std::size_t) j] * (double) reference[(std::size_t) j];
    }

    double h = start;
    double correlation = 0.0;
    auto& cache = engine.lastSwitch;
    if (cache.renderCounter == engine.renderCounter && cache.playIndex == v.playIndex)
    {
        // The offset is relative because each layer has its own start; reusing it keeps the
        // layers' phase relation.
        h = start + cache.offset;
        correlation = cache.correlation;
    }
    else
    {
        // The contour search needs the old voice to be in its loop and a new loop longer than 0.05
        // s (2205 samples at 44100).
        if (! engine.levelTable.empty() && next.loops() && start == (double) next.loopStart
            && (double) next.loopEnd - next.loopStart > 0.05 * candidate->sampleRate)
            h = levelTableStart (v, next, start, oldStep, newStep);

        // Starting at minus infinity lets the first try win even if every correlation is negative;
        // on silence all score 0 and the first stays.
        double bestCorrelation = -std::numeric_limits<double>::infinity();
        double best = h;
        for (int i = 0; i < tries; ++i)
        {
            const double from = h + i * period / tries;
            double cross = 0.0, energy = 0.0;
            for (int k = 0; k < window; ++k)
            {
                const double x = readAt (next, from + k * newStep);
                cross += reference[(std::size_t) k] * x;
                energy += x * x;
            }
            const double c = (referenceEnergy <= 1e-12 || energy <= 1e-12) ? 0.0 : cross / std::sqrt (referenceEnergy * energy);
            if (c > bestCorrelation)
            {
                bestCorrelation = c;
                best = from;
            }
        }
        h = best;
        correlation = bestCorrelation;
    }
    // A contour start near the loop's end plus part of a period can pass the end.
    if (next.loops() && h >= next.loopEnd + 1.0)
        h = wrapIntoLoop (h, next.loopStart, next.loopEnd);
    next.position = std::max (h, (double) candidate->offset);

    // Level: the new recording's energy over the next 4096 samples matched to the old one's.
    double oldEnergy = 0.0, newEnergy = 0.0;
    for (int j = 0; j < 4096; ++j)
    {
        const double a = readAt (v, v.position + j * oldStep), b2 = readAt (next, next.position + j * newStep);
        oldEnergy += a * a;
        newEnergy += b2 * b2;
    }
    // Removes the correction left by an earlier switch, so corrections do not pile up.
    const float base = next.noteGainDb - v.gainCorrectionDb;
    float m = 0.0f;
    // Energy is measured before gain, so the gain difference is added. If the old energy is four
    // times the new, with gains of -10 and a base of -12, m = 6.02 + 2 = 8.02 and the new gain is
    // -3.98. Silence on either side leaves m at 0.
    if (oldEnergy > 1e-9 && newEnergy > 1e-9)
        m = (float) (10.0 * std::log10 (oldEnergy / newEnergy)) + v.noteGainDb - base;
    m = std::clamp (m, -12.0f, 12.0f);
    next.gainCorrectionDb = m;
    next.noteGainDb = base + m;

    const float c = std::clamp ((float) correlation, 0.0f, 1.0f);
    cache = { engine.renderCounter, v.playIndex, h - start, c };

    // The 5 ms floor also keeps the step below from dividing by zero.
    const float seconds = std::max (0.005f, engine.crossfadeSeconds);
    // 1 fades in and -1 fades out; an equal position and step make both finish together.
    next.crossfadeState = 1;
    v.crossfadeState = -1;
    next.crossfadePos = v.crossfadePos = 0.0f;
    next.crossfadeStep = v.crossfadeStep = (float) (1.0 / (seconds * r));
    next.correlation = v.correlation = c;
    next.switchCooldown = (int32_t) (0.1 * r);
    return &next;
}
} // namespace glimmerkey::instruments
