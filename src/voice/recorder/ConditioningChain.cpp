/*
 * Applies gain, filters and a level-dependent curve to a block in place. In the live path a fixed
 * gain comes before the filters but the automatic gain after them, so its envelope measures the
 * filtered signal. The fixed-gain path leaves the automatic gain's state alone. Filter memories
 * and the level follower carry over between blocks, so one instance must get one signal's blocks
 * in order.
 */
#include "voice/recorder/ConditioningChain.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
void ConditioningChain::filter (float* x, int n, double rate, const InputChainSettings& settings) noexcept
{
    const float lpf = settings.lpfHz.load (std::memory_order_relaxed);
    if (lpf >= 1000.0f)
    {
        // The cap keeps the cut-off below half the sample rate: at 44100 Hz it is at most 19845
        // Hz.
        lowPass.update (lpf, std::min ((double) lpf, 0.45 * rate), rate, 5.0f);
        lowPass.process (x, n);
    }
    else
    {
        lowPass.bypass();
    }

    const float hpf = settings.hpfHz.load (std::memory_order_relaxed);
    if (hpf >= 30.0f)
    {
        highPass.update (hpf, std::min ((double) hpf, 0.45 * rate), rate, 0.5f);
        highPass.process (x, n);
    }
    else
    {
        highPass.bypass();
    }
}

void ConditioningChain::automatic (float* x, int n, double rate) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        peak = std::max (peak, std::abs (x[i]));
    // Blocks that peak at 0.004 or less leave the envelope frozen, so the gain does not climb
    // during pauses. Otherwise it falls by about 0.25 dB per second, halving in some 24 seconds,
    // and jumps up to a higher peak at once.
    if (peak > 0.004f)
        envelope = std::max (envelope * (float) std::exp (-0.0288 * n / rate), peak);

    // An envelope of 0.1 asks for a gain of 8.9; the floor of 0.0045 limits the target to about
    // 198.
    const float target = 0.89f / std::max (0.0045f, envelope);
    // More than a factor of two from the target, the gain moves at 14 dB per second instead of 4.
    const float dbPerSecond = std::max (gain, target) > 2.0f * std::min (gain, target) ? 14.0f : 4.0f;
    if (envelope > 0.001f)
    {
        // The 0.11513 is ln(10) / 20, which turns decibels into a natural exponent; n / rate makes
        // the speed independent of the block size.
        const float factor = (float) std::exp (dbPerSecond * 0.11513 * n / rate);
        gain = gain < target ? std::min (gain * factor, target) : std::max (gain / factor, target);
        gain = std::clamp (gain, 0.05f, 200.0f);
    }
    for (int i = 0; i < n; ++i)
        x[i] *= gain;
}

void ConditioningChain::curve (float* x, int n, double rate, const InputChainSettings& settings) noexcept
{
    const float release = (float) (1.0 - std::exp (-1.0 / (0.06 * rate)));
    const bool enabled = settings.curveEnabled.load (std::memory_order_relaxed);
    const auto& points = settings.inputCurve.active();
    for (int i = 0; i < n; ++i)
    {
        const float a = std::abs (x[i]);
        // The follower rises at once and falls slowly. It also runs with the curve off, as process
        // reports it as the input level.
        follower = a > follower ? a : follower + (a - follower) * release;
        if (! enabled)
            continue;
        // The floor is -60 dB and keeps silence out of the logarithm and the division below.
        const float floorFollower = std::max (follower, 0.001f);
        const float level = std::max (-60.0f, 20.0f * std::log10 (floorFollower));
        const float c = DoubleBufferedCurve<65>::lookup (points, (level + 60.0f) / 60.0f);
        const float targetDb = 60.0f * c - 60.0f;
        // A follower of 0.1 is -20 dB; if the curve returns 0.8, the target is -12 dB and the gain
        // 0.251 / 0.1 = 2.51.
        const float g = targetDb <= -100.0f ? 0.0f : std::pow (10.0f, targetDb / 20.0f) / floorFollower;
        x[i] *= std::clamp (g, 0.0f, 8.0f);
    }
}

void ConditioningChain::process (float* x, int n, double rate, InputChainSettings& settings) noexcept
{
    const bool automaticOn = settings.autoGain.load (std::memory_order_relaxed);
    if (! automaticOn)
    {
        const float db = settings.inputGainDb.load (std::memory_order_relaxed);
        if (std::abs (db) > 0.01f)
        {
            const float g = db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
            for (int i = 0; i < n; ++i)
                x[i] *= g;
        }
    }

    filter (x, n, rate, settings);

    if (automaticOn)
    {
        automatic (x, n, rate);
        settings.autoGainDb.store (std::max (-100.0f, 20.0f * std::log10 (gain)), std::memory_order_relaxed);
    }
    else
    {
        // Automatic gain starts from unity when it is next switched on.
        gain = 1.0f;
        settings.autoGainDb.store (0.0f, std::memory_order_relaxed);
    }

    curve (x, n, rate, settings);
    settings.inputLevel.store (follower, std::memory_order_relaxed);
}

void ConditioningChain::processFixedGain (float* x, int n, double rate, float fixedGain, const InputChainSettings& settings) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] *= fixedGain;
    filter (x, n, rate, settings);
    curve (x, n, rate, settings);
}
} // namespace glimmerkey::voice
