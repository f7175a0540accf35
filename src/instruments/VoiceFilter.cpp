/*
 * Filters a voice's audio one sample at a time, keeping separate state for two channels. The
 * cutoff and resonance setters clamp and store a value and raise the dirty flag; the next process
 * call with the filter enabled turns them into coefficients, so several changes between two
 * samples cost one recomputation. The sample then passes the optional drive and goes either into a
 * feedback comb or through one or two state-variable stages. The comb types need prepare first,
 * since it allocates their delay lines.
 */
#include "instruments/VoiceFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
}

namespace glimmerkey::instruments
{
const char* VoiceFilter::typeName (int t) noexcept
{
    // The order is fixed: an entry's index is the type number that process switches on.
    static const char* const names[numTypes] = { "LP 12", "LP 24", "HP 12", "BP 12", "Notch",
                                                 "HP 24", "BP 24", "Peak",  "Comb +", "Comb -" };
    return t >= 0 && t < numTypes ? names[t] : "?";
}

void VoiceFilter::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    dirty = true;
    // The longest delay is one period of 20 Hz, 2205 samples at 44100 Hz; with 8 spare the line
    // holds 2213, so processComb's limit of length - 4 (2209) doesn't cut it short.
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

void VoiceFilter::setCutoff (double hz) noexcept
{
    // std::clamp lets NaN through, and a NaN coefficient would poison the integrators until the
    // next reset.
    if (! std::isfinite (hz))
        return;
    hz = std::clamp (hz, 20.0, 20000.0);
    if (hz != cutoff)
    {
        cutoff = hz;
        dirty = true;
    }
}

void VoiceFilter::setResonance (double value) noexcept
{
    if (! std::isfinite (value))
        return;
    value = std::clamp (value, 0.0, 1.0);
    if (value != resonance)
    {
        resonance = value;
        dirty = true;
    }
}

void VoiceFilter::setDrive (double value) noexcept
{
    if (! std::isfinite (value))
        return;
    value = std::clamp (value, 0.0, 1.0);
    // The normaliser starts at 0, so the first call computes it even when the value equals the
    // default drive.
    if (value == drive && driveNormaliser != 0.0)
        return;
    drive = value;
    driveGain = 4.0 * drive + 1.0;
    // Dividing by this maps a driven input of 1 back to 1, so full scale keeps its level at any
    // drive.
    driveNormaliser = std::tanh (driveGain);
}

void VoiceFilter::updateCoefficients() noexcept
{
    const double r = std::clamp (resonance, 0.0, 1.0);
    const double fs = sampleRate;
    combDelay = fs / cutoff;
    combFeedback = 0.25 + 0.71 * r;
    // tan has its pole at half the sample rate, so the cutoff stops short of it: at 32000 Hz,
    // 20000 becomes 15680.
    g = std::tan (std::min (0.49 * fs, cutoff) * pi / fs);
    // Damping falls from 2 at resonance 0 to about 0.032 at resonance 1; less damping means a
    // higher peak.
    k = 1.0 / (0.5 * std::pow (10.0, 1.8 * r));
    resonant.c1 = 1.0 / (1.0 + g * (g + k));
    resonant.c2 = g * resonant.c1;
    resonant.c3 = g * resonant.c2;
    // The same stage with damping held at 2: the first half of LP 24 and HP 24 uses it, so
    // resonance acts once and not twice.
    fixed.c1 = 1.0 / (1.0 + g * (g + 2.0));
    fixed.c2 = g * fixed.c1;
    fixed.c3 = g * fixed.c2;
}

// The damping must be the one c was built from, or the high output no longer balances band and
// low.
VoiceFilter::StageOutput VoiceFilter::runStage (Stage& stage, const Coefficients& c, double damping, double x) noexcept
{
    const double band = c.c1 * stage.s1 + c.c2 * (x - stage.s2);
    const double low = stage.s2 + c.c2 * stage.s1 + c.c3 * (x - stage.s2);
    stage.s1 = 2.0 * band - stage.s1;
    stage.s2 = 2.0 * low - stage.s2;
    return { band, low, x - damping * band - low };
}

double VoiceFilter::processComb (double x, int channel) noexcept
{
    auto& line = combLines[(size_t) channel];
    const int length = (int) line.size();
    if (length <= 7)
        return x;
    // At least 2 samples back, both interpolated points are already written.
    const double delay = std::clamp (combDelay, 2.0, (double) (length - 4));
    int& write = combWrite[(size_t) channel];
    double h = (double) write - delay;
    if (h < 0.0)
        h += (double) length;
    // A tiny negative h plus length can round to length itself; the limit then reads slot 0
    // through next.
    const int i = std::min ((int) h, length - 1);
    const int next = i + 1 == length ? 0 : i + 1;
    const double delayed = line[(size_t) i] + (line[(size_t) next] - line[(size_t) i]) * (h - (double) i);
    const double y = type == 8 ? x + combFeedback * delayed : x - combFeedback * delayed;
    line[(size_t) write] = (float) y;
    if (++write >= length)
        write = 0;
    // Feedback can raise the peaks by up to 1 / (1 - feedback), 25 times at 0.96; this scales them
    // back to about the input's level.
    return (1.0 - combFeedback) * y;
}

float VoiceFilter::process (float input, int channel) noexcept
{
    if (! enabled)
        return input;
    if (dirty)
    {
        updateCoefficients();
        dirty = false;
    }
    channel = channel > 0 ? 1 : 0;
    double x = input;
    if (drive > 0.0)
        x = std::tanh (x * driveGain) / driveNormaliser * drive + (1.0 - drive) * x;

    if (type == 8 || type == 9)
        return (float) processComb (x, channel);

    auto& st = stages[(size_t) channel];
    const bool fixedFirst = type == 1 || type == 5;
    const auto first = runStage (st[0], fixedFirst ? fixed : resonant, fixedFirst ? 2.0 : k, x);
    double y;
    switch (type)
    {
        case 0: y = first.low; break;
        case 1: y = runStage (st[1], resonant, k, first.low).low; break;
        case 2: y = first.high; break;
        case 3: y = k * first.band; break;
        case 4: y = x - k * first.band; break;
        case 5: y = runStage (st[1], resonant, k, first.high).high; break;
        case 6: y = k * runStage (st[1], resonant, k, k * first.band).band; break;
        // The band output reaches x / k at the cutoff, so the boost there is 1 + 2.98 = 3.98
        // times, about 12 dB.
        case 7: y = x + 2.98 * k * first.band; break;
        default: y = x; break;
    }
    return (float) y;
}
} // namespace glimmerkey::instruments
