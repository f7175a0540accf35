#include "instruments/synth/VoiceFilter.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
void VoiceFilter::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    dirty = true;
    for (auto& line : lines)
        line.assign ((std::size_t) std::floor (sampleRate / 20.0) + 8, 0.0f);
    reset();
}

void VoiceFilter::reset() noexcept
{
    for (auto& channel : stages)
        channel.fill (Stage {});
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    writePositions.fill (0);
}

void VoiceFilter::setCutoff (double hz) noexcept
{
    hz = std::clamp (hz, 20.0, 20000.0);
    if (hz != cutoff)
    {
        cutoff = hz;
        dirty = true;
    }
}

void VoiceFilter::setResonance (double amount) noexcept
{
    amount = std::clamp (amount, 0.0, 1.0);
    if (amount != resonance)
    {
        resonance = amount;
        dirty = true;
    }
}

void VoiceFilter::setDrive (double amount) noexcept
{
    amount = std::clamp (amount, 0.0, 1.0);
    if (amount == drive && driveNormaliser != 0.0)
        return;
    drive = amount;
    driveGain = 4.0 * drive + 1.0;
    driveNormaliser = std::tanh (driveGain);
}

void VoiceFilter::updateCoefficients() noexcept
{
    const double r = std::clamp (resonance, 0.0, 1.0);
    const double fs = sampleRate;
    combDelay = fs / cutoff;
    combFeedback = 0.25 + 0.71 * r;
    g = std::tan (std::min (0.49 * fs, cutoff) * 3.14159265358979323846 / fs);
    k = 1.0 / (0.5 * std::pow (10.0, 1.8 * r));
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    b1 = 1.0 / (1.0 + g * (g + 2.0));
    b2 = g * b1;
    b3 = g * b2;
}

void VoiceFilter::svf (Stage& st, double x, double c1, double c2, double c3, double damping, double& band,
                       double& low, double& high) noexcept
{
    band = c1 * st.s1 + c2 * (x - st.s2);
    low = st.s2 + c2 * st.s1 + c3 * (x - st.s2);
    st.s1 = 2.0 * band - st.s1;
    st.s2 = 2.0 * low - st.s2;
    high = x - damping * band - low;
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
    channel = channel != 0 ? 1 : 0;
    double x = input;
    if (drive > 0.0)
        x = std::tanh (x * driveGain) / driveNormaliser * drive + (1.0 - drive) * x;

    if (type == combPlus || type == combMinus)
    {
        auto& line = lines[(std::size_t) channel];
        const int length = (int) line.size();
        if (length <= 7)
            return (float) x;
        auto& write = writePositions[(std::size_t) channel];
        const double delay = std::clamp (combDelay, 2.0, (double) (length - 4));
        double h = write - delay;
        if (h < 0.0)
            h += length;
        const int i = (int) std::floor (h);
        const float next = i + 1 == length ? line[0] : line[(std::size_t) i + 1];
        const double delayed = line[(std::size_t) i] + (next - line[(std::size_t) i]) * (h - i);
        const double y = type == combPlus ? x + combFeedback * delayed : x - combFeedback * delayed;
        line[(std::size_t) write] = (float) y;
        if (++write >= length)
            write = 0;
        return (float) ((1.0 - combFeedback) * y);
    }

    auto& st = stages[(std::size_t) channel];
    double band = 0.0, low = 0.0, high = 0.0;
    const bool plainFirstStage = type == lp24 || type == hp24;
    if (plainFirstStage)
        svf (st[0], x, b1, b2, b3, 2.0, band, low, high);
    else
        svf (st[0], x, a1, a2, a3, k, band, low, high);

    double band2 = 0.0, low2 = 0.0, high2 = 0.0;
    double out = x;
    switch (type)
    {
        case lp12: out = low; break;
        case lp24: svf (st[1], low, a1, a2, a3, k, band2, low2, high2); out = low2; break;
        case hp12: out = high; break;
        case bp12: out = k * band; break;
        case notch: out = x - k * band; break;
        case hp24: svf (st[1], high, a1, a2, a3, k, band2, low2, high2); out = high2; break;
        case bp24: svf (st[1], k * band, a1, a2, a3, k, band2, low2, high2); out = k * band2; break;
        case peak: out = x + 2.98 * k * band; break;
        default: break;
    }
    return (float) out;
}
} // namespace glimmerkey::instruments
