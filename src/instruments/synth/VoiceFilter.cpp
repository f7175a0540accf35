/*
 * Filters a voice's stereo signal with one of ten types: eight built from one or two
 * state-variable stages and two feedback combs. The setters only store inputs and mark the
 * coefficients stale; they are worked out again when the next sample or block runs. Each channel
 * has its own stage and comb memory, shared by the single-sample and block paths, so the two can
 * follow each other without a break. Prepare must come first, as it sizes the comb lines.
 */
#include "instruments/synth/VoiceFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr double pi = 3.14159265358979323846;
}

namespace glimmerkey::instruments
{
// The order matches the type numbers in process and processStereo; a new or moved name needs the
// same change there.
const char* VoiceFilter::typeName (int t) noexcept
{
    static const char* const names[numTypes] = { "LP 12", "LP 24", "HP 12", "BP 12", "Notch",
                                                 "HP 24", "BP 24", "Peak",  "Comb +", "Comb -" };
    return t >= 0 && t < numTypes ? names[t] : "?";
}

void VoiceFilter::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    dirty = true;
    // The longest comb delay belongs to the lowest cutoff, 20 Hz: at 48000 Hz that is 2400
    // samples, and the 8 extra leave room for the interpolation and the delay limit.
    const auto length = (size_t) std::floor (sampleRate / 20.0) + 8;
    for (auto& line : combLines)
        line.assign (length, 0.0f);
    reset();
}

void VoiceFilter::reset() noexcept
{
    for (auto& channel : stages)
        for (auto& stage : channel)
            stage = {};
    for (auto& line : combLines)
        std::fill (line.begin(), line.end(), 0.0f);
    combWrite = {};
}

void VoiceFilter::setCoefficientInput (double& field, double value, double lo, double hi) noexcept
{
    if (! std::isfinite (value))
        return;
    value = std::clamp (value, lo, hi);
    // Only a real change marks the coefficients stale, so repeating a value each span costs no tan
    // or pow.
    if (value != field)
    {
        field = value;
        dirty = true;
    }
}

void VoiceFilter::setCutoff (double hz) noexcept { setCoefficientInput (cutoff, hz, 20.0, 20000.0); }
void VoiceFilter::setResonance (double value) noexcept { setCoefficientInput (resonance, value, 0.0, 1.0); }

void VoiceFilter::setDrive (double value) noexcept
{
    if (! std::isfinite (value))
        return;
    value = std::clamp (value, 0.0, 1.0);
    // A normaliser of 0 means it was never worked out: the gain is at least 1, so its tanh cannot
    // be 0. Without this test a first call with the current drive would return too early.
    if (value == drive && driveNormaliser != 0.0)
        return;
    drive = value;
    driveGain = 4.0 * drive + 1.0;
    driveNormaliser = std::tanh (driveGain);
}

void VoiceFilter::updateCoefficients() noexcept
{
    const double r = std::clamp (resonance, 0.0, 1.0);
    const double fs = sampleRate;
    // The comb's delay is one period of the cutoff, 100 samples for 480 Hz at 48000 Hz. Its
    // feedback runs from 0.25 to 0.96 and stays below 1, so the ringing dies away.
    combDelay = fs / cutoff;
    combFeedback = 0.25 + 0.71 * r;
    // The tangent grows without limit towards half the sample rate, so the cutoff stops at 0.49 of
    // the rate.
    g = std::tan (std::min (0.49 * fs, cutoff) * pi / fs);
    // Damping falls as resonance rises: k is 2 at resonance 0 and about 0.032 at 1.
    k = 1.0 / (0.5 * std::pow (10.0, 1.8 * r));
    resonant.set (1.0 / (1.0 + g * (g + k)), g);
    // The same stage with the damping held at 2, for the first half of the 24 dB low- and
    // high-pass, so that only the second half resonates.
    fixed.set (1.0 / (1.0 + g * (g + 2.0)), g);
}

double VoiceFilter::processComb (double x, int channel) noexcept
{
    auto& line = combLines[(size_t) channel];
    const int length = (int) line.size();
    // Lines not yet sized by prepare let the signal through; this also keeps the limits of the
    // clamp below in order.
    if (length <= 7)
        return x;
    const double delay = std::clamp (combDelay, 2.0, (double) (length - 4));
    int& write = combWrite[(size_t) channel];
    // The read position lies a fractional delay behind the write position and wraps: write 10,
    // delay 100 and length 2408 give -90 + 2408 = 2318.
    double h = (double) write - delay;
    if (h < 0.0)
        h += (double) length;
    // A tiny negative h can round up to the full length when wrapped, so the index is capped.
    const int i = std::min ((int) h, length - 1);
    const int next = i + 1 == length ? 0 : i + 1;
    const double delayed = line[(size_t) i] + (line[(size_t) next] - line[(size_t) i]) * (h - (double) i);
    const double y = type == 8 ? x + combFeedback * delayed : x - combFeedback * delayed;
    line[(size_t) write] = (float) y;
    if (++write >= length)
        write = 0;
    // Feedback can raise the peaks by up to 1 / (1 - feedback), 25 times at 0.96; this factor
    // takes that back.
    return (1.0 - combFeedback) * y;
}

