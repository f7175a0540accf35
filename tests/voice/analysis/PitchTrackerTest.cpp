#include "voice/VoiceSignals.h"

#include "voice/analysis/NsdfPitchSearch.h"
#include "voice/analysis/PitchTracker.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::voice::NsdfPitchSearch;
using glimmerkey::voice::PitchTracker;
using namespace glimmerkey::testing;

namespace
{
std::vector<PitchTracker::Frame> track (const std::vector<float>& x, double rate, int hop = 256, int decimation = 1)
{
    PitchTracker tracker;
    tracker.prepare (rate, hop);
    tracker.settings.decimation.store (decimation);
    std::vector<PitchTracker::Frame> frames;
    tracker.pushSamples (x.data(), (int) x.size(), frames);
    return frames;
}

double hzToNote (double hz)
{
    return 69.0 + 12.0 * std::log2 (hz / 440.0);
}
} // namespace

TEST (PitchTracker, TonesGiveTheirNoteAcrossRatesAndDecimation)
{
    struct Case
    {
        double rate, hz;
        int decimation;
        int harmonics;
    };
    const Case cases[] = { { 48000, 220, 1, 1 }, { 22050, 330, 1, 3 }, { 44100, 110, 1, 4 }, { 96000, 523.25, 1, 2 },
                           { 192000, 880, 1, 1 }, { 48000, 75, 4, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz rate, " << c.hz << " Hz tone, decimation " << c.decimation);
        const auto frames = track (toneAt (c.hz, c.rate, (int) c.rate, 0.5f, c.harmonics), c.rate, 256, c.decimation);
        ASSERT_FALSE (frames.empty());
        const auto& f = frames.back();
        EXPECT_NEAR (f.pitch, hzToNote (c.hz), 0.05);
        EXPECT_GT (f.confidence, 0.9f);
        EXPECT_EQ (f.growl, 0.0f);
    }
}

TEST (PitchTracker, NoFrameBeforeAFullWindowAndPositionsCountFromPrepare)
{
    PitchTracker tracker;
    tracker.prepare (48000.0, 64);
    std::vector<PitchTracker::Frame> frames;
    const auto x = toneAt (220, 48000, 1023);
    tracker.pushSamples (x.data(), 1023, frames);
    EXPECT_TRUE (frames.empty());
    const float one = 0.1f;
    tracker.pushSamples (&one, 1, frames);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0].position, 0);
    tracker.pushSamples (x.data(), 64, frames);
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_EQ (frames[1].position, 64);
}

