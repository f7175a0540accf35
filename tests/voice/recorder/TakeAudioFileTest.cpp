/*
 * Drives a take's recording block by block, then checks both the reported result and the WAV on
 * disk. The tests that go through the recorder share one order: start the recorder, start the
 * take, push blocks, finish, wait until closed, collect the result. Other cases call the take
 * directly to check refused starts, and limit the file size to force a write failure.
 */
#include "voice/VoiceSignals.h"
#include "support/AllocationCounter.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include "voice/recorder/InputRecorder.h"
#include "voice/recorder/TakeAudioFile.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace glimmerkey::voice;
using namespace glimmerkey::testing;

namespace
{
// Cuts the signal into blocks, the last one shortened to what is left: 4000 samples at 480 give
// eight full blocks and one of 160. An empty signal pushes nothing, and `block` must be above 0 or
// the loop never advances.
void pushTake (InputRecorder& recorder, const std::vector<float>& x, int block = 480)
{
    for (size_t start = 0; start < x.size(); start += (size_t) block)
    {
        const float* channels[] = { x.data() + start };
        recorder.pushBlock (channels, 1, (int) std::min<size_t> ((size_t) block, x.size() - start));
    }
}

// An unreadable file gives an empty vector and leaves `rate` as the caller set it, so the caller's
// size check fails instead of a null reader being used.
std::vector<float> readMono (const juce::File& file, double& rate)
{
    juce::WavAudioFormat wav;
    // The reader takes over the released stream; `true` has the stream deleted when opening fails
    // too.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    rate = reader->sampleRate;
    juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
}
} // namespace

TEST (TakeAudioFile, ATakeKeepsWhatWasHeardAsAMonoWav)
{
    glimmerkey::test::TempFolder temp;
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, false));
    // 18 dB is a factor of about 7.9, so audio taken behind the chain would miss the tone by far
    // more than the comparison below allows.
    recorder.chain.inputGainDb.store (18.0f); // the chain's gain and filters are not in the file
    recorder.chain.hpfHz.store (200.0f);
    const auto file = (temp / "takes").getChildFile ("take.wav");
    juce::String error;
    ASSERT_TRUE (recorder.takeAudio().start (file, 48000.0, error)) << error;

    const auto tone = toneAt (440, 48000, 24000, 0.5f);
    pushTake (recorder, tone);
    recorder.takeAudio().finish();
    pushTake (recorder, tone); // after the take: not kept
    // finish() alone does not mean the file is complete, so the result and the file are read only
    // once this wait has succeeded.
    ASSERT_TRUE (recorder.takeAudio().waitUntilClosed (20000));

    const auto result = recorder.takeAudio().takeResult();
    ASSERT_TRUE (result.has_value());
    EXPECT_TRUE (result->ok) << result->error;
    EXPECT_EQ (result->file, file);
    // Two pushes of 24000 samples went in; 48000 here would mean the one after finish() was kept.
    EXPECT_EQ (result->samples, 24000);
    EXPECT_FALSE (result->reachedCap);
    EXPECT_EQ (result->lostSamples, 0);
    EXPECT_FALSE (recorder.takeAudio().takeResult().has_value()); // handed over once

    double rate = 0.0;
    const auto kept = readMono (file, rate);
    EXPECT_EQ (rate, 48000.0);
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the length
    // of `kept`.
    ASSERT_EQ (kept.size(), tone.size());
    float worst = 0.0f;
    for (size_t i = 0; i < kept.size(); ++i)
        worst = std::max (worst, std::abs (kept[i] - tone[i]));
    // A 24-bit step is about 1.2e-7, well inside this bound, while 16-bit rounding can be off by
    // 1.5e-5 and would exceed it.
    EXPECT_LT (worst, 1.0e-5f); // 24-bit
}

TEST (TakeAudioFile, ATakePastItsCapStopsTakingAudioAndSaysSo)
{
    glimmerkey::test::TempFolder temp;
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, false));
    auto& audio = recorder.takeAudio();
    audio.setCapSamples (1000);
    juce::String error;
    ASSERT_TRUE (audio.start (temp / "capped.wav", 48000.0, error)) << error;
    // The cap falls inside a block: three blocks of 256 make 768, and only 232 samples of the
    // fourth still fit.
    pushTake (recorder, toneAt (440, 48000, 4096), 256);
    EXPECT_TRUE (audio.reachedCap());
    EXPECT_FALSE (audio.isTakingAudio());
    EXPECT_EQ (audio.takenSamples(), 1000);

    audio.finish();
    ASSERT_TRUE (audio.waitUntilClosed (20000));
    const auto result = audio.takeResult();
    ASSERT_TRUE (result.has_value());
    // Reaching the cap is not a failure: the take stays ok and `reachedCap` alone reports the cut.
    EXPECT_TRUE (result->ok);
    EXPECT_TRUE (result->reachedCap);
    EXPECT_EQ (result->samples, 1000);
    double rate = 0.0;
    EXPECT_EQ (readMono (temp / "capped.wav", rate).size(), 1000u);

    // The next take starts below its cap again.
    ASSERT_TRUE (audio.start (temp / "next.wav", 48000.0, error)) << error;
    // The same object is reused, so start() has to clear the flag left by the capped take.
    EXPECT_FALSE (audio.reachedCap());
    audio.finish();
    ASSERT_TRUE (audio.waitUntilClosed (20000));
}

