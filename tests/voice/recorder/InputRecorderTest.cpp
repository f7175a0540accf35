#include "voice/VoiceSignals.h"
#include "support/AllocationCounter.h"
#include "support/GivenUpPosts.h"
#include "support/TempFolder.h"

#include "voice/analysis/PitchTracker.h"
#include "voice/recorder/InputRecorder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using namespace glimmerkey::voice;
using namespace glimmerkey::testing;

namespace
{
void push (InputRecorder& recorder, const std::vector<float>& x, int block = 256)
{
    for (size_t start = 0; start < x.size(); start += (size_t) block)
    {
        const float* channels[] = { x.data() + start };
        recorder.pushBlock (channels, 1, (int) std::min<size_t> ((size_t) block, x.size() - start));
    }
}

// Generous: the condition ends the wait as soon as it holds, and the analysis thread of a
// sanitizer build on a loaded machine can take many seconds for a few hundred frames.
bool waitFor (const std::function<bool()>& condition, int ms = 60000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

juce::File writeWav (const juce::File& file, double rate, const std::vector<std::vector<float>>& channels)
{
    juce::WavAudioFormat wav;
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned) channels.size(), 24, {}, 0));
    juce::AudioBuffer<float> buffer ((int) channels.size(), (int) channels[0].size());
    for (size_t c = 0; c < channels.size(); ++c)
        buffer.copyFrom ((int) c, 0, channels[c].data(), (int) channels[c].size());
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}
} // namespace

TEST (InputRecorder, NothingHappensBeforeStartAndBadRatesAreRefused)
{
    InputRecorder recorder;
    push (recorder, toneAt (220, 48000, 4800));
    EXPECT_EQ (recorder.pushedSamples(), 0);
    EXPECT_EQ (recorder.processedSamples(), 0);
    EXPECT_FALSE (recorder.start (0.0, true));
    EXPECT_FALSE (recorder.isArmed());
    EXPECT_FALSE (recorder.isRecording());
}

TEST (InputRecorder, BlocksAreCutAndHistoriesFillWithoutAnalysis)
{
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, false));
    EXPECT_FALSE (recorder.isAnalysisThreadRunning());
    const auto x = toneAt (220, 48000, 10000);
    const float* channels[] = { x.data() };
    recorder.pushBlock (channels, 1, 10000);
    EXPECT_EQ (recorder.pushedSamples(), 10000);
    EXPECT_EQ (recorder.processedSamples(), 8192);
    EXPECT_GT (recorder.inputPeak(), 0.3f);
    std::vector<float> recent;
    recorder.copyRecentInput (recent, 100);
    EXPECT_GT (std::abs (recent[50]) + std::abs (recent[60]), 0.0f);
    recorder.copyRecentInput (recent, 70000);
    EXPECT_EQ (recent.size(), 70000u);
    EXPECT_TRUE (std::all_of (recent.begin(), recent.end(), [] (float v) { return v == 0.0f; }));
    EXPECT_EQ (recorder.frameCount(), 0);
}

TEST (InputRecorder, TheBlockPathAllocatesNothing)
{
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, true));
    recorder.chain.autoGain.store (true);
    recorder.chain.lpfHz.store (8000.0f);
    const auto x = toneAt (220, 48000, 4096, 0.5f, 3);
    const float* channels[] = { x.data(), x.data() };
    glimmerkey::testsupport::AllocationCounter counter;
    for (int i = 0; i < 50; ++i)
    {
        recorder.pushBlock (channels, 2, 256);
        recorder.noteBeat (i * 0.1);
    }
    EXPECT_EQ (counter.count(), 0);
}

