#include "voice/VoiceSignals.h"

#include "voice/engine/VoiceEngine.h"
#include "voice/recorder/InputRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace glimmerkey::voice;
using namespace glimmerkey::testing;

// From a sung onset in the input to the note-on leaving the processor, in samples, at 48 kHz with
// 256-sample blocks: the recorder and its analysis thread as live input runs them (hop 128), the
// engine on the analysis thread, and a note-on posted during block b drained at the start of b + 1.
// The analysis is given the time a real-time block would give it, so the figure is deterministic.
TEST (VoiceLatency, ASungOnsetBecomesANoteOnWithinThirtyMilliseconds)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    InputRecorder recorder;
    recorder.hop.store (128);
    ASSERT_TRUE (recorder.ensureAnalysisThread (rate));
    VoiceEngine engine;
    std::atomic<int> noteOns { 0 };
    engine.prepare (rate, 128, 48.0, [&noteOns] (const juce::MidiMessage& m) {
        if (m.isNoteOn())
            ++noteOns;
    });
    recorder.setFrameCallback ([&] (const InputRecorder::Frame& f) {
        engine.setSampleClock (recorder.analysedSamples());
        engine.processFrame (f);
    });

    const int onset = 48000;
    auto input = std::vector<float> ((size_t) onset, 0.0f);
    const auto sung = toneAt (196.0, rate, 24000, 0.4f, 4);
    input.insert (input.end(), sung.begin(), sung.end());

    int leftAt = -1;
    for (int b = 0; b * block < (int) input.size() && leftAt < 0; ++b)
    {
        const float* channels[] = { input.data() + b * block };
        recorder.pushBlock (channels, 1, block);
        const int64_t target = (int64_t) (b + 1) * block;
        for (int spin = 0; spin < 2000 && recorder.analysedSamples() + 128 <= target && (b + 1) * block >= 1024; ++spin)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        if (noteOns.load() > 0)
            leftAt = (b + 1) * block;
    }
    recorder.setFrameCallback ({});
    ASSERT_GT (leftAt, 0);
    const int latency = leftAt - onset;
    RecordProperty ("latencySamples", latency);
    std::printf ("voice onset to note-on: %d samples (%.1f ms)\n", latency, latency / 48.0);
    EXPECT_LE (latency, 30 * 48);
}