TEST (TakeAudioFile, AFileThatCannotBeWrittenIsRefusedAndNothingIsOverwritten)
{
    glimmerkey::test::TempFolder temp;
    TakeAudioFile audio;
    juce::String error;
    const auto existing = temp / "mine.wav";
    ASSERT_TRUE (existing.replaceWithText ("not a take"));
    EXPECT_FALSE (audio.start (existing, 48000.0, error));
    EXPECT_TRUE (error.contains ("already exists")) << error;
    EXPECT_EQ (existing.loadFileAsString(), "not a take");

    // Cleared before each attempt, so that a message left by the previous refusal cannot satisfy
    // the next check.
    error = {};
    EXPECT_FALSE (audio.start (temp / "no-rate.wav", 0.0, error));
    EXPECT_FALSE (error.isEmpty());

    error = {};
    ASSERT_TRUE (existing.getSiblingFile ("plain-file").replaceWithText ("x"));
    EXPECT_FALSE (audio.start ((temp / "plain-file").getChildFile ("take.wav"), 48000.0, error)); // its folder is a file
    EXPECT_FALSE (error.isEmpty());
    EXPECT_FALSE (audio.isTakingAudio());
    const float x[16] {};
    audio.write (x, 16); // nothing runs: ignored
    EXPECT_EQ (audio.takenSamples(), 0);
}

// The library's file stream dropped a failure of its last buffered bytes: a take the disk had no
// room for came back whole, its file cut short.
TEST (TakeAudioFile, ATakeTheDiskHasNoRoomForSaysSo)
{
    glimmerkey::test::TempFolder temp;
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, false));
    auto& audio = recorder.takeAudio();
    juce::String error;
    const auto file = temp / "take.wav";
    std::optional<TakeAudioFile::Result> result;
    {
        // The limit has to span the start, the writes and the close, since the failure appears
        // only when buffered bytes reach the disk. `result` is declared outside so that it
        // outlives this scope.
        const glimmerkey::test::FileSizeLimit fullDisk (8 * 1024);
        ASSERT_TRUE (audio.start (file, 48000.0, error)) << error;
        pushTake (recorder, toneAt (440, 48000, 4000)); // 12 KB: held in the stream's buffer until the file closes
        audio.finish();
        ASSERT_TRUE (audio.waitUntilClosed (20000));
        result = audio.takeResult();
    }
    ASSERT_TRUE (result.has_value());
    EXPECT_FALSE (result->ok);
    EXPECT_TRUE (result->error.startsWith ("Could not write to " + file.getFullPathName())) << result->error;
}

TEST (TakeAudioFile, TheBlockPathAllocatesNothingWhileATakeKeepsItsAudio)
{
    glimmerkey::test::TempFolder temp;
    InputRecorder recorder;
    ASSERT_TRUE (recorder.start (48000.0, true));
    juce::String error;
    ASSERT_TRUE (recorder.takeAudio().start (temp / "rt.wav", 48000.0, error)) << error;
    const auto x = toneAt (220, 48000, 256);
    const float* channels[] = { x.data() };
    {
        // Counting begins after the take has started and the tone is built, so only the pushBlock
        // calls are measured.
        glimmerkey::testsupport::AllocationCounter counter;
        for (int i = 0; i < 200; ++i)
            recorder.pushBlock (channels, 1, 256);
        EXPECT_EQ (counter.count(), 0);
    }
    recorder.takeAudio().finish();
    ASSERT_TRUE (recorder.takeAudio().waitUntilClosed (20000));
    const auto result = recorder.takeAudio().takeResult();
    ASSERT_TRUE (result.has_value());
    // The blocks arrive with no pause, so some samples may be dropped; what matters is that kept
    // and lost together account for all 51200 pushed.
    EXPECT_EQ (result->samples + result->lostSamples, 200 * 256);
}