TEST (InputRecorder, AStalledAnalysisNeverBlocksTheAudioThread)
{
    // Declared before the recorder: its analysis thread may still run the callback, which reads
    // them, until the recorder is destroyed.
    std::atomic<bool> release { false };
    std::atomic<int> calls { 0 };
    InputRecorder recorder;
    recorder.hop.store (128);
    ASSERT_TRUE (recorder.start (48000.0, true));
    recorder.setFrameCallback ([&] (const InputRecorder::Frame&) {
        ++calls;
        while (! release.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    const auto x = toneAt (220, 48000, 48000 * 3);
    push (recorder, x, 512);
    ASSERT_TRUE (waitFor ([&] { return calls.load() > 0; }));

    // The ring fills while the callback hangs; every block still returns at once and what does not
    // fit is counted.
    const auto start = std::chrono::steady_clock::now();
    push (recorder, x, 512);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT (std::chrono::duration_cast<std::chrono::milliseconds> (took).count(), 2000);
    EXPECT_GT (recorder.droppedSamples(), 0);

    // Replacing a callback that is stuck does not wait for it forever: the new one is queued.
    EXPECT_FALSE (recorder.setFrameCallback ({}));
    release.store (true);
    ASSERT_TRUE (waitFor ([&] { return recorder.frameCount() > 0; }));
}

TEST (InputRecorder, AnalysisDeliversFramesToTheCallbackAndTheTake)
{
    InputRecorder recorder;
    recorder.hop.store (128);
    ASSERT_TRUE (recorder.ensureAnalysisThread (48000.0));
    ASSERT_TRUE (recorder.ensureAnalysisThread (48000.0)); // runs already: started once
    std::atomic<int> seen { 0 };
    std::atomic<float> lastPitch { 0.0f };
    ASSERT_TRUE (recorder.setFrameCallback ([&] (const InputRecorder::Frame& f) {
        ++seen;
        lastPitch.store (f.pitch);
    }));
    recorder.startTakeCapture (1.5);
    push (recorder, toneAt (220, 48000, 24000, 0.5f, 3));
    ASSERT_TRUE (waitFor ([&] { return seen.load() >= (24000 - 1024) / 128; }));
    recorder.stopTakeCapture();
    EXPECT_NEAR (lastPitch.load(), 57.0f, 0.05f);
    const auto take = recorder.capturedFrames();
    EXPECT_GE ((int) take.size(), (24000 - 1024) / 128);
    EXPECT_EQ (recorder.takeStartTime(), 1.5);
    EXPECT_EQ (take.front().position, 0);
    // Once `setFrameCallback` returned, the old callback is never called again.
    ASSERT_TRUE (recorder.setFrameCallback ({}));
    const int after = seen.load();
    push (recorder, toneAt (220, 48000, 4800));
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_EQ (seen.load(), after);
}

TEST (InputRecorder, AStoppedTakeKeepsWhatWasHeardBeforeTheStopThoughTheAnalysisWasBehind)
{
    // The analysis hangs after its first frame (a busy machine), the take is stopped half a
    // second of audio later, and the voice goes on after the stop. Once the analysis catches up,
    // the take holds every frame of the audio before the stop and none of the audio after it.
    std::atomic<bool> release { false };
    std::atomic<int> calls { 0 };
    constexpr int hop = 128, heard = 24000;
    InputRecorder recorder;
    recorder.hop.store (hop);
    ASSERT_TRUE (recorder.start (48000.0, true));
    recorder.setFrameCallback ([&] (const InputRecorder::Frame&) {
        ++calls;
        while (! release.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    recorder.startTakeCapture (2.0);
    const auto x = toneAt (220, 48000, 2 * heard, 0.5f, 3);
    push (recorder, std::vector<float> (x.begin(), x.begin() + heard));
    ASSERT_TRUE (waitFor ([&] { return calls.load() > 0; }));
    recorder.stopTakeCapture();
    EXPECT_FALSE (recorder.isCapturingTake());
    EXPECT_FALSE (recorder.isTakeComplete()) << "the analysis has not framed the audio before the stop";
    push (recorder, std::vector<float> (x.begin() + heard, x.end()));

    release.store (true);
    ASSERT_TRUE (waitFor ([&] { return recorder.isTakeComplete(); }));
    const auto take = recorder.capturedFrames();
    ASSERT_EQ ((int) take.size(), (heard - PitchTracker::windowSize) / hop + 1);
    EXPECT_LE (take.back().position + PitchTracker::windowSize, heard);
    EXPECT_GT (take.back().position + PitchTracker::windowSize, heard - hop);
    EXPECT_EQ (recorder.takeStartTime(), 2.0);
    // The audio after the stop is framed too, for the live voice, but stays out of the take.
    ASSERT_TRUE (waitFor ([&] { return recorder.frameCount() >= (2 * heard - PitchTracker::windowSize) / hop + 1; }));
    EXPECT_EQ (recorder.capturedFrames().size(), take.size());
    EXPECT_TRUE (recorder.isTakeComplete());

    // A take stopped with nothing waiting is complete at once.
    recorder.startTakeCapture (0.0);
    recorder.stopTakeCapture();
    ASSERT_TRUE (waitFor ([&] { return recorder.isTakeComplete(); }));
    EXPECT_TRUE (recorder.capturedFrames().empty());
}

TEST (InputRecorder, ATakeStoppedLateEndsWhereTheBlocksSawTheTransportStop)
{
    // The window's tick stops the take, and a busy window runs it late: the analysis has framed
    // the voice that went on after the transport stopped by then. The take ends where the
    // transport stopped; one closed while the transport plays, or one whose transport never
    // moved, keeps all that was heard.
    struct Case
    {
        const char* name;
        double startBeat;
        int moving, standing; ///< samples pushed while the beat moves, then while it stands
        int kept;             ///< where the take's audio ends
    };
    const Case cases[] = {
        { "the transport stopped and the voice went on", 0.0, 24000, 24000, 24000 },
        { "the take closed while the transport plays", 0.0, 48000, 0, 48000 },
        { "a transport that stood from the take's start", 4.0, 0, 48000, 48000 },
    };
    constexpr double rate = 48000.0, samplesPerBeat = rate * 60.0 / 120.0;
    constexpr int hop = 128, block = 480, near = 32;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        InputRecorder recorder;
        recorder.hop.store (hop);
        ASSERT_TRUE (recorder.start (rate, true));
        recorder.startTakeCapture (c.startBeat);
        const auto x = toneAt (220, rate, c.moving + c.standing, 0.5f, 3);
        double beat = c.startBeat;
        for (int at = 0; at < c.moving + c.standing; at += block)
        {
            const float* channels[] = { x.data() + at };
            recorder.pushBlock (channels, 1, block);
            if (at < c.moving)
                beat += block / samplesPerBeat;
            recorder.noteBeat (beat);
        }
        const int64_t pushed = c.moving + c.standing;
        ASSERT_TRUE (waitFor ([&] { return recorder.frameCount() >= (pushed - PitchTracker::windowSize) / hop + 1; }));

        recorder.stopTakeCapture();
        ASSERT_TRUE (waitFor ([&] { return recorder.isTakeComplete(); }));
        std::vector<InputRecorder::Frame> frames;
        std::vector<TakeCapture::Stretch> stretches;
        recorder.capturedTake (frames, stretches);
        ASSERT_FALSE (frames.empty());
        ASSERT_EQ (stretches.size(), 1u);
        const int64_t heardTo = frames.back().position + PitchTracker::windowSize;
        EXPECT_LE (heardTo, c.kept + near) << "the take kept what was heard after the stop";
        EXPECT_GT (heardTo, c.kept - hop - near) << "the take lost what was heard before the stop";
        EXPECT_EQ (frames.front().position, 0);
    }
}

TEST (InputRecorder, ANewFrameSizeRestartsARunningAnalysisAtThatSize)
{
    InputRecorder recorder;
    ASSERT_TRUE (recorder.ensureAnalysisThread (48000.0));
    EXPECT_EQ (recorder.analysisFrameSize(), 256);

    recorder.setFrameSize (128);
    EXPECT_EQ (recorder.analysisFrameSize(), 256); // takes effect at the next (re)start
    ASSERT_TRUE (recorder.ensureAnalysisThread (48000.0));
    EXPECT_EQ (recorder.analysisFrameSize(), 128);
    recorder.startTakeCapture (0.0);
    push (recorder, toneAt (220, 48000, 4096));
    ASSERT_TRUE (waitFor ([&] { return recorder.capturedFrames().size() >= 3; }));
    const auto take = recorder.capturedFrames();
    EXPECT_EQ (take[1].position - take[0].position, 128);

    recorder.setFrameSize (16);
    EXPECT_EQ (recorder.frameSize(), 64);
    recorder.setFrameSize (100000);
    EXPECT_EQ (recorder.frameSize(), 1024);
}

TEST (InputRecorder, CapturedPositionsSkipWhatTheRingDropped)
{
    InputRecorder recorder;
    recorder.hop.store (256);
    ASSERT_TRUE (recorder.start (48000.0, true));
    recorder.noteDiscarded (500);
    recorder.startTakeCapture (0.0);
    push (recorder, toneAt (220, 48000, 4096));
    ASSERT_TRUE (waitFor ([&] { return recorder.capturedFrames().size() >= 2; }));
    const auto take = recorder.capturedFrames();
    EXPECT_EQ (take[0].position, 500);
    EXPECT_EQ (recorder.pushedSamples(), 4096 + 500);
}

TEST (InputRecorder, FramesKeepTheBeatsOfTheirOwnAudioAcrossSkippedSamples)
{
    // The analysis stalls while audio keeps coming at 150 bpm; samples then leave the analysed
    // stream, discarded from a voice-bus backlog or dropped by the full ring. Frames whose audio came
    // before the skip were still waiting when it happened: they keep the beats of their own audio,
    // and every later frame moves by exactly what was left out.
    struct Case
    {
        const char* name;
        int whileStalled; ///< samples pushed while the analysis hangs
        int discarded;    ///< then discarded from the bus
    };
    const Case cases[] = {
        { "bus backlog discarded", 24000, 12000 },
        { "ring overflow", 3 * 65536, 0 },
    };
    constexpr double rate = 48000.0, samplesPerBeat = rate * 60.0 / 150.0;
    constexpr int hop = 128, block = 480;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        InputRecorder recorder;
        recorder.hop.store (hop);
        ASSERT_TRUE (recorder.start (48000.0, true));
        std::mutex lock;
        std::vector<std::pair<int64_t, double>> seen; // window start in analysed samples, beat of its newest sample
        std::atomic<bool> release { false };
        ASSERT_TRUE (recorder.setFrameCallback ([&] (const InputRecorder::Frame& frame) {
            {
                const std::lock_guard<std::mutex> guard (lock);
                seen.emplace_back (frame.position, recorder.beatOfFrame (frame, samplesPerBeat));
            }
            while (! release.load())
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }));
        recorder.startTakeCapture (0.0);
        const auto x = toneAt (220, rate, 4 * 65536, 0.5f, 3);
        int64_t pushed = 0;
        const auto feed = [&] (int count, bool keepUp) {
            for (int done = 0; done < count; done += block)
            {
                const float* channels[] = { x.data() + (pushed % 65536) };
                recorder.pushBlock (channels, 1, std::min (block, count - done));
                pushed += std::min (block, count - done);
                recorder.noteBeat ((double) pushed / samplesPerBeat);
                // As a device would: the analysis keeps up, so the ring drops nothing more.
                const int64_t inStream = pushed - recorder.droppedSamples();
                if (keepUp)
                {
                    ASSERT_TRUE (waitFor ([&] { return recorder.frameCount() >= (inStream - 2048) / hop; }, 30000));
                }
            }
        };
        feed (4096, false);
        ASSERT_TRUE (waitFor ([&] { const std::lock_guard<std::mutex> guard (lock); return ! seen.empty(); }));
        feed (c.whileStalled, false);
        recorder.noteDiscarded (c.discarded);
        pushed += c.discarded;
        const int64_t skipped = recorder.droppedSamples();
        ASSERT_GT (skipped, 0);
        const int64_t skipAt = pushed - skipped; // analysed samples before the skip
        release.store (true);
        ASSERT_TRUE (waitFor ([&] { return recorder.frameCount() >= (pushed - skipped - 1024) / hop + 1; }, 30000));
        feed (9600, true);
        ASSERT_EQ (recorder.droppedSamples(), skipped);
        const int64_t analysed = pushed - skipped;
        const size_t expected = (size_t) ((analysed - 1024) / hop + 1);
        ASSERT_TRUE (waitFor ([&] { const std::lock_guard<std::mutex> guard (lock); return seen.size() >= expected; }, 30000));
        recorder.stopTakeCapture();

        const std::lock_guard<std::mutex> guard (lock);
        const auto take = recorder.capturedFrames();
        ASSERT_GE (take.size(), seen.size());
        for (size_t i = 0; i < seen.size(); ++i)
        {
            const int64_t start = seen[i].first, newest = start + 1023;
            EXPECT_EQ (take[i].position, start + (start >= skipAt ? skipped : 0)) << "frame " << i;
            const double beat = (double) (newest + 1 + (newest >= skipAt ? skipped : 0)) / samplesPerBeat;
            ASSERT_NEAR (seen[i].second, beat, 1e-6) << "frame " << i << " at " << start;
        }
        // The last frame's beat is within one hop of the end of the pushed audio, never past it.
        const double endBeat = (double) pushed / samplesPerBeat;
        EXPECT_LE (seen.back().second, endBeat + 1e-9);
        EXPECT_GE (seen.back().second, endBeat - hop / samplesPerBeat);
    }
}

TEST (InputRecorder, ServiceValues)
{
    InputRecorder recorder;
    recorder.setLevelWindowMs (3.0f);
    EXPECT_EQ (recorder.levelWindowSamples(), 144); // 48 kHz until a rate is set
    ASSERT_TRUE (recorder.start (44100.0, false));
    recorder.setLevelWindowMs (3.0f);
    EXPECT_EQ (recorder.levelWindowSamples(), 132);
    recorder.setLevelWindowMs (0.2f);
    EXPECT_EQ (recorder.levelWindowSamples(), 16);

    const float points[2] = { 0.0f, 1.0f };
    recorder.storeInputCurve (points, 2);
    for (int i = 0; i <= 64; ++i)
        EXPECT_NEAR (recorder.chain.inputCurve.active()[(size_t) i], i / 64.0f, 1e-6f);

    recorder.armLatencyProbe();
    EXPECT_TRUE (recorder.isLatencyProbeArmed());
    EXPECT_FLOAT_EQ (recorder.latencyProbeThreshold(), 0.06f);
    push (recorder, toneAt (220, 44100, 512, 0.5f));
    EXPECT_FALSE (recorder.isLatencyProbeArmed());
    EXPECT_GT (recorder.latencyProbeStamp(), 0);
}

TEST (InputRecorder, AudioFilesDecodeToMonoAndBadFilesSayWhy)
{
    glimmerkey::test::TempFolder folder;
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, false));

    juce::String error;
    const auto garbage = (folder / "not-audio.wav");
    garbage.replaceWithText ("RIFF this is not a wave file");
    EXPECT_FALSE (recorder.decodeAudioFile (garbage, 48000.0, error));
    EXPECT_EQ (error, "Unreadable audio file");
    EXPECT_FALSE (recorder.decodeAudioFile ((folder / "missing.wav"), 48000.0, error));
    EXPECT_EQ (error, "Unreadable audio file");

    // A stereo file at 24 kHz: the channels are averaged and resampled to 48 kHz.
    const auto stereo = writeWav ((folder / "stereo.wav"), 24000.0,
                                  { std::vector<float> (24000, 0.5f), std::vector<float> (24000, -0.1f) });
    ASSERT_TRUE (recorder.decodeAudioFile (stereo, 48000.0, error)) << error;
    EXPECT_NEAR (recorder.fileLengthSeconds(), 1.0, 0.001);
    std::vector<float> peaks;
    recorder.filePeaks (0.0, 1.0, 4, peaks);
    ASSERT_EQ (peaks.size(), 4u);
    for (float p : peaks)
        EXPECT_NEAR (p, 0.2f, 1e-3f);
    recorder.filePeaks (0.0, 1.0, 0, peaks);
    EXPECT_EQ (peaks.size(), 1u);

    recorder.seekFile (1 << 30);
    EXPECT_NEAR (recorder.filePositionSeconds(), 1.0, 0.001);
    recorder.seekFileFraction (0.5);
    EXPECT_NEAR (recorder.filePositionSeconds(), 0.5, 0.001);

    // A second request while the worker decodes is refused, not queued.
    const auto longFile = writeWav ((folder / "long.wav"), 48000.0, { toneAt (220, 48000, 48000 * 20) });
    std::atomic<int> done { 0 };
    juce::String refusal;
    recorder.loadAudioFileAsync (longFile, 48000.0, [&] (bool, const juce::String&) { ++done; });
    recorder.loadAudioFileAsync (stereo, 48000.0, [&] (bool ok, const juce::String& e) { refusal = ok ? "ok" : e; });
    EXPECT_EQ (refusal, "Still busy with the previous file - try again in a moment");
    for (int i = 0; i < 5000 && done.load() == 0; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    EXPECT_EQ (done.load(), 1);
    EXPECT_NEAR (recorder.fileLengthSeconds(), 20.0, 0.01);
}

// The panel says it is loading a file until the decode's reply comes, and asks for the file's
// analysis until its reply comes: both come back when memory stays short for longer than a post
// made at the worker's end would wait (it was given up, and the panel waited for ever).
TEST (InputRecorder, AFileLoadAndItsAnalysisAnswerWhenEveryLatePostIsGivenUp)
{
    glimmerkey::test::TempFolder folder;
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, false));
    const auto file = writeWav ((folder / "tone.wav"), 48000.0, { toneAt (220, 48000, 48000) });
    const auto pumpUntil = [] (auto&& done, int rounds = 5000) {
        for (int i = 0; i < rounds && ! done(); ++i)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
        return done();
    };

    const glimmerkey::testsupport::GivenUpPosts givenUp;
    std::atomic<int> loads { 0 };
    bool loaded = false;
    recorder.loadAudioFileAsync (file, 48000.0, [&] (bool ok, const juce::String&) {
        loaded = ok;
        ++loads;
    });
    EXPECT_TRUE (pumpUntil ([&] { return loads.load() != 0; })) << "the load never answered";
    EXPECT_TRUE (loaded);

    std::atomic<int> analyses { 0 };
    std::size_t frames = 0;
    recorder.analyseFileAsync (256, [&] (std::shared_ptr<std::vector<InputRecorder::Frame>> result) {
        frames = result != nullptr ? result->size() : 0;
        ++analyses;
    });
    EXPECT_TRUE (pumpUntil ([&] { return analyses.load() != 0; })) << "the analysis never answered";
    EXPECT_GT (frames, 0u);
    pumpUntil ([] { return false; }, 50); // nothing else arrives: each answered once
    EXPECT_EQ (loads.load() + analyses.load(), 2);
}

TEST (InputRecorder, AFileThatIsNotPlayingFeedsSilenceAndNothingElse)
{
    glimmerkey::test::TempFolder folder;
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, true));
    juce::String error;
    ASSERT_TRUE (recorder.decodeAudioFile (writeWav ((folder / "tone.wav"), 48000.0, { toneAt (330, 48000, 48000) }), 48000.0, error));
    recorder.setFileSource (true);
    push (recorder, toneAt (220, 48000, 4096));
    EXPECT_EQ (recorder.processedSamples(), 0);

    recorder.playFile (true);
    push (recorder, std::vector<float> (4096, 0.0f));
    EXPECT_EQ (recorder.processedSamples(), 4096);
    EXPECT_TRUE (recorder.isFilePlaying());

    std::vector<InputRecorder::Frame> frames;
    recorder.analyseLoadedFile (frames, 256);
    ASSERT_FALSE (frames.empty());
    EXPECT_NEAR (frames.back().pitch, 69.0 + 12.0 * std::log2 (330.0 / 440.0), 0.05);
}

