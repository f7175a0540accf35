#include "instruments/soundfont/SoundFontEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glimmerkey::instruments
{
namespace
{
constexpr int32_t sustainForever = 2147483647;
constexpr int32_t doneForever = 134217727;
/** The amplitude envelope's decay and release fall 100 dB over their nominal time: a constant
    rate in dB, from full scale to the -100 dB where a voice is silent. */
constexpr double fullScaleNepers = 11.512925464970229; // ln (10^5)
/** The quick end (a release of no length) keeps its 10 ms fade of 80 dB. */
constexpr double quickEndNepers = 9.226;
constexpr float silentLevel = 1.0e-5f; // -100 dB

/** Whole samples of a segment, kept inside an int. */
int32_t samplesOf (double seconds, double rate) noexcept
{
    return (int32_t) std::clamp (seconds * rate, -1.0, 2.0e9);
}

float perKeySeconds (float timecents, float perKey, int key) noexcept
{
    const double sum = (60 - key) * (double) perKey + timecents;
    return sum < -10000.0 ? 0.0f : (float) std::exp2 (sum / 1200.0);
}

/** The format's convex curve at x in 0..1, the shape of the modulation envelope's attack: the
    mirror of the concave velocity curve, 0 at 0, past 0.6 by a tenth of the way and 1 at 1. */
float convexCurve (float x) noexcept
{
    if (x >= 1.0f)
        return 1.0f;
    if (x <= 0.0f)
        return 0.0f;
    return std::max (0.0f, 1.0f + (float) ((40.0 / 96.0) * std::log10 ((double) x)));
}
} // namespace

void SoundFontEnvelope::setup (Envelope& env, const SoundFontEngine::EnvelopeParams& params, int key, int velocity,
                               bool amplitude, double rate)
{
    env = Envelope {};
    env.parameters = params;
    if (params.keynumToHold != 0.0f)
        env.parameters.hold = perKeySeconds (params.hold, params.keynumToHold, key);
    if (params.keynumToDecay != 0.0f)
        env.parameters.decay = perKeySeconds (params.decay, params.keynumToDecay, key);
    env.velocity = (uint8_t) std::clamp (velocity, 0, 127);
    env.amplitude = amplitude;
    env.segment = Envelope::none;
    nextSegment (env, rate);
}

void SoundFontEnvelope::nextSegment (Envelope& env, double rate)
{
    const auto& p = env.parameters;
    switch (env.segment)
    {
        case Envelope::none:
            if (const int32_t n = samplesOf (p.delay, rate); n > 0)
            {
                env.segment = Envelope::delay;
                env.level = 0.0f;
                env.slope = 0.0f;
                env.exponential = false;
                env.samplesUntilNext = n;
                return;
            }
            [[fallthrough]];
        case Envelope::delay:
        {
            // The attack takes the font's time at every velocity: a velocity-shortened attack
            // would move a pitch or cutoff sweep several times faster than the font asks.
            if (const int32_t n = samplesOf (p.attack, rate); n > 0)
            {
                env.segment = Envelope::attack;
                env.level = 0.0f;
                env.attackProgress = 0.0f;
                env.slope = 1.0f / (float) n;
                env.exponential = false;
                env.samplesUntilNext = n;
                return;
            }
            [[fallthrough]];
        }
        case Envelope::attack:
            if (const int32_t n = samplesOf (p.hold, rate); n > 0)
            {
                env.segment = Envelope::hold;
                env.level = 1.0f;
                env.slope = 0.0f;
                env.samplesUntilNext = n;
                return;
            }
            [[fallthrough]];
        case Envelope::hold:
            if (const int32_t n = samplesOf (p.decay, rate); n > 0)
            {
                env.level = 1.0f;
                int32_t length = n;
                if (env.amplitude)
                {
                    const double perSample = -fullScaleNepers / n;
                    env.exponential = true;
                    env.slope = (float) std::exp (perSample);
                    if (p.sustain > 0.0f)
                        length = (int32_t) std::clamp (std::log ((double) p.sustain) / perSample, 0.0, 2.0e9);
                }
                else
                {
                    env.exponential = false;
                    env.slope = -1.0f / (float) n;
                    length = samplesOf (p.decay * (1.0 - p.sustain), rate);
                }
                if (length > 0)
                {
                    env.segment = Envelope::decay;
                    env.samplesUntilNext = length;
                    return;
                }
            }
            [[fallthrough]];
        case Envelope::decay:
            env.segment = Envelope::sustain;
            env.level = p.sustain;
            env.slope = 0.0f;
            env.samplesUntilNext = sustainForever;
            return;
        case Envelope::sustain:
        {
            int32_t n = samplesOf (p.release, rate);
            env.segment = Envelope::release;
            env.exponential = env.amplitude;
            if (p.release <= 0.0f || n <= 0)
            {
                n = std::max<int32_t> (1, samplesOf (0.01, rate));
                env.samplesUntilNext = n;
                env.slope = env.amplitude ? (float) std::exp (-quickEndNepers / n) : -env.level / (float) n;
                return;
            }
            if (! env.amplitude)
            {
                env.samplesUntilNext = n;
                env.slope = -env.level / (float) n;
                return;
            }
            // From the level it has now, at 100 dB per release time, until -100 dB: a voice
            // released from a quiet sustain ends sooner than one released at full scale.
            const double perSample = -fullScaleNepers / n;
            env.slope = (float) std::exp (perSample);
            const double toSilence = env.level > silentLevel ? std::log ((double) silentLevel / env.level) / perSample : 0.0;
            env.samplesUntilNext = (int32_t) std::clamp (std::ceil (toSilence), 1.0, 2.0e9);
            return;
        }
        default:
            env.segment = Envelope::done;
            env.level = 0.0f;
            env.slope = 0.0f;
            env.exponential = false;
            env.samplesUntilNext = doneForever;
            return;
    }
}

void SoundFontEnvelope::advance (Envelope& env, int n, double rate)
{
    // A segment that ends inside the n samples hands the rest of them to the next: each segment
    // keeps its own length instead of stretching to the end of a sub-block, so a millisecond's
    // delay, attack or hold does not start a pitch sweep a sub-block late.
    while (n > 0)
    {
        if (env.samplesUntilNext <= 0)
            nextSegment (env, rate);
        const int step = (int) std::min<int64_t> (n, env.samplesUntilNext);
        if (env.slope != 0.0f)
        {
            if (env.exponential)
            {
                // Sub-blocks are nearly always the same length: the segment's factor for one is kept.
                if (step != env.factorSamples || env.slope != env.factorSlope)
                {
                    env.factor = std::pow (env.slope, (float) step);
                    env.factorSamples = step;
                    env.factorSlope = env.slope;
                }
                env.level *= env.factor;
            }
            else if (env.segment == Envelope::attack && ! env.amplitude)
            {
                // The modulation envelope rises convex (a pitch or cutoff it drives moves fast
                // first, as the format has it); the volume envelope's attack stays linear in
                // amplitude.
                env.attackProgress += env.slope * (float) step;
                env.level = convexCurve (env.attackProgress);
            }
            else
                env.level += env.slope * (float) step;
        }
        env.samplesUntilNext -= step;
        n -= step;
        if (env.samplesUntilNext <= 0)
            nextSegment (env, rate);
    }
}

void SoundFontEnvelope::release (Envelope& env, double rate)
{
    env.segment = Envelope::sustain;
    nextSegment (env, rate);
}
} // namespace glimmerkey::instruments