TEST (PitchTracker, SilenceAndNoiseMeasureLevelButNoPitchOrVowel)
{
    struct Case
    {
        const char* name;
        std::vector<float> signal;
        bool silent;
    };
    const Case cases[] = { { "silence", std::vector<float> (48000, 0.0f), true },
                           { "DC", std::vector<float> (48000, 0.3f), false },
                           { "white noise", whiteNoise (48000, 0.5f), false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto frames = track (c.signal, 48000.0);
        ASSERT_FALSE (frames.empty());
        for (const auto& f : frames)
        {
            EXPECT_TRUE (std::isfinite (f.rms) && std::isfinite (f.brightness) && std::isfinite (f.noise));
            if (c.silent)
            {
                EXPECT_EQ (f.pitch, 0.0f);
                EXPECT_EQ (f.confidence, 0.0f);
                EXPECT_EQ (f.openness, -1.0f);
                EXPECT_EQ (f.frontness, -1.0f);
            }
            EXPECT_LT (f.confidence, 0.85f) << "a period found in " << c.name;
        }
    }
}

TEST (PitchTracker, ClipMeasuresTheWindowAboveTheThreshold)
{
    const auto frames = track (squareWave (1000.0, 48000.0, 24000, 0.9f), 48000.0);
    ASSERT_FALSE (frames.empty());
    // Every sample sits 0.2 above the 0.7 threshold: 0.2 / 0.3.
    EXPECT_NEAR (frames.back().clip, 0.2f / 0.3f, 0.01f);
    EXPECT_NEAR (frames.back().peak, 0.9f, 1e-6f);
}

TEST (PitchTracker, BelowTheLongestPeriodThereIsNoPitchWithoutDecimation)
{
    // At 48 kHz the longest lag is 512 samples: a 90 Hz tone needs 533.
    const auto plain = track (toneAt (90, 48000, 48000), 48000.0);
    EXPECT_EQ (plain.back().pitch, 0.0f);
    const auto decimated = track (toneAt (90, 48000, 48000), 48000.0, 256, 4);
    EXPECT_NEAR (decimated.back().pitch, hzToNote (90.0), 0.1);
}

TEST (PitchTracker, ANoteChangeAfterAnOverlapKeepsTheNewFundamental)
{
    // While the window holds both notes it is periodic at a common period several periods of the
    // new note long; the tracker must not keep that sub-harmonic once the window holds the new
    // note alone.
    struct Case
    {
        const char* name;
        double fromHz, toHz;
        int crossfade; ///< samples over which the first note fades out as the second fades in
        float thirdSubharmonic; ///< a faint partial at a third of the second note, as sampled instruments have
    };
    const Case cases[] = {
        // D4 then G4 with no gap: the blend repeats every four G4 periods.
        { "fourth up, abrupt", 293.66, 392.0, 0, 0.0f },
        // F#4 then C#5 blended over 15 ms: twice the F#4 period is three C#5 periods, the tracker
        // falls onto it while F#4 fades, and a faint partial at a third of C#5 makes that lag
        // slightly more periodic than the C#5 period itself. Still C#5 is what sounds.
        { "fifth up, blended", 369.99, 554.37, 720, 0.0f },
        { "fifth up, blended, faint third sub-harmonic", 369.99, 554.37, 720, 0.1f },
        { "fifth down, blended", 554.37, 369.99, 720, 0.0f },
        // A leap of an octave and a fifth from the very period three C#5 periods long.
        { "twelfth up, faint third sub-harmonic", 554.37 / 3.0, 554.37, 0, 0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto x = toneAt (c.fromHz, 48000, 12000 + c.crossfade, 0.5f, 3);
        auto g = toneAt (c.toHz, 48000, 12000, 0.5f, 3);
        const auto sub = toneAt (c.toHz / 3.0, 48000, 12000, c.thirdSubharmonic);
        for (size_t i = 0; i < g.size(); ++i)
            g[i] += sub[i];
        for (int i = 0; i < c.crossfade; ++i)
        {
            const float w = (float) i / (float) c.crossfade;
            x[(size_t) (12000 + i)] = (1.0f - w) * x[(size_t) (12000 + i)] + w * g[(size_t) i];
        }
        x.insert (x.end(), g.begin() + c.crossfade, g.end());
        const auto frames = track (x, 48000.0, 128);
        int wrong = 0;
        for (const auto& f : frames)
            if (f.position > 12000 + c.crossfade && std::abs (f.pitch - hzToNote (c.toHz)) > 0.5)
                ++wrong;
        EXPECT_EQ (wrong, 0);
    }
}

TEST (PitchTracker, VowelAxesWaitThreeVoicedFramesThenMoveInBoundedSteps)
{
    const auto frames = track (toneAt (150, 48000, 48000, 0.5f, 12), 48000.0, 256);
    int voiced = 0;
    float previous = -1.0f;
    for (const auto& f : frames)
    {
        if (f.f1Hz < 0.0f && f.formantClarity < 0.0f && ! f.timbreValid)
            continue;
        ++voiced;
        if (voiced <= 3)
        {
            EXPECT_EQ (f.openness, -1.0f);
            EXPECT_EQ (f.frontness, -1.0f);
        }
        if (previous >= 0.0f && f.openness >= 0.0f)
        {
            EXPECT_LE (std::abs (f.openness - previous), 0.18f + 1e-6f);
        }
        if (f.openness >= 0.0f)
            previous = f.openness;
        if (f.timbreValid)
        {
            float length = 0.0f;
            for (float v : f.timbre)
                length += v * v;
            EXPECT_NEAR (length, 1.0f, 1e-4f);
        }
    }
    EXPECT_GT (voiced, 10);
}

TEST (NsdfPitchSearch, TheFftFunctionMatchesTheDirectSum)
{
    NsdfPitchSearch search;
    const auto x = toneAt (187.3, 48000, 1024, 0.4f, 5);
    const auto result = search.search (x.data(), 48000.0);
    ASSERT_TRUE (result.accepted);
    for (int lag : { 48, 100, 256, 300, 511 })
    {
        double r = 0.0, m = 0.0;
        for (int j = 0; j + lag < 1024; ++j)
        {
            r += (double) x[(size_t) j] * x[(size_t) (j + lag)];
            m += (double) x[(size_t) j] * x[(size_t) j] + (double) x[(size_t) (j + lag)] * x[(size_t) (j + lag)];
        }
        EXPECT_NEAR (search.nsdfAt (lag), 2.0 * r / m, 1e-4) << "lag " << lag;
    }
}

TEST (PitchTracker, OverlappingNotesAreNotReadAsTheirCommonPeriod)
{
    // An old note rings on under a new note's slow attack. Their common period (for a fifth, three
    // periods of the upper note are two of the lower; for a fourth, four are three) repeats better
    // than either note alone, but nothing sounds at that pitch, an octave and more below both notes.
    // The last case keeps a weak fundamental 30 dB under its octave: that note keeps its own period.
    struct Case
    {
        const char* name;
        int from, to;
        float fundamental; ///< level of the new note's first partial, relative to the usual
    };
    const Case cases[] = {
        { "fifth up", 65, 72, 1.0f },
        { "fifth down", 72, 65, 1.0f },
        { "fourth up", 67, 72, 1.0f },
        // The old note's period fades under the threshold before the new one rises above it, and
        // the new note's double period, an octave below both notes, is the first strong maximum.
        { "fourth down", 61, 56, 1.0f },
        { "octave down onto a weak fundamental", 72, 60, 0.02f },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto x = ringingMelody ({ { c.from, 0.5 }, { c.to, 0.8 } }, rate, { 0.0 }, 0.12, 0.15);
        if (c.fundamental != 1.0f)
        {
            // Take most of the first partial (0.5 of it in the melody's tones) out of the new note.
            const double hz = 440.0 * std::pow (2.0, (c.to - 69) / 12.0);
            for (size_t i = (size_t) (0.7 * rate); i < x.size(); ++i)
            {
                const double t = (double) i / rate - 0.7;
                const double envelope = std::min (1.0, t / 0.12) * (t < 0.8 ? 1.0 : std::exp (-(t - 0.8) / 0.15));
                x[i] -= (float) (0.25 * (1.0 - c.fundamental) * envelope * std::sin (2.0 * M_PI * hz * t + 0.1 * c.to));
            }
        }
        const auto frames = track (x, rate, 128);
        int below = 0, own = 0;
        for (const auto& f : frames)
        {
            if (f.pitch <= 0.0f || f.position < (int64_t) (0.7 * rate))
                continue;
            below += f.pitch < (float) std::min (c.from, c.to) - 1.0f ? 1 : 0;
            own += std::abs (f.pitch - (float) c.to) < 0.5f ? 1 : 0;
        }
        EXPECT_EQ (below, 0);
        EXPECT_GT (own, 200) << "the new note is tracked once it sounds alone";
    }
}

TEST (PitchTracker, WithoutTheVowelStageFramesKeepTheirOtherMeasuresAndCarryNoVowel)
{
    // A sung-like tone and a step into a second note: the vowel stage measures its formants, and
    // switching it off leaves every other measure of every frame as it was.
    auto x = toneAt (220.0, 48000.0, 24000, 0.4f, 6);
    const auto second = toneAt (330.0, 48000.0, 24000, 0.3f, 4);
    x.insert (x.end(), second.begin(), second.end());
    const auto run = [&x] (bool vowels) {
        PitchTracker tracker;
        tracker.prepare (48000.0, 256);
        tracker.settings.vowelsEnabled.store (vowels);
        std::vector<PitchTracker::Frame> frames;
        tracker.pushSamples (x.data(), (int) x.size(), frames);
        return frames;
    };
    const auto with = run (true), without = run (false);
    ASSERT_EQ (with.size(), without.size());
    bool vowelMeasured = false;
    for (size_t i = 0; i < with.size(); ++i)
    {
        SCOPED_TRACE ("frame " + std::to_string (i));
        const auto &a = with[i], &b = without[i];
        EXPECT_EQ (a.position, b.position);
        EXPECT_EQ (a.pitch, b.pitch);
        EXPECT_EQ (a.confidence, b.confidence);
        EXPECT_EQ (a.rms, b.rms);
        EXPECT_EQ (a.peak, b.peak);
        EXPECT_EQ (a.brightness, b.brightness);
        EXPECT_EQ (a.noise, b.noise);
        EXPECT_EQ (a.growl, b.growl);
        EXPECT_EQ (a.onsetStrength, b.onsetStrength);
        EXPECT_EQ (a.clip, b.clip);
        vowelMeasured = vowelMeasured || a.timbreValid || a.f1Hz > 0.0f;
        EXPECT_FALSE (b.timbreValid);
        EXPECT_EQ (b.f1Hz, -1.0f);
        EXPECT_EQ (b.openness, -1.0f);
        EXPECT_EQ (b.formantClarity, -1.0f);
        EXPECT_EQ (b.classId, -1);
    }
    EXPECT_TRUE (vowelMeasured) << "the tone gave the vowel stage nothing to measure";
}