void VoiceFilter::prepareToRun() noexcept
{
    if (dirty)
    {
        updateCoefficients();
        dirty = false;
    }
}

template <int Type, typename V>
V VoiceFilter::stateVariable (std::array<StageOf<V>, 2>& st, V x) const noexcept
{
    // The damping passed to a stage must belong to its coefficient set: 2.0 with fixed, k with
    // resonant.
    constexpr bool fixedFirst = Type == 1 || Type == 5;
    const auto first = runStage (st[0], fixedFirst ? fixed : resonant, fixedFirst ? 2.0 : k, x);
    // The type is a template argument, so the choice costs nothing per sample. Multiplying band by
    // k offsets its growth with resonance.
    if constexpr (Type == 0)
        return first.low;
    else if constexpr (Type == 1)
        return runStage (st[1], resonant, k, first.low).low;
    else if constexpr (Type == 2)
        return first.high;
    else if constexpr (Type == 3)
        return first.band * k;
    else if constexpr (Type == 4)
        return x - first.band * k;
    else if constexpr (Type == 5)
        return runStage (st[1], resonant, k, first.high).high;
    else if constexpr (Type == 6)
        return runStage (st[1], resonant, k, first.band * k).band * k;
    else
        return x + first.band * (2.98 * k);
}

template <int Type>
void VoiceFilter::runBlock (float* left, float* right, int n) noexcept
{
    using Pair = juce::dsp::SIMDRegister<double>;
    // The paired path below leaves out the drive stage, so any drive takes this one, as does a
    // register that does not hold exactly two doubles.
    if (drive > 0.0 || Pair::size() != 2)
    {
        for (int i = 0; i < n; ++i)
        {
            left[i] = (float) stateVariable<Type> (stages[0], driven (left[i]));
            right[i] = (float) stateVariable<Type> (stages[1], driven (right[i]));
        }
        return;
    }
    // Both channels share their coefficients: run them side by side in one register.
    std::array<StageOf<Pair>, 2> pair;
    // Lane 0 carries the left channel and lane 1 the right.
    for (size_t st = 0; st < 2; ++st)
    {
        pair[st].s1.set (0, stages[0][st].s1);
        pair[st].s1.set (1, stages[1][st].s1);
        pair[st].s2.set (0, stages[0][st].s2);
        pair[st].s2.set (1, stages[1][st].s2);
    }
#if defined(__SSE2__)
    // The pair is built and taken apart in registers: setting its halves through memory and
    // reading it back whole stalled every sample on a store the load could not be forwarded from.
    for (int i = 0; i < n; ++i)
    {
        const __m128d x = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));
        const __m128 y = _mm_cvtpd_ps (stateVariable<Type> (pair, Pair::fromNative (x)).value);
        _mm_store_ss (left + i, y);
        _mm_store_ss (right + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        Pair x;
        x.set (0, left[i]);
        x.set (1, right[i]);
        const Pair y = stateVariable<Type> (pair, x);
        left[i] = (float) y.get (0);
        right[i] = (float) y.get (1);
    }
#endif
    // The memory goes back to the per-channel stages, where the next block or single sample picks
    // it up.
    for (size_t st = 0; st < 2; ++st)
    {
        stages[0][st] = { pair[st].s1.get (0), pair[st].s2.get (0) };
        stages[1][st] = { pair[st].s1.get (1), pair[st].s2.get (1) };
    }
}

// While the filter is off its memory stays frozen, and it resumes from there unless reset.
float VoiceFilter::process (float input, int channel) noexcept
{
    if (! enabled)
        return input;
    prepareToRun();
    channel = channel > 0 ? 1 : 0;
    const double x = driven (input);
    auto& st = stages[(size_t) channel];
    switch (type)
    {
        case 0: return (float) stateVariable<0> (st, x);
        case 1: return (float) stateVariable<1> (st, x);
        case 2: return (float) stateVariable<2> (st, x);
        case 3: return (float) stateVariable<3> (st, x);
        case 4: return (float) stateVariable<4> (st, x);
        case 5: return (float) stateVariable<5> (st, x);
        case 6: return (float) stateVariable<6> (st, x);
        case 7: return (float) stateVariable<7> (st, x);
        case 8:
        case 9: return (float) processComb (x, channel);
        default: return (float) x;
    }
}

void VoiceFilter::processStereo (float* left, float* right, int n) noexcept
{
    if (! enabled)
        return;
    prepareToRun();
    switch (type)
    {
        case 0: runBlock<0> (left, right, n); break;
        case 1: runBlock<1> (left, right, n); break;
        case 2: runBlock<2> (left, right, n); break;
        case 3: runBlock<3> (left, right, n); break;
        case 4: runBlock<4> (left, right, n); break;
        case 5: runBlock<5> (left, right, n); break;
        case 6: runBlock<6> (left, right, n); break;
        case 7: runBlock<7> (left, right, n); break;
        // The combs run sample by sample. Each channel has its own line and write position, so
        // interleaving them is harmless.
        default:
            for (int i = 0; i < n; ++i)
            {
                left[i] = process (left[i], 0);
                right[i] = process (right[i], 1);
            }
            break;
    }
}
} // namespace glimmerkey::instruments
