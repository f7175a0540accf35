// Trigger pads read their sample files on the one-shot player's own thread: a kit or a window
// opening with long samples returns at once, the audio thread takes each decoded sound at its next
// block, a later choice for a pad wins over an earlier one still decoding, and a file that is not
// a regular file (a pipe) is refused at once with the pad's sound kept.

#include "ProcessorHarness.h"

#include "processor/OneShotPlayer.h"
#include "processor/WindowFacingTransport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sys/stat.h>

using namespace glimmerkey;
using Outcome = voice::TriggerSampleLoad::Outcome;

namespace
{
/** A mono 440 Hz tone of `seconds` at 48 kHz. */
juce::File writePadTone (const juce::File& file, double seconds)
{
    juce::AudioBuffer<float> tone (1, (int) (seconds * 48000.0));
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / 48000.0));
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 48000.0, 1, 16, {}, 0));
    if (writer != nullptr)
    {
        out.release();
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    return file;
}

/** The decoding step held until `open` is set, so a test sees what happens before it ends. */
struct HeldPadDecoder
{
    std::atomic<bool> open { false };
    std::atomic<int> started { 0 };

    /** A test that stops early still lets the held decode end (the player waits for it). */
    ~HeldPadDecoder() { open = true; }

    processor::OneShotPlayer::Decoder decoder()
    {
        return [this] (const juce::String& path, double rate, juce::String* problem) {
            ++started;
            while (! open.load())
                juce::Thread::sleep (1);
            return voice::loadTriggerSampleFile (path, rate, problem);
        };
    }
};

/** Waits (up to 10 s) for a condition another thread makes true. */
template <typename Condition>
bool waitForPadLoad (Condition condition)
{
    for (int i = 0; i < 10000 && ! condition(); ++i)
        juce::Thread::sleep (1);
    return condition();
}

/** The rate the processor reads pad samples at (the host's, 44.1 kHz before it says). */
double padReadRate (testsupport::ProcessorHarness& h)
{
    return h.processor.getSampleRate() > 0.0 ? h.processor.getSampleRate() : 44100.0;
}

/** The peak of one block of the player after starting `pad`. */
float padPeakAfterStart (processor::OneShotPlayer& player, int pad)
{
    player.startOneShot (pad, 1.0f, true);
    juce::AudioBuffer<float> audio (2, 480);
    audio.clear();
    player.process (audio, 480);
    return audio.getMagnitude (0, 480);
}
} // namespace

TEST (PadSampleLoads, AKitsLongSampleLoadsBehindTheCallerAndThePadPlaysOnceItIsIn)
{
    test::TempFolder folder;
    const auto longSample = writePadTone (folder / "long.wav", 3.0);
    testsupport::ProcessorHarness h;
    processor::WindowFacingTransport& window = h.processor;
    auto& shots = h.processor.oneShots();
    HeldPadDecoder held;
    shots.setDecoder (held.decoder());

    std::atomic<int> ended { 0 };
    voice::TriggerSampleLoad result;
    const auto refused = window.loadOneShotSample (2, longSample.getFullPathName(), [&] (const voice::TriggerSampleLoad& load) {
        result = load;
        ++ended;
    });
    EXPECT_TRUE (refused.isEmpty()) << refused;
    // The call came back with the decode still held: the pad has nothing yet and stays silent.
    ASSERT_TRUE (waitForPadLoad ([&] { return held.started.load() == 1; }));
    EXPECT_TRUE (shots.isLoadingPad (2));
    EXPECT_EQ (ended.load(), 0);
    EXPECT_EQ (shots.bufferLength (2), 0);
    h.runBlock();
    EXPECT_EQ (padPeakAfterStart (shots, 2), 0.0f);

    held.open = true;
    ASSERT_TRUE (waitForPadLoad ([&] { return ended.load() == 1; }));
    EXPECT_EQ (result.outcome, Outcome::loaded);
    EXPECT_GT (*std::max_element (result.thumb.begin(), result.thumb.end()), 0.4f) << "the pad's picture comes with it";
    EXPECT_FALSE (shots.isLoadingPad (2));
    EXPECT_NEAR (shots.bufferLength (2), 3.0 * padReadRate (h), 1.0) << "read at the processor's rate";
    EXPECT_GT (padPeakAfterStart (shots, 2), 0.4f);
}

TEST (PadSampleLoads, ALaterChoiceForAPadWinsOverOneStillDecoding)
{
    test::TempFolder folder;
    const auto first = writePadTone (folder / "first.wav", 2.0), second = writePadTone (folder / "second.wav", 0.5);
    voice::PercussiveTriggerEvent hits;
    processor::OneShotPlayer shots { hits };
    HeldPadDecoder held;
    shots.setDecoder (held.decoder());
    std::atomic<int> ended { 0 };
    Outcome outcomes[2] {};
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE (shots.loadPadInBackground (0, (i == 0 ? first : second).getFullPathName(), 48000.0, [&, i] (const voice::TriggerSampleLoad& load) {
            outcomes[i] = load.outcome;
            ++ended;
        }).isEmpty());
    held.open = true;
    ASSERT_TRUE (waitForPadLoad ([&] { return ended.load() == 2; }));
    EXPECT_EQ (outcomes[0], Outcome::superseded);
    EXPECT_EQ (outcomes[1], Outcome::loaded);
    EXPECT_EQ (shots.bufferLength (0), 24000) << "the later file sounds";

    // A sample given straight to the pad wins over a load still decoding too.
    held.open = false;
    EXPECT_TRUE (shots.loadPadInBackground (0, first.getFullPathName(), 48000.0, [&] (const voice::TriggerSampleLoad& load) {
        outcomes[0] = load.outcome;
        ++ended;
    }).isEmpty());
    juce::AudioBuffer<float> given (1, 100);
    given.clear();
    shots.setBuffer (0, given);
    held.open = true;
    ASSERT_TRUE (waitForPadLoad ([&] { return ended.load() == 3; }));
    EXPECT_EQ (outcomes[0], Outcome::superseded);
    EXPECT_EQ (shots.bufferLength (0), 100);
}

TEST (PadSampleLoads, APipeIsRefusedAtOnceAndThePadKeepsItsSound)
{
    test::TempFolder folder;
    const auto kept = writePadTone (folder / "kept.wav", 0.5);
    const auto pipe = folder / "pad.wav";
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    testsupport::ProcessorHarness h;
    processor::WindowFacingTransport& window = h.processor;
    auto& shots = h.processor.oneShots();
    std::atomic<int> ended { 0 };
    const auto count = [&] (const voice::TriggerSampleLoad&) { ++ended; };
    ASSERT_TRUE (window.loadOneShotSample (5, kept.getFullPathName(), count).isEmpty());
    ASSERT_TRUE (waitForPadLoad ([&] { return ended.load() == 1; }));

    // Nothing is opened (a reader would wait on the pipe for ever), nothing queued, nothing lost.
    EXPECT_EQ (window.loadOneShotSample (5, pipe.getFullPathName(), count), "it is not a file but a pipe or a device");
    EXPECT_FALSE (shots.isLoadingPad (5));
    EXPECT_NEAR (shots.bufferLength (5), 0.5 * padReadRate (h), 1.0);
    EXPECT_GT (padPeakAfterStart (shots, 5), 0.4f);
    juce::Thread::sleep (20);
    EXPECT_EQ (ended.load(), 1) << "a refused file reports nothing later";
}