TEST (InputRecorder, EachStretchOfATakeKeepsTheBeatItWasHeardAtAcrossPausesAndLoops)
{
    // The sketch loops over 8 beats at 120 bpm while one take captures a file played three times:
    // after a pause longer than the beat map holds, after a short one, and once across the loop's
    // end. Each stretch of audio begins where the playhead was when it was heard.
    constexpr double rate = 48000.0, beatsPerSample = 2.0 / rate, loopBeats = 8.0;
    constexpr int block = 512;
    glimmerkey::test::TempFolder folder;
    InputRecorder recorder;
    recorder.hop.store (256);
    ASSERT_TRUE (recorder.start (rate, true));
    juce::String error;
    ASSERT_TRUE (recorder.decodeAudioFile (writeWav ((folder / "phrase.wav"), rate, { toneAt (220, rate, 24000) }), rate, error));
    recorder.setFileSource (true);
    recorder.startTakeCapture (0.0);

    int64_t clock = 0;
    const auto beatNow = [&] { return std::fmod ((double) clock * beatsPerSample, loopBeats); };
    const std::vector<float> silence (block, 0.0f);
    const auto runUntilBeat = [&] (double unwrapped) {
        while ((double) clock * beatsPerSample < unwrapped)
        {
            const float* channels[] = { silence.data() };
            recorder.pushBlock (channels, 1, block);
            clock += block;
            recorder.noteBeat (beatNow());
            // The analysis keeps up, as it does beside a device.
            ASSERT_TRUE (waitFor ([&] { return (int64_t) recorder.frameCount() >= (recorder.processedSamples() - 2048) / 256; }));
        }
    };
    std::vector<double> playedAt;
    const auto playFromTheStart = [&] {
        recorder.seekFile (0);
        recorder.playFile (true);
        playedAt.push_back (beatNow());
    };
    runUntilBeat (0.5);
    playFromTheStart();
    runUntilBeat (30.0); // 14.5 s standing still: the beat map has long forgotten the first play
    playFromTheStart();
    runUntilBeat (35.0);
    playFromTheStart();
    runUntilBeat (39.5);
    playFromTheStart(); // at beat 7.5, its half second runs over the loop's end
    runUntilBeat (42.0);
    const auto frameCount = recorder.frameCount();
    ASSERT_TRUE (waitFor ([&] { return recorder.capturedFrames().size() >= (size_t) frameCount; }));
    recorder.stopTakeCapture();

    std::vector<InputRecorder::Frame> frames;
    std::vector<TakeCapture::Stretch> stretches;
    recorder.capturedTake (frames, stretches);
    ASSERT_EQ (stretches.size(), 5u) << "four plays, the last cut where the loop came round";
    const double latest = (PitchTracker::windowSize + 256) * beatsPerSample;
    const double expected[] = { playedAt[0], playedAt[1], playedAt[2], playedAt[3], 0.0 };
    for (size_t i = 0; i < stretches.size(); ++i)
    {
        SCOPED_TRACE ("stretch " + std::to_string (i));
        EXPECT_GE (stretches[i].beat, expected[i]);
        EXPECT_LE (stretches[i].beat, expected[i] + latest);
        EXPECT_LT (stretches[i].firstFrame, frames.size());
        if (i > 0)
            EXPECT_GT (stretches[i].firstFrame, stretches[i - 1].firstFrame);
    }
    EXPECT_EQ (recorder.takeFirstFrameBeat(), stretches[0].beat);
}

