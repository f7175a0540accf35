// The voice filter measured: steady sines through each type at several cutoffs and resonances
// against the analog prototype the state-variable design maps by the prewarped bilinear transform.
#include "instruments/synth/VoiceFilter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <string>
#include <vector>

using glimmerkey::instruments::VoiceFilter;

namespace
{
constexpr double filterRate = 48000.0;
constexpr double pi = 3.14159265358979323846;
using Complex = std::complex<double>;

/** Gain of the filter for a sine at `hz`, from the last 16384 of 40000 samples (DFT at hz). */
double measuredGain (VoiceFilter& filter, double hz)
{
    filter.reset();
    const int total = 40000, measured = 16384;
    const double amplitude = 0.01;
    Complex acc {};
    double windowSum = 0.0;
    for (int i = 0; i < total; ++i)
    {
        const double phase = 2.0 * pi * hz * i / filterRate;
        const float y = filter.process ((float) (amplitude * std::sin (phase)), 0);
        if (i >= total - measured)
        {
            // A Hann window keeps a non-integer number of periods from leaking into the reading.
            const double w = 0.5 - 0.5 * std::cos (2.0 * pi * (i - (total - measured)) / measured);
            acc += w * (double) y * Complex (std::sin (phase), std::cos (phase));
            windowSum += w;
        }
    }
    return std::abs (acc) * 2.0 / windowSum / amplitude;
}

double decibels (double g) { return 20.0 * std::log10 (std::max (g, 1e-12)); }

/** The analog prototype of a type at normalised frequency s = j w (w = 1 at the cutoff). */
double theoreticalGain (int type, double hz, double cutoff, double resonance)
{
    const double g = std::tan (std::min (0.49 * filterRate, cutoff) * pi / filterRate);
    const Complex s (0.0, std::tan (pi * hz / filterRate) / g);
    const double k = 1.0 / (0.5 * std::pow (10.0, 1.8 * resonance));
    const auto den = [&] (double damping) { return s * s + damping * s + 1.0; };
    const Complex low = 1.0 / den (k), high = s * s / den (k), band = k * s / den (k);
    switch (type)
    {
        case 0: return std::abs (low);
        case 1: return std::abs (1.0 / den (2.0) * low);
        case 2: return std::abs (high);
        case 3: return std::abs (band);
        case 4: return std::abs (1.0 - band);
        case 5: return std::abs (s * s / den (2.0) * high);
        case 6: return std::abs (band * band);
        case 7: return std::abs (1.0 + 2.98 * band);
        default: return 1.0;
    }
}
} // namespace

TEST (VoiceFilter, MagnitudeResponseMatchesThePrototypeAtEveryType)
{
    for (int type = 0; type < 8; ++type)
        for (double cutoff : { 150.0, 1200.0, 9000.0 })
            for (double resonance : { 0.0, 0.5, 1.0 })
            {
                SCOPED_TRACE (juce::String (VoiceFilter::typeName (type)) + " at " + juce::String (cutoff)
                              + " Hz, resonance " + juce::String (resonance));
                VoiceFilter filter;
                filter.prepare (filterRate);
                filter.setEnabled (true);
                filter.setType (type);
                filter.setCutoff (cutoff);
                filter.setResonance (resonance);
                for (double ratio : { 0.25, 0.5, 1.0, 2.0, 4.0 })
                {
                    const double hz = cutoff * ratio;
                    if (hz > 20000.0)
                        continue;
                    const double expected = decibels (theoreticalGain (type, hz, cutoff, resonance));
                    if (expected < -70.0)
                        continue;
                    EXPECT_NEAR (decibels (measuredGain (filter, hz)), expected, 0.05) << hz << " Hz";
                }
            }
}

TEST (VoiceFilter, ResonanceShapesThePeakAtTheCutoff)
{
    // LP 12 at the cutoff: 1 / k, so -6 dB without resonance (critically damped) and about +30 dB at full.
    VoiceFilter filter;
    filter.prepare (filterRate);
    filter.setEnabled (true);
    filter.setType (0);
    filter.setCutoff (1000.0);
    EXPECT_NEAR (decibels (measuredGain (filter, 1000.0)), -6.02, 0.05);
    filter.setResonance (1.0);
    EXPECT_NEAR (decibels (measuredGain (filter, 1000.0)), decibels (0.5 * std::pow (10.0, 1.8)), 0.05);
}

