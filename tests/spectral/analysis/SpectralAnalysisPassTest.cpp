/*
 * Checks the spectral analysis on signals whose answer can be worked out by hand: tones, silence
 * and an input long enough to be thinned out. A pass fills a result with one dense row of bins per
 * frame and a flat list of peaks cut into frames by offsets, and the helpers here read the loudest
 * entry of either. The same readings then judge the blended analysis and the time stretch, whose
 * output is analysed again to see that the pitch held.
 */
#include "spectral/analysis/SpectralAnalysisPass.h"

#include "spectral/SpectralFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace glimmerkey::spectral;

namespace
{
const std::atomic<bool> neverCancelled { false };

// Rows lie one after another in `dense`, so a frame starts at frame x binCount. On a tie the
// lowest bin wins, so a silent row gives 0.
int loudestBin (const SpectralAnalysisResult& r, int frame)
{
    const float* row = r.dense.data() + (size_t) frame * SpectralGrid::binCount;
    return (int) (std::max_element (row, row + SpectralGrid::binCount) - row);
}

// Frame f owns the peaks from peakOffsets[f] up to, not including, peakOffsets[f + 1]. The frame
// must have a peak, as an empty range has no element to refer to. The reference points into `r`
// and lives no longer than it.
const SpectralPeak& loudestPeak (const SpectralAnalysisResult& r, int frame)
{
    return *std::max_element (r.peaks.begin() + r.peakOffsets[(size_t) frame], r.peaks.begin() + r.peakOffsets[(size_t) frame + 1],
                              [] (const SpectralPeak& a, const SpectralPeak& b) { return a.level < b.level; });
}

// Both arguments are pitches in semitones, not Hz: 69.05 against 69.0 is 5 cents.
double centsBetween (double a, double b)
{
    return 100.0 * (a - b);
}
} // namespace

TEST (SpectralAnalysisPass, toneLandsOnItsPitchAndBin)
{
    const auto tone = glimmerkey::test::spectralTone (440.0, 48000.0, 48000);
    AnalysisPassSettings s;
    SpectralAnalysisResult r;
    ASSERT_TRUE (analysePass (tone.data(), (std::int64_t) tone.size(), s, r, neverCancelled));
    // One frame per full 1024-sample window at a hop of 256: 46976 / 256 rounds down to 183, plus
    // the first makes 184.
    EXPECT_EQ (r.frameCount, (48000 - 1024) / 256 + 1);
    ASSERT_EQ ((int) r.peakOffsets.size(), r.frameCount + 1);
    for (const int f : { 10, r.frameCount / 2, r.frameCount - 10 })
    {
        SCOPED_TRACE (f);
        EXPECT_EQ (loudestBin (r, f), 192);
        const auto& p = loudestPeak (r, f);
        EXPECT_NEAR (p.pitch, 69.0, 0.02);
        EXPECT_FLOAT_EQ (p.level, 1.0f);
        EXPECT_GT (p.stability, 0.9f);
        // Peaks of a frame are sorted by pitch and at most 24.
        const auto begin = r.peaks.begin() + r.peakOffsets[(size_t) f], end = r.peaks.begin() + r.peakOffsets[(size_t) f + 1];
        EXPECT_TRUE (std::is_sorted (begin, end, [] (const auto& a, const auto& b) { return a.pitch < b.pitch; }));
        EXPECT_LE (end - begin, 24);
    }
    EXPECT_DOUBLE_EQ (medianPitchOf (r), 69.0);
    // 120 BPM: a hop of 256 samples at 48 kHz is 256 / 48000 x 2 beats; the first frame is centred on sample 512.
    EXPECT_NEAR (r.frameBeats, 256.0 / 48000.0 * 2.0, 1e-12);
    EXPECT_NEAR (r.firstFrameBeat, 512.0 / 48000.0 * 2.0, 1e-12);
}

TEST (SpectralAnalysisPass, referencePitchRetunesTheGrid)
{
    const auto tone = glimmerkey::test::spectralTone (432.0, 48000.0, 24000);
    AnalysisPassSettings s;
    // Against a reference of 440 Hz this tone would read about 68.68, far outside the tolerance
    // below.
    s.referencePitch = 432.0f;
    SpectralAnalysisResult r;
    ASSERT_TRUE (analysePass (tone.data(), (std::int64_t) tone.size(), s, r, neverCancelled));
    EXPECT_NEAR (loudestPeak (r, 20).pitch, 69.0, 0.02);
}