// A host or a send can hand over broken samples (NaN, infinities). The input filters and the level
// follower keep their state for the recorder's whole life, so one such sample must not silence the
// voice until the plug-in is reloaded, nor reach the scope.
TEST (InputRecorder, BrokenSamplesInTheInputDoNotSilenceTheVoiceForGood)
{
    InputRecorder recorder;
    recorder.hop.store (128);
    ASSERT_TRUE (recorder.start (48000.0, true));
    std::atomic<int> pitched { 0 };
    recorder.setFrameCallback ([&] (const InputRecorder::Frame& f) {
        if (std::abs (f.pitch - 57.0f) < 0.3f && f.confidence > 0.8f)
            ++pitched;
    });

    std::vector<float> broken (256, 0.1f);
    broken[10] = std::numeric_limits<float>::quiet_NaN();
    broken[20] = std::numeric_limits<float>::infinity();
    broken[30] = -std::numeric_limits<float>::infinity();
    push (recorder, broken);
    const auto sung = toneAt (220, 48000, 24000, 0.4f);
    push (recorder, sung);
    ASSERT_TRUE (waitFor ([&] { return pitched.load() > 20; }, 20000)) << "the live voice is heard again";
    EXPECT_TRUE (std::isfinite (recorder.inputChain().inputLevel.load()));
    std::vector<float> recent;
    recorder.copyRecentInput (recent, 24000 + 256);
    EXPECT_TRUE (std::all_of (recent.begin(), recent.end(), [] (float x) { return std::isfinite (x); })) << "the scope";

    recorder.setFrameCallback ({});
}
