/*
 * Runs the input conditioning chain over generated tones and measures what its filters, automatic
 * gain and level curve do to them. The chain rewrites each block in place and keeps its state
 * between calls, while the settings object carries the controls in and the measured level and gain
 * out. Most tests switch off the stages they do not measure, so that a change in level has one
 * cause. The last test covers the double-buffered curve on its own.
 */
#include "voice/VoiceSignals.h"

#include "voice/recorder/ConditioningChain.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::voice;
using namespace glimmerkey::testing;

namespace
{
// Measures from sample `from` on, to leave out the start while filters and followers settle.
// `from` must be below the size, or there is nothing to average.
float rmsOf (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return (float) std::sqrt (sum / (double) (x.size() - from));
}

// Takes the signal by value because the chain overwrites it, which leaves the caller's copy for
// comparison. The last block may be shorter: 44100 samples make 91 blocks of 480 and one of 420.
std::vector<float> run (ConditioningChain& chain, InputChainSettings& settings, std::vector<float> x, double rate = 48000.0, int block = 480)
{
    for (size_t start = 0; start < x.size(); start += (size_t) block)
        chain.process (x.data() + start, (int) std::min<size_t> ((size_t) block, x.size() - start), rate, settings);
    return x;
}
} // namespace

TEST (ConditioningChain, IdentityCurveAndNoFiltersLeaveTheSignalAlone)
{
    ConditioningChain chain;
    InputChainSettings settings;
    settings.hpfHz.store (0.0f);
    const auto x = toneAt (440, 48000, 4800, 0.3f);
    const auto y = run (chain, settings, x);
    for (size_t i = 100; i < x.size(); ++i)
        ASSERT_NEAR (y[i], x[i], 1e-4f) << i;
    EXPECT_GT (settings.inputLevel.load(), 0.25f);
}

TEST (ConditioningChain, FiltersWorkFromTheirThresholdsAndStayBelowNyquist)
{
    struct Case
    {
        const char* name;
        float hpf, lpf, toneHz;
        bool attenuated;
    };
    // Tones lie where a working filter would show. In the last case 0.45 * 44100 puts the cutoff
    // at 19845 Hz, and the 21.5 kHz tone is above it but still under Nyquist.
    const Case cases[] = {
        { "high-pass at 29 Hz is off", 29.0f, 0.0f, 35.0f, false },
        { "high-pass at 30 Hz works", 30.0f, 0.0f, 8.0f, true },
        { "low-pass under 1 kHz is off", 0.0f, 999.0f, 5000.0f, false },
        { "low-pass at 20 kHz is held at 0.45 of 44.1 kHz", 0.0f, 20000.0f, 21500.0f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ConditioningChain chain;
        InputChainSettings settings;
        settings.hpfHz.store (c.hpf);
        settings.lpfHz.store (c.lpf);
        settings.curveEnabled.store (false);
        const auto x = toneAt (c.toneHz, 44100, 44100, 0.3f);
        const auto y = run (chain, settings, x, 44100.0);
        const float ratio = rmsOf (y, 22050) / rmsOf (x, 22050);
        if (c.attenuated)
            EXPECT_LT (ratio, 0.7f);
        else
            EXPECT_GT (ratio, 0.9f);
        // Covers the whole output, including the first half second that the ratio leaves out.
        for (float v : y)
            ASSERT_TRUE (std::isfinite (v));
    }
}

TEST (ConditioningChain, AutomaticGainRampsAtFourteenThenFourDbPerSecond)
{
    ConditioningChain chain;
    InputChainSettings settings;
    settings.autoGain.store (true);
    settings.hpfHz.store (0.0f);
    settings.curveEnabled.store (false);
    // A steady 0.089 peak: the target gain is 10.
    auto block = toneAt (1000, 48000, 480, 0.089f);
    float previousDb = 0.0f;
    std::vector<float> steps;
    // The target is 20 dB. The fast ramp needs about 100 blocks to reach 14 dB, a factor 2 short
    // of it, and the slow one about 150 more, so block 150 is in the slow part and 400 blocks
    // reach the end.
    for (int i = 0; i < 400; ++i)
    {
        // A fresh copy each time, otherwise the gain of one block would feed the next.
        auto copy = block;
        chain.process (copy.data(), 480, 48000.0, settings);
        steps.push_back (settings.autoGainDb.load() - previousDb);
        previousDb = settings.autoGainDb.load();
    }
    EXPECT_NEAR (steps[5], 0.14f, 0.005f); // 14 dB/s over 10 ms blocks
    EXPECT_NEAR (steps[150], 0.04f, 0.005f); // within a factor 2 of the target: 4 dB/s
    EXPECT_NEAR (settings.autoGainDb.load(), 20.0f, 0.2f);
}

TEST (ConditioningChain, AutomaticGainHoldsOnABlockBelowItsEnvelopeThreshold)
{
    ConditioningChain chain;
    InputChainSettings settings;
    settings.autoGain.store (true);
    auto quiet = toneAt (1000, 48000, 480, 0.003f);
    chain.process (quiet.data(), 480, 48000.0, settings);
    // Exactly 1: even one step of 0.14 dB would make it about 1.016.
    EXPECT_EQ (chain.automaticGain(), 1.0f);
}

TEST (ConditioningChain, TheCurveMapsLevelsAndTheFollowerRunsWhenItIsOff)
{
    ConditioningChain chain;
    InputChainSettings settings;
    settings.hpfHz.store (0.0f);
    // Output level 0 for every input: a gate that mutes everything.
    const float flat[2] = { 0.0f, 0.0f };
    settings.inputCurve.store (flat, 2);
    const auto y = run (chain, settings, toneAt (440, 48000, 4800, 0.3f));
    EXPECT_LT (rmsOf (y, 2400), 0.001f);
    settings.curveEnabled.store (false);
    // The same chain goes on from its muted state, so it must also recover. A sine of peak 0.3 has
    // an RMS of 0.212, just over the limit.
    const auto z = run (chain, settings, toneAt (440, 48000, 4800, 0.3f));
    EXPECT_GT (rmsOf (z, 2400), 0.2f);
    EXPECT_GT (settings.inputLevel.load(), 0.25f);
}

TEST (DoubleBufferedCurve, StoresResampleAndSwitchHalves)
{
    DoubleBufferedCurve<65> curve;
    const float one[1] = { 0.5f };
    curve.store (one, 1);
    // A single point makes no curve: the store is ignored and the active half stays.
    EXPECT_EQ (curve.activeHalf(), 0);
    const float line[2] = { 0.0f, 1.0f };
    curve.store (line, 2);
    EXPECT_EQ (curve.activeHalf(), 1);
    for (int i = 0; i <= 64; ++i)
        EXPECT_NEAR (curve.active()[(size_t) i], i / 64.0f, 1e-6f);
    // Values outside 0 to 1 are clamped, here at both ends.
    const float wild[3] = { -2.0f, 0.5f, 7.0f };
    curve.store (wild, 3);
    EXPECT_EQ (curve.active()[0], 0.0f);
    EXPECT_EQ (curve.active()[64], 1.0f);
}
