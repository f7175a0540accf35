#include "spectral/SpectralAnalyzer.h"

#include "spectral/SpectralFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

using namespace glimmerkey::spectral;
using glimmerkey::test::spectralTone;
using glimmerkey::test::writeWav;

namespace
{
bool waitUntilIdle (const SpectralAnalyzer& a)
{
    for (int i = 0; i < 4000 && a.isAnalysing(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    return ! a.isAnalysing();
}

struct AnalyzerRun : ::testing::Test
{
    glimmerkey::test::TempFolder folder;

    juce::File wav (const juce::String& name, const std::vector<std::vector<float>>& channels, double rate = 48000.0)
    {
        const auto file = folder / name;
        EXPECT_TRUE (writeWav (file, channels, rate));
        return file;
    }

    static std::shared_ptr<const SpectralAnalysisSnapshot> run (SpectralAnalyzer& a, const juce::File& file, double tempo = 120.0, double anchor = 0.0)
    {
        a.spectralAnalysisStart (file.getFullPathName(), tempo, anchor);
        EXPECT_TRUE (waitUntilIdle (a));
        return a.analysisSnapshot();
    }
};
} // namespace

TEST_F (AnalyzerRun, publishesASnapshotAndPlaybackForAFile)
{
    SpectralAnalyzer a;
    std::atomic<int> changes { 0 };
    a.setChangeCallback ([&changes] { ++changes; });
    const auto file = wav ("tone.wav", { spectralTone (440.0, 48000.0, 48000), spectralTone (440.0, 48000.0, 48000) });
    const auto s = run (a, file, 120.0, 8.0);
    ASSERT_NE (s, nullptr);
    EXPECT_FLOAT_EQ (a.progress(), 1.0f);
    EXPECT_FALSE (a.analysisFailed());
    EXPECT_TRUE (a.hasPeakData());
    EXPECT_EQ (a.fileName(), "tone.wav");
    EXPECT_DOUBLE_EQ (a.medianPitch(), 69.0);
    EXPECT_EQ (s->generation, 1);
    EXPECT_EQ (s->binCount, 348);
    EXPECT_DOUBLE_EQ (s->audioStartBeat, 8.0);
    EXPECT_NEAR (s->audioEndBeat, 10.0, 1e-9);
    EXPECT_NEAR (s->spanStartBeat, 8.0 + 512.0 / 48000.0 * 2.0 - s->frameBeats / 2.0, 1e-9);
    ASSERT_NE (s->source, nullptr);
    EXPECT_EQ (s->source->sampleCount, 48000);
    EXPECT_EQ (s->source->sampleRate, 48000.0);
    EXPECT_EQ (a.playbackSampleCount(), 48000);
    EXPECT_FALSE (a.playbackStretched());
    EXPECT_GE (changes, 1);

    // A second run publishes the next generation.
    EXPECT_EQ (run (a, file)->generation, 2);
}

TEST_F (AnalyzerRun, channelModesAndShortFiles)
{
    const double rate = 48000.0;
    const auto stereo = wav ("stereo.wav", { spectralTone (220.0, rate, 24000), spectralTone (880.0, rate, 24000) });
    const auto mono = wav ("mono.wav", { spectralTone (440.0, rate, 24000) });
    struct Case
    {
        const char* name;
        juce::File file;
        int channelMode;
        double median;
    };
    const Case cases[] = { { "first", stereo, 1, 57.0 }, { "second", stereo, 2, 81.0 }, { "second of a mono file", mono, 2, 69.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectralAnalyzer a;
        a.channelMode = c.channelMode;
        ASSERT_NE (run (a, c.file), nullptr);
        EXPECT_DOUBLE_EQ (a.medianPitch(), c.median);
    }

    // 5,000 samples at FFT 8192 are padded for the analysis only: one frame, 5,000 samples to play.
    SpectralAnalyzer a;
    a.fftMode = 3;
    const auto s = run (a, wav ("short.wav", { spectralTone (440.0, rate, 5000) }));
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (s->frameCount, 1);
    EXPECT_EQ (a.playbackSampleCount(), 5000);
}

TEST_F (AnalyzerRun, fileTempoStretchesThePlaybackOnly)
{
    const auto file = wav ("beat.wav", { spectralTone (330.0, 48000.0, 48000) });
    struct Case
    {
        double fileTempo;
        bool stretched;
        double ratio;
    };
    for (const auto& c : { Case { 100.0, true, 100.0 / 120.0 }, Case { 120.4, false, 1.0 }, Case { -1.0, false, 1.0 } })
    {
        SCOPED_TRACE (c.fileTempo);
        SpectralAnalyzer a;
        a.fileTempo = c.fileTempo;
        const auto s = run (a, file);
        ASSERT_NE (s, nullptr);
        EXPECT_EQ (a.playbackStretched(), c.stretched);
        EXPECT_NEAR (a.playbackSampleCount() / 48000.0, c.ratio, 0.005);
        EXPECT_EQ (s->source->sampleCount, 48000); // the frozen source keeps the file's own samples
    }
}

TEST_F (AnalyzerRun, shortOrReversedSectionsAnalyseTheWholeFile)
{
    const auto file = wav ("long.wav", { spectralTone (440.0, 8000.0, 8000 * 3) }, 8000.0);
    struct Case
    {
        double start, end, analysed;
    };
    for (const auto& c : { Case { 2.0, 2.04, 3.0 }, Case { 2.0, 1.0, 3.0 }, Case { 1.0, 2.5, 1.5 } })
    {
        SCOPED_TRACE (c.end);
        SpectralAnalyzer a;
        a.sectionStartSec = c.start;
        a.sectionEndSec = c.end;
        ASSERT_NE (run (a, file), nullptr);
        EXPECT_NEAR (a.analysedSeconds(), c.analysed, 1e-9);
        EXPECT_NEAR (a.sourceSeconds(), c.analysed, 1e-9);
    }
}

TEST_F (AnalyzerRun, badFilesSayWhyAndPublishNothing)
{
    const auto text = folder / "notes.wav";
    text.replaceWithText ("this is not audio");
    const auto empty = folder / "empty.wav";
    ASSERT_TRUE (writeWav (empty, { std::vector<float> {} }, 48000.0));
    const juce::File missing = folder / "gone.wav";
    for (const auto& file : { text, empty, missing, folder.get() })
    {
        SCOPED_TRACE (file.getFileName());
        SpectralAnalyzer a;
        EXPECT_EQ (run (a, file), nullptr);
        EXPECT_EQ (a.progress(), 0.0f);
        EXPECT_FALSE (a.analysisFailed());
        EXPECT_TRUE (a.failureMessage().startsWith ("Could not read")) << a.failureMessage();
    }
}

TEST_F (AnalyzerRun, unusualFilesStillAnalyse)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> noise (48000), clipped = spectralTone (440.0, 48000.0, 48000, 4.0f);
    for (auto& v : noise)
        v = uniform (random);
    for (auto& v : clipped)
        v = juce::jlimit (-1.0f, 1.0f, v);
    std::vector<std::vector<float>> eight (8, spectralTone (440.0, 48000.0, 24000));
    struct Case
    {
        const char* name;
        std::vector<std::vector<float>> channels;
        double rate;
        double median; ///< 0: any
    };
    const Case cases[] = {
        { "8 channels", eight, 48000.0, 69.0 },
        { "8 kHz", { spectralTone (440.0, 8000.0, 8000) }, 8000.0, 69.0 },
        { "192 kHz", { spectralTone (440.0, 192000.0, 96000) }, 192000.0, 69.0 },
        { "silence", { std::vector<float> (48000, 0.0f) }, 48000.0, -1.0 },
        { "noise", { noise }, 48000.0, 0.0 },
        { "clipping", { clipped }, 48000.0, 69.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectralAnalyzer a;
        const auto s = run (a, wav (juce::String (c.name).replace (" ", "_") + ".wav", c.channels, c.rate));
        ASSERT_NE (s, nullptr);
        EXPECT_GT (s->frameCount, 0);
        if (c.median != 0.0)
        {
            EXPECT_DOUBLE_EQ (a.medianPitch(), c.median);
        }
    }
}

TEST_F (AnalyzerRun, restartingWhileRunningLeavesOneRun)
{
    const auto file = wav ("restart.wav", { spectralTone (440.0, 48000.0, 48000 * 4) });
    SpectralAnalyzer a;
    a.overlapMode = 4;
    for (int i = 0; i < 4; ++i)
        a.spectralAnalysisStart (file.getFullPathName(), 120.0 + i, 0.0);
    ASSERT_TRUE (waitUntilIdle (a));
    const auto s = a.analysisSnapshot();
    ASSERT_NE (s, nullptr);
    EXPECT_DOUBLE_EQ (s->tempo, 123.0);
    EXPECT_DOUBLE_EQ (a.tempoBpm(), 123.0);
    a.reanalyseAtTempo (0.0); // ignored
    EXPECT_FALSE (a.isAnalysing());
}

TEST_F (AnalyzerRun, playbackMixesAtTheLayersBeats)
{
    // A click at 0.5 s of the file, anchored at beat 2 at 120 BPM, sounds at beat 3.
    std::vector<float> clicks (48000, 0.0f);
    clicks[24000] = 1.0f;
    SpectralAnalyzer a;
    a.playbackGain = 1.0f;
    ASSERT_NE (run (a, wav ("click.wav", { clicks }), 120.0, 2.0), nullptr);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    const double beatsPerSample = 2.0 / 48000.0;
    a.mixPlaybackInto (block, 3.0 - 100 * beatsPerSample, beatsPerSample);
    int loudest = -1;
    for (int i = 0; i < 512; ++i)
        if (block.getSample (1, i) > 0.5f)
            loudest = i;
    EXPECT_EQ (loudest, 100);
}

TEST_F (AnalyzerRun, stretchedLayerIsDrawnWhereItIsHeard)
{
    // A burst at 0.6 s is beat 1 of a 100 BPM file. Stretched to a 120 BPM host, it must sound and
    // be drawn at beat 1, not at 0.6 s of host time (beat 1.2).
    const double rate = 48000.0;
    std::vector<float> audio ((size_t) (2.4 * rate), 0.0f);
    const auto burst = spectralTone (1000.0, rate, 2400, 0.8f);
    std::copy (burst.begin(), burst.end(), audio.begin() + (std::ptrdiff_t) (0.6 * rate));
    SpectralAnalyzer a;
    a.fileTempo = 100.0;
    a.playbackGain = 1.0f;
    a.fftMode = 4;
    const auto s = run (a, wav ("burst.wav", { audio }));
    ASSERT_NE (s, nullptr);
    ASSERT_TRUE (a.playbackStretched());
    int loudest = 0;
    for (int f = 1; f < s->frameCount; ++f)
        if (s->frameLevel[(size_t) f] > s->frameLevel[(size_t) loudest])
            loudest = f;
    const double drawnAt = s->spanStartBeat + (loudest + 0.5) * s->frameBeats;
    EXPECT_NEAR (drawnAt, 1.04, 0.06); // the burst spans beats 1.0 .. 1.083

    juce::AudioBuffer<float> block (1, 4800);
    block.clear();
    const double beatsPerSample = 2.0 / rate;
    a.mixPlaybackInto (block, 0.9, beatsPerSample);
    int first = -1;
    for (int i = 0; i < block.getNumSamples() && first < 0; ++i)
        if (std::abs (block.getSample (0, i)) > 0.1f)
            first = i;
    // The stretch places an onset within about one of its 512-sample blocks.
    EXPECT_NEAR (0.9 + first * beatsPerSample, 1.0, 0.035);
    EXPECT_DOUBLE_EQ (s->source->timelineTempo(), 100.0);
}

TEST_F (AnalyzerRun, zoomedInViewsGetAFinerDetailAnalysis)
{
    SpectralAnalyzer a;
    std::atomic<int> changes { 0 };
    a.setChangeCallback ([&changes] { ++changes; });
    const auto s = run (a, wav ("detail.wav", { spectralTone (440.0, 48000.0, 48000 * 2) }), 120.0, 4.0);
    ASSERT_NE (s, nullptr);

    FineViewport wide { 4.0, 8.0, 80.0, 60.0, 800, 200 }; // 0.2 px per frame: the snapshot is fine enough
    EXPECT_EQ (a.detailAnalysisForView (wide), nullptr);

    FineViewport close { 5.0, 5.5, 80.0, 60.0, 1000, 200 };
    EXPECT_EQ (a.detailAnalysisForView (close), nullptr); // requested, not there yet
    std::shared_ptr<const SpectralAnalysisSnapshot> detail;
    for (int i = 0; i < 1000 && detail == nullptr; ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        detail = a.detailAnalysisForView (close);
    }
    ASSERT_NE (detail, nullptr);
    EXPECT_TRUE (detail->dense.empty());
    EXPECT_EQ (detail->generation, s->generation);
    // About a hop per pixel, no finer than FFT / 32 samples: 32 samples at 48 kHz, 120 BPM.
    EXPECT_NEAR (detail->frameBeats, 32.0 / 48000.0 * 2.0, 1e-12);
    EXPECT_LE (detail->spanStartBeat, 5.0 - 0.25);
    EXPECT_GE (detail->spanEndBeat, 5.5 + 0.25);
    EXPECT_GT (changes.load(), 0);

    const int generation = a.viewDataGeneration();
    a.resetViewCaches();
    EXPECT_GT (a.viewDataGeneration(), generation);
}

TEST_F (AnalyzerRun, fineViewRequestsAreSentOncePerChange)
{
    SpectralAnalyzer a;
    const auto s = run (a, wav ("fine.wav", { spectralTone (440.0, 48000.0, 48000 * 2) }), 120.0, 4.0);
    ASSERT_NE (s, nullptr);
    const auto waitFor = [&a] (auto done) {
        for (int i = 0; i < 1000 && ! done(); ++i)
        {
            a.requestViewRender (FineViewport { 5.0, 5.5, 80.0, 60.0, 1000, 200 }); // the painter asks on every paint
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return done();
    };
    const FineViewport close { 5.0, 5.5, 80.0, 60.0, 1000, 200 };

    // Zoomed in: the first picture comes from the snapshot, the next one carries the detail analysis.
    a.requestViewRender (close);
    ASSERT_TRUE (waitFor ([&a] { return a.fineImage() != nullptr && a.fineImage()->detail != nullptr; }));
    const auto withDetail = a.fineImage();
    EXPECT_TRUE (withDetail->viewport == close);
    EXPECT_EQ (withDetail->snapshotGeneration, s->generation);
    EXPECT_EQ (withDetail->requestSerial, a.fineRequestSerial());

    // Nothing changed: repeated paints queue nothing.
    const auto serial = a.fineRequestSerial();
    for (int i = 0; i < 5; ++i)
        a.requestViewRender (close);
    EXPECT_EQ (a.fineRequestSerial(), serial);

    // New colours: one new request, in the new colours.
    a.thresholdDb = -60.0f;
    a.refreshColourSnapshot();
    a.requestViewRender (close);
    EXPECT_EQ (a.fineRequestSerial(), serial + 1);
    ASSERT_TRUE (waitFor ([&a, serial] { return a.fineImage()->requestSerial == serial + 1; }));
    EXPECT_GT (a.fineImage()->settingsGeneration, withDetail->settingsGeneration);

    a.resetViewCaches();
    EXPECT_EQ (a.fineImage(), nullptr);
}

TEST_F (AnalyzerRun, aLostFinePictureIsAskedForAtMostThreeTimesMore)
{
    SpectralAnalyzer a;
    ASSERT_NE (run (a, wav ("lost.wav", { spectralTone (440.0, 48000.0, 48000) })), nullptr);
    // A view too large to render: every request is accepted and then comes to nothing. It is wide
    // in beats, so no detail analysis changes it meanwhile.
    const FineViewport huge { 0.0, 400.0, 100.0, 30.0, 20000, 20000 };
    a.requestViewRender (huge);
    EXPECT_EQ (a.fineRequestSerial(), 1);
    for (int i = 0; i < 400 && a.fineRequestSerial() < 4; ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        a.requestViewRender (huge);
    }
    EXPECT_EQ (a.fineRequestSerial(), 4);
    for (int i = 0; i < 10; ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        a.requestViewRender (huge);
    }
    EXPECT_EQ (a.fineRequestSerial(), 4);
    EXPECT_EQ (a.fineImage(), nullptr);
}

TEST_F (AnalyzerRun, mp3DelayPutsClicksBackWhereTheyWere)
{
    // The fixtures are 0.75 s of mono silence with single samples of 30000/32767 at 3000, 12345 and
    // 25000, written as 16-bit WAV and encoded once with LAME 3.100:
    //   lame -m m -b 64 --cbr clicks44k.wav clicks44k.mp3   (and the same at 48 kHz)
    // Their LAME header says 576 samples of encoder delay, which JUCE's reader does not skip; the
    // decoder adds its own on top. Decoded through the layer's reader, each click must be drawn and
    // heard within a few samples of where it was written.
    const std::int64_t clicks[] = { 3000, 12345, 25000 };
    const double anchor = 4.0, tempo = 120.0;
    for (const auto& [name, rate] : { std::pair { "clicks44k.mp3", 44100.0 }, std::pair { "clicks48k.mp3", 48000.0 } })
    {
        SCOPED_TRACE (name);
        SpectralAnalyzer a;
        a.playbackGain = 1.0f;
        const auto s = run (a, juce::File (GK_TEST_DATA_DIR).getChildFile ("spectral").getChildFile (name), tempo, anchor);
        ASSERT_NE (s, nullptr) << a.failureMessage();
        ASSERT_NE (s->source, nullptr);
        const auto& audio = *s->source->audio;
        ASSERT_EQ (s->source->sampleRate, rate);
        const double samplesPerBeat = rate * 60.0 / tempo;

        // Where the picture puts each click: the loudest decoded sample near it, placed from the
        // snapshot's first-sample beat.
        for (const auto click : clicks)
        {
            std::int64_t loudest = click;
            for (std::int64_t j = click - 500; j < click + 2500 && j < (std::int64_t) audio.size(); ++j)
                if (std::abs (audio[(size_t) j]) > std::abs (audio[(size_t) loudest]))
                    loudest = j;
            const double drawnAt = (s->audioStartBeat - anchor) * samplesPerBeat + (double) loudest;
            EXPECT_NEAR (drawnAt, (double) click, 4.0);
        }

        // Where playback puts them: the layer mixed at the file's own rate from its anchor.
        const int length = (int) clicks[2] + 4000;
        juce::AudioBuffer<float> heard (1, length);
        heard.clear();
        a.mixPlaybackInto (heard, anchor, 1.0 / samplesPerBeat);
        for (const auto click : clicks)
        {
            int loudest = (int) click;
            for (int i = (int) click - 500; i < (int) click + 2500; ++i)
                if (std::abs (heard.getSample (0, i)) > std::abs (heard.getSample (0, loudest)))
                    loudest = i;
            EXPECT_NEAR (loudest, click, 4);
        }
    }
}
