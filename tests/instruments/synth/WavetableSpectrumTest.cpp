// The oscillators' sound, measured: a rendered note's spectrum against the harmonic series each
// basic wave should have, and the band limit of the mip level the note's pitch selects.
#include "SynthTestSupport.h"

#include "instruments/synth/BasicWavetables.h"
#include "instruments/synth/Wavetable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;
using namespace glimmerkey::instruments;

namespace
{
constexpr double spectrumRate = 48000.0;
constexpr int fftSize = 32768;

/** The spectrum of a held note (after its first 2048 samples) of one basic wave. */
std::vector<double> noteSpectrum (int waveType, int note, test::Window window = test::Window::flatTop)
{
    BuiltInSynth synth;
    test::plainSynth (synth, spectrumRate, waveType);
    const auto audio = synth.renderOffline (test::midiOf ({ { juce::MidiMessage::noteOn (2, note, (juce::uint8) 127), 0 } }),
                                            fftSize + 2048);
    return test::spectrum (audio.getReadPointer (0) + 2048, fftSize, window);
}
} // namespace

TEST (WavetableSpectrum, BasicWavesHaveTheirTheoreticalHarmonicLevels)
{
    struct Case
    {
        const char* name;
        int wave;
        std::function<double (int)> amplitude; ///< relative to the fundamental
    };
    const Case cases[] = {
        { "saw", 1, [] (int k) { return 1.0 / k; } },
        { "triangle", 2, [] (int k) { return (k & 1) != 0 ? 1.0 / (k * k) : 0.0; } },
        { "square", 3, [] (int k) { return (k & 1) != 0 ? 1.0 / k : 0.0; } },
        { "pulse 25 %", 4, [] (int k) { return std::abs (std::sin (k * juce::MathConstants<double>::pi * 0.25)) / k / std::sin (juce::MathConstants<double>::pi * 0.25); } },
    };
    const int note = 57; // 220 Hz: level 2, harmonics 1..64 up to 14 kHz
    const double f0 = test::midiHz (note);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto mags = noteSpectrum (c.wave, note);
        const double fundamental = test::levelAt (mags, f0, spectrumRate, fftSize);
        ASSERT_GT (fundamental, 0.05);
        for (int k = 2; k <= 15; ++k)
        {
            SCOPED_TRACE (k);
            const double expected = c.amplitude (k);
            const double measured = test::levelAt (mags, k * f0, spectrumRate, fftSize) / fundamental;
            if (expected > 1e-3)
                EXPECT_NEAR (test::decibels (measured), test::decibels (expected), 0.25);
            else
                EXPECT_LT (test::decibels (measured), -90.0); // a harmonic the wave does not have
        }
    }
}

TEST (WavetableSpectrum, NothingAboveTheMipLevelsLimitAndNoAliases)
{
    // 2637 Hz (E7) at 48 kHz: 24000 / 2637 = 9.1 harmonics below Nyquist, so level 5 (harmonics
    // 1..8). A saw without band limit would fold its 10th harmonic down to 21630 Hz.
    const int note = 100;
    const double f0 = test::midiHz (note);
    ASSERT_EQ (Wavetable::mipLevelForIncrement (f0 / spectrumRate), 5);
    const auto mags = noteSpectrum (1, note, test::Window::blackmanHarris);
    const double fundamental = test::levelAt (mags, f0, spectrumRate, fftSize);
    for (int k = 1; k <= 8; ++k)
        EXPECT_GT (test::decibels (test::levelAt (mags, k * f0, spectrumRate, fftSize) / fundamental), -20.0) << k;

    // Every bin that is not within 6 bins of harmonics 1..8 holds only noise-floor energy.
    double worst = 0.0;
    size_t worstBin = 0;
    for (size_t b = 20; b < mags.size(); ++b)
    {
        const double hz = b * spectrumRate / fftSize;
        const double nearest = std::round (hz / f0);
        if (nearest >= 1 && nearest <= 8 && std::abs (hz - nearest * f0) < 6.5 * spectrumRate / fftSize)
            continue;
        if (mags[b] > worst)
            worstBin = b;
        worst = std::max (worst, mags[b]);
    }
    EXPECT_LT (test::decibels (worst / fundamental), -85.0) << worstBin * spectrumRate / fftSize << " Hz";
}

TEST (WavetableSpectrum, MipLevelFollowsTheHighestHarmonicBelowNyquist)
{
    struct Case
    {
        double increment;
        int level;
    };
    // At 44100 Hz: 440 Hz reads level 3, 27.5 Hz level 0, 11025 Hz level 7.
    for (const auto& c : { Case { 440.0 / 44100.0, 3 }, Case { 27.5 / 44100.0, 0 }, Case { 11025.0 / 44100.0, 7 },
                           Case { 0.0, 0 }, Case { -1.0, 0 }, Case { 0.5 / 256.0, 0 }, Case { 0.5 / 255.9, 1 } })
    {
        SCOPED_TRACE (c.increment);
        EXPECT_EQ (Wavetable::mipLevelForIncrement (c.increment), c.level);
    }
}

TEST (WavetableSpectrum, BasicTablesHoldOnlyTheirLevelsHarmonics)
{
    // Each level of the saw table, transformed: harmonics up to 256 >> L present, none above.
    const auto& saw = *BasicWavetables::shared().forType (1);
    EXPECT_EQ (saw.getName(), "Saw");
    EXPECT_EQ (juce::String (BasicWavetables::name (7)), "?");
    for (int L = 0; L < Wavetable::numLevels; ++L)
    {
        SCOPED_TRACE (L);
        const float* s = saw.level (0, L);
        juce::dsp::FFT fft (11);
        std::vector<float> data (4096, 0.0f);
        std::copy (s, s + 2048, data.begin());
        fft.performFrequencyOnlyForwardTransform (data.data(), true);
        const int limit = 256 >> L;
        EXPECT_GT (data[(size_t) limit], data[1] / limit * 0.5f);
        for (int k = limit + 1; k < 1024; ++k)
            ASSERT_LT (data[(size_t) k], data[1] * 1e-5f) << k;
        EXPECT_LT (std::abs (data[0]), data[1] * 1e-5f); // no DC
    }
    float peak = 0.0f;
    for (int k = 0; k < 2048; ++k)
        peak = std::max (peak, std::abs (saw.level (0, 0)[k]));
    EXPECT_FLOAT_EQ (peak, 1.0f); // scaled by its level-0 peak
}