TEST (VoiceFilter, SettingsAreClampedAndCombsDelayByTheCutoffPeriod)
{
    VoiceFilter filter;
    filter.prepare (44100.0);
    filter.setCutoff (30000.0);
    EXPECT_EQ (filter.getCutoff(), 20000.0);
    filter.setCutoff (5.0);
    EXPECT_EQ (filter.getCutoff(), 20.0);
    filter.setCutoff (std::nan (""));
    EXPECT_EQ (filter.getCutoff(), 20.0);
    filter.setResonance (3.0);
    EXPECT_EQ (filter.getResonance(), 1.0);

    // A disabled filter passes its input as it is.
    EXPECT_EQ (filter.process (0.3f, 0), 0.3f);

    // Comb + at 441 Hz and 44100 Hz: 100 samples of delay, feedback 0.25 + 0.71 r, output x (1 - feedback).
    for (int type : { 8, 9 })
    {
        SCOPED_TRACE (type);
        filter.setEnabled (true);
        filter.setType (type);
        filter.setCutoff (441.0);
        filter.setResonance (0.5);
        filter.reset();
        const double fb = 0.25 + 0.71 * 0.5;
        std::vector<float> out (250);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = filter.process (i == 0 ? 1.0f : 0.0f, 1);
        EXPECT_NEAR (out[0], 1.0 - fb, 1e-6);
        EXPECT_NEAR (out[100], (type == 8 ? fb : -fb) * (1.0 - fb), 1e-6);
        EXPECT_NEAR (out[200], fb * fb * (1.0 - fb), 1e-6);
        EXPECT_EQ (out[50], 0.0f);
    }

    // Drive 1: tanh (5x) / tanh (5), no dry part; an unknown type passes the driven input.
    filter.setType (42);
    filter.setDrive (1.0);
    EXPECT_NEAR (filter.process (0.3f, 0), std::tanh (1.5) / std::tanh (5.0), 1e-6);

    // Before prepare the comb has no line and passes its input.
    VoiceFilter unprepared;
    unprepared.setEnabled (true);
    unprepared.setType (8);
    EXPECT_EQ (unprepared.process (0.5f, 0), 0.5f);
}

/** The block filter of both channels gives, channel by channel and to the bit, what the
    per-sample filter gives: for every type, with and without drive, on two different inputs. */
TEST (VoiceFilter, StereoBlocksMatchTheSampleBySampleFilter)
{
    constexpr int length = 300;
    std::vector<float> left (length), right (length);
    for (int i = 0; i < length; ++i)
    {
        left[(size_t) i] = (float) (0.8 * std::sin (0.05 * i) + 0.1 * std::sin (1.3 * i));
        right[(size_t) i] = (float) (0.6 * std::sin (0.21 * i + 1.0) - 0.3 * std::cos (0.7 * i));
    }
    for (int type = 0; type < VoiceFilter::numTypes; ++type)
        for (const double drive : { 0.0, 0.5 })
        {
            SCOPED_TRACE (std::string (VoiceFilter::typeName (type)) + (drive > 0.0 ? ", driven" : ""));
            VoiceFilter block, single;
            for (auto* f : { &block, &single })
            {
                f->prepare (filterRate);
                f->setEnabled (true);
                f->setType (type);
                f->setCutoff (900.0);
                f->setResonance (0.6);
                f->setDrive (drive);
            }
            auto blockLeft = left, blockRight = right;
            // Two blocks of uneven lengths: the integrators carry over from one to the next.
            block.processStereo (blockLeft.data(), blockRight.data(), 117);
            block.processStereo (blockLeft.data() + 117, blockRight.data() + 117, length - 117);
            int differing = 0;
            for (int i = 0; i < length; ++i)
            {
                const float l = single.process (left[(size_t) i], 0);
                const float r = single.process (right[(size_t) i], 1);
                differing += l != blockLeft[(size_t) i] || r != blockRight[(size_t) i] ? 1 : 0;
            }
            EXPECT_EQ (differing, 0);
        }
}