TEST (SpectralAnalysisPass, silenceGivesEmptyRowsAndNoMedian)
{
    const std::vector<float> silence (20000, 0.0f);
    SpectralAnalysisResult r;
    ASSERT_TRUE (analysePass (silence.data(), (std::int64_t) silence.size(), {}, r, neverCancelled));
    EXPECT_TRUE (std::all_of (r.dense.begin(), r.dense.end(), [] (float v) { return v == 0.0f; }));
    EXPECT_TRUE (std::all_of (r.frameLevel.begin(), r.frameLevel.end(), [] (float v) { return v == 0.0f; }));
    EXPECT_TRUE (r.peaks.empty());
    // -1 stands for no pitch, since 0 is a valid MIDI pitch.
    EXPECT_EQ (medianPitchOf (r), -1.0);
}

TEST (SpectralAnalysisPass, longInputsAreStridedToAtMost8192Frames)
{
    AnalysisPassSettings s;
    s.fftSize = 256;
    // The order is the base-2 logarithm of the size (2^8 = 256), so the two change together.
    s.fftOrder = 8;
    s.hop = 16;
    const std::int64_t n = 16 * 9000 + 256; // 9001 analysis frames: stride 2
    const auto tone = glimmerkey::test::spectralTone (1000.0, 48000.0, n, 0.3f);
    SpectralAnalysisResult r;
    ASSERT_TRUE (analysePass (tone.data(), n, s, r, neverCancelled));
    // 9001 frames taken in twos give 4501, the last one standing alone.
    EXPECT_EQ (r.frameCount, 4501);
    EXPECT_NEAR (r.frameBeats, 2.0 * r.hopBeats, 1e-15);
    // An output frame is centred between the two it covers: they are centred on samples 128 and
    // 144, so the first lies at 136, half a hop of 16 later.
    EXPECT_NEAR (r.firstFrameBeat, 128.0 / 48000.0 * 2.0 + 0.5 * r.hopBeats, 1e-12);
    EXPECT_EQ (r.peakOffsets.back(), (std::int32_t) r.peaks.size());
}

TEST (SpectralAnalysisPass, cancelStopsThePass)
{
    const auto tone = glimmerkey::test::spectralTone (440.0, 48000.0, 48000);
    // The flag is set before the call, so the outcome does not depend on timing.
    const std::atomic<bool> cancelled { true };
    SpectralAnalysisResult r;
    EXPECT_FALSE (analysePass (tone.data(), (std::int64_t) tone.size(), {}, r, cancelled));
    EXPECT_TRUE (timeStretchWsola (tone, 0.8, cancelled).empty());
}

TEST (SpectralAnalysisPass, blendKeepsTheToneAndTheMaximumDominates)
{
    const auto tone = glimmerkey::test::spectralTone (440.0, 48000.0, 48000);
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        SpectralAnalysisResult r;
        ASSERT_TRUE (blendAnalysis (tone.data(), (std::int64_t) tone.size(), {}, 4, mode, r, neverCancelled));
        ASSERT_GT (r.frameCount, 10);
        EXPECT_EQ (loudestBin (r, r.frameCount / 2), 192);
        EXPECT_NEAR (loudestPeak (r, r.frameCount / 2).pitch, 69.0, 0.05);
        EXPECT_EQ ((int) r.peakOffsets.size(), r.frameCount + 1);
    }
}

TEST (SpectralAnalysisPass, stretchKeepsPitchAndScalesLength)
{
    const double rate = 48000.0;
    const auto tone = glimmerkey::test::spectralTone (330.0, rate, 96000, 0.5f, 3);
    for (const double factor : { 0.8333, 1.25 })
    {
        SCOPED_TRACE (factor);
        const auto stretched = timeStretchWsola (tone, factor, neverCancelled);
        // The tolerance is 0.5 % of the factor: at 0.8333 the 96000 samples should become about
        // 79997, give or take 400.
        EXPECT_NEAR ((double) stretched.size() / (double) tone.size(), factor, 0.005 * factor);
        SpectralAnalysisResult before, after;
        ASSERT_TRUE (analysePass (tone.data(), (std::int64_t) tone.size(), {}, before, neverCancelled));
        ASSERT_TRUE (analysePass (stretched.data(), (std::int64_t) stretched.size(), {}, after, neverCancelled));
        // Both pitches come from the same analysis, so a constant error in it cancels out. The
        // middle frames keep clear of the ends of the signals.
        EXPECT_LT (std::abs (centsBetween (loudestPeak (after, after.frameCount / 2).pitch, loudestPeak (before, before.frameCount / 2).pitch)), 5.0);
    }
    // An input this short, or a factor as large as 25, gives back the input's length and not an
    // empty vector, which is the answer to a cancelled stretch.
    const std::vector<float> shortInput (8000, 0.1f);
    EXPECT_EQ (timeStretchWsola (shortInput, 0.5, neverCancelled).size(), shortInput.size());
    EXPECT_EQ (timeStretchWsola (tone, 25.0, neverCancelled).size(), tone.size());
}
