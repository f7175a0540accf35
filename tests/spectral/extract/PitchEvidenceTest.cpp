/*
 * Runs analyzePitchEvidence on small synthetic buffers and checks the result it returns: window
 * sizes and band limits, refused or cancelled input, silence, and a tone that begins after
 * silence. Each test builds its own samples and settings, passes them as pointer, count and rate,
 * and reads the frames back by index. Frame indices become seconds through centreTime and
 * edgeTime, which lie half a long window apart. The tests share no state, so they can run in any
 * order.
 */
#include "spectral/extract/PitchEvidence.h"

#include "spectral/SpectralFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace glimmerkey::extract;

TEST (PitchEvidence, sizesFollowTheRateAndBand)
{
    struct Case
    {
        double rate;
        int longWindow, shortWindow, hop;
        // The band ends are whole-sample periods, not round frequencies: at 48 kHz, 1601 samples
        // give about 29.98 Hz and 10 samples give 4800 Hz.
        double lowestHz, highestHz;
    };
    const Case cases[] = {
        { 48000.0, 8192, 2048, 256, 48000.0 / 1601, 48000.0 / 10 },
        { 44100.0, 8192, 2048, 128, 44100.0 / 1471, 44100.0 / 9 },
    };
    // One sample is enough, because the sizes checked here follow from rate and settings. The
    // frame count is then 4097 / 256 + 1 = 17 at 48 kHz and 4097 / 128 + 1 = 33 at 44.1 kHz.
    const float one = 0.1f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const auto e = analyzePitchEvidence (&one, 1, c.rate, {}, nullptr);
        EXPECT_EQ (e.frameSize, c.longWindow);
        EXPECT_EQ (e.shortFrameSize, c.shortWindow);
        EXPECT_EQ (e.hop, c.hop);
        EXPECT_NEAR (e.lowestHz, c.lowestHz, 1e-9);
        EXPECT_NEAR (e.highestHz, c.highestHz, 1e-9);
        EXPECT_EQ (e.engine, "native-yin/2");
        // One sample still yields (H/2 + 1) / hop + 1 frames.
        EXPECT_EQ ((int) e.frames.size(), (c.longWindow / 2 + 1) / c.hop + 1);
        EXPECT_DOUBLE_EQ (e.centreTime (2), 2.0 * c.hop / c.rate);
        // Early edge times are negative: at 48 kHz frame 2 gives (512 - 4096) / 48000, about
        // -0.075 s.
        EXPECT_DOUBLE_EQ (e.edgeTime (2), (2.0 * c.hop - c.longWindow / 2) / c.rate);
    }
}

TEST (PitchEvidence, invalidInputGivesNoFrames)
{
    const std::vector<float> samples (1000, 0.1f);
    EvidenceSettings narrowBand;
    // Equal limits already count as an empty band.
    narrowBand.minHz = narrowBand.maxHz = 200.0;
    EvidenceSettings small;
    // One less than the 1000 samples passed in, so the limit is exceeded by the smallest amount.
    small.maxSamples = 999;
    struct Case
    {
        const char* name;
        const float* data;
        std::int64_t count;
        double rate;
        EvidenceSettings settings;
    };
    const Case cases[] = {
        { "no samples", nullptr, 1000, 48000.0, {} },
        { "zero count", samples.data(), 0, 48000.0, {} },
        { "zero rate", samples.data(), 1000, 0.0, {} },
        { "NaN rate", samples.data(), 1000, std::numeric_limits<double>::quiet_NaN(), {} },
        { "empty band", samples.data(), 1000, 48000.0, narrowBand },
        { "too long", samples.data(), 1000, 48000.0, small },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto e = analyzePitchEvidence (c.data, c.count, c.rate, c.settings, nullptr);
        EXPECT_TRUE (e.frames.empty());
        EXPECT_EQ (e.engine, "native-yin/2");
    }
    std::atomic<bool> cancelled { true };
    const auto e = analyzePitchEvidence (samples.data(), 1000, 48000.0, {}, &cancelled);
    EXPECT_TRUE (e.frames.empty());
    // An empty engine name tells a cancelled run from refused input, which also has no frames but
    // keeps the name.
    EXPECT_TRUE (e.engine.isEmpty());
}

TEST (PitchEvidence, silenceHasNoPitchNoOnsetAndFloorLevels)
{
    const std::vector<float> silence (24000, 0.0f);
    EvidenceSettings settings;
    settings.minHz = 100.0; // a smaller window: the same rules, faster under the sanitizers
    const auto e = analyzePitchEvidence (silence.data(), (std::int64_t) silence.size(), 48000.0, settings, nullptr);
    // Without this check the loop below would pass on an empty result.
    ASSERT_FALSE (e.frames.empty());
    for (const auto& f : e.frames)
    {
        EXPECT_FLOAT_EQ (f.levelDb, -120.0f);
        EXPECT_EQ (f.candidateCount, 0);
        EXPECT_EQ (f.confidence, 0.0f);
        EXPECT_EQ (f.onsetStrength, 0.0f);
    }
}

TEST (PitchEvidence, toneAfterSilenceGivesItsPitchAndOneOnset)
{
    const double rate = 48000.0;
    std::vector<float> audio ((size_t) (0.3 * rate), 0.0f);
    EvidenceSettings settings;
    settings.minHz = 80.0; // a 2048 long window with a 1024 short one
    for (const double hz : { 110.0, 220.0, 880.0 })
    {
        SCOPED_TRACE (hz);
        auto samples = audio;
        const auto tone = glimmerkey::test::spectralTone (hz, rate, (std::int64_t) (0.6 * rate), 0.5f, 3);
        samples.insert (samples.end(), tone.begin(), tone.end());
        const auto e = analyzePitchEvidence (samples.data(), (std::int64_t) samples.size(), rate, settings, nullptr);
        int onsets = 0, onsetFrame = -1, voiced = 0, close = 0;
        for (size_t i = 0; i < e.frames.size(); ++i)
        {
            const auto& f = e.frames[i];
            if (f.onsetStrength > 0.0f)
            {
                ++onsets;
                onsetFrame = (int) i;
                EXPECT_FLOAT_EQ (f.onsetStrength, 8.0f);
            }
            const double t = e.centreTime ((std::int64_t) i);
            // Stays 150 ms after the tone starts and 100 ms before it ends at 0.9 s, so the
            // 2048-sample window (43 ms) holds nothing but tone.
            if (t > 0.45 && t < 0.8)
            {
                ++voiced;
                // The distance is in cents, so the tolerance is equally strict at each pitch: 5
                // cents is about 0.64 Hz at 220 Hz, while an octave error would be 1200.
                if (f.candidateCount > 0 && std::abs (1200.0 * std::log2 (f.candidates[0].frequency / hz)) < 5.0 && f.confidence > 0.5f)
                    ++close;
            }
        }
        EXPECT_EQ (onsets, 1);
        // Hop levels run half a long window ahead of the frame centres: the onset's edge time is
        // where the tone starts.
        EXPECT_NEAR (e.edgeTime (onsetFrame), 0.3, 0.012); // the frame before the steepest rise
        EXPECT_EQ (close, voiced);
    }
}
