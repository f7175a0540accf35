// The round-trip test on a simulated loop: what the processor plays (the test tone, the synth
// beep) comes back into a real recorder after a known delay, on a clock of the test's own, and
// the test must measure exactly that delay - or say honestly that nothing came back.
#include "voice/recorder/InputRecorder.h"
#include "voice/setup/LatencyTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::voice;

namespace
{
/** A room with speakers and a microphone: 1 ms blocks at 48 kHz, a clock in microseconds, and
    the sound sent out heard again `toneDelayMs` (the tone) or `beepDelayMs` (the synth) later; a
    negative delay never comes back. */
struct SimulatedLoop
{
    static constexpr double rate = 48000.0;
    static constexpr int block = 48;

    InputRecorder recorder;
    int64_t clock = 0; // microseconds
    int64_t sample = 0;
    int toneDelayMs = -1, beepDelayMs = -1;
    float roomLevel = 0.0f;
    int64_t soundAt = -1, soundLength = 0; // in samples
    double soundHz = 0.0;
    int64_t clickAt = -1;
    int64_t stamp = 0, stampSeen = 0;
    std::vector<juce::MidiMessage> midi;
    std::vector<std::pair<int, std::function<void()>>> later;
    juce::String label;
    std::vector<std::pair<juce::String, juce::String>> banners;
    float sensitivity = 0.45f;
    LatencyTest test { services() };

    SimulatedLoop() { recorder.start (rate, false); }

    LatencyTest::Services services()
    {
        LatencyTest::Services s;
        s.inputRunning = [this] { return recorder.isStarted(); };
        s.inputLevel = [this] { return recorder.inputPeak(); };
        s.armDetector = [this] { recorder.armLatencyProbe(); stamp = 0; };
        s.detectorThreshold = [this] { return recorder.latencyProbeThreshold(); };
        s.detectionTime = [this] { return stamp; };
        s.sampleRate = [] { return rate; };
        s.startTone = [this] (int samples) { schedule (toneDelayMs, samples, 1000.0); };
        s.sendMidi = [this] (const juce::MidiMessage& m) {
            midi.push_back (m);
            if (m.isNoteOn())
                schedule (beepDelayMs, (int) (0.2 * rate), 880.0);
        };
        s.callAfter = [this] (int ms, std::function<void()> f) { later.push_back ({ ms, std::move (f) }); };
        s.sensitivity = [this] { return sensitivity; };
        s.setSensitivity = [this] (float v) { sensitivity = v; };
        s.now = [this] { return clock; };
        s.ticksPerSecond = [] { return (int64_t) 1000000; };
        s.label = [this] (const juce::String& t) { label = t; };
        s.banner = [this] (const juce::String& t, const juce::String& d) { banners.push_back ({ t, d }); };
        return s;
    }

    void schedule (int delayMs, int samples, double hz)
    {
        if (delayMs < 0)
            return;
        soundAt = sample + (int64_t) delayMs * block;
        soundLength = samples;
        soundHz = hz;
    }

    /** One block into the recorder; a detection is stamped at the start of the block in which
        the sound began. */
    void step()
    {
        float input[block];
        for (int i = 0; i < block; ++i)
        {
            const int64_t s = sample + i;
            float v = roomLevel * (float) std::sin (0.37 * (double) s);
            if (soundAt >= 0 && s >= soundAt && s < soundAt + soundLength)
                v += 0.5f * (float) std::sin (2.0 * M_PI * soundHz * (double) (s - soundAt) / rate);
            if (clickAt >= 0 && s == clickAt)
                v += 0.3f;
            input[i] = v;
        }
        const float* channels[] = { input };
        recorder.pushBlock (channels, 1, block);
        if (recorder.latencyProbeStamp() != stampSeen)
        {
            stampSeen = recorder.latencyProbeStamp();
            if (stampSeen != 0)
                stamp = clock;
        }
        sample += block;
        clock += 1000;
    }

    /** Runs the panel's 30 Hz timer (a tick every 33 ms) until the test ends or `seconds` pass. */
    void run (double seconds = 20.0)
    {
        test.start();
        for (int ms = 0; ms < seconds * 1000.0 && test.state() != LatencyTest::idle; ++ms)
        {
            step();
            if (ms % 33 == 32)
                test.tick();
        }
    }
};
} // namespace

TEST (LatencyTest, MeasuresTheKnownDelaysOfASimulatedLoop)
{
    struct Case
    {
        int toneMs, beepMs;
        const char* summary;
        const char* verdict;
    };
    const Case cases[] = {
        { 95, 180, "System 95 ms  |  Synth 180 ms", "The SYNTH PATH adds 85 ms - check patch attack/glide and lookahead FX." },
        { 150, 160, "System 150 ms  |  Synth 160 ms", "Your AUDIO SYSTEM adds 150 ms on its own (device type / driver / speakers)." },
        { 20, 70, "System 20 ms  |  Synth 70 ms", "Chain is healthy." },
    };
    for (const auto& c : cases)
    {
        SimulatedLoop loop;
        loop.toneDelayMs = c.toneMs;
        loop.beepDelayMs = c.beepMs;
        loop.run();
        ASSERT_FALSE (loop.banners.empty());
        EXPECT_EQ (loop.banners.back().first, c.summary);
        EXPECT_EQ (loop.banners.back().second, c.verdict);
        EXPECT_FLOAT_EQ (loop.sensitivity, 0.45f); // raised for the test, then restored
        // The beep: bend centre and note 81 on channel 16, the note-off 220 ms later.
        ASSERT_EQ (loop.midi.size(), 2u);
        EXPECT_TRUE (loop.midi[0].isPitchWheel() && loop.midi[0].getPitchWheelValue() == 8192);
        EXPECT_TRUE (loop.midi[1].isNoteOn() && loop.midi[1].getNoteNumber() == 81 && loop.midi[1].getChannel() == 16);
        ASSERT_EQ (loop.later.size(), 1u);
        EXPECT_EQ (loop.later[0].first, 220);
        loop.later[0].second();
        EXPECT_TRUE (loop.midi.back().isNoteOff() && loop.midi.back().getNoteNumber() == 81);
    }
}

TEST (LatencyTest, ASilentOutputIsReportedAsNotHeardNeverAsAFigure)
{
    // The plug-in's output is cleared: the tone never comes back, only the synth's beep does.
    SimulatedLoop loop;
    loop.beepDelayMs = 70;
    loop.test.start();
    for (int ms = 0; ms < 4200 && loop.test.state() != LatencyTest::quietBeforeBeep; ++ms)
    {
        loop.step();
        if (ms % 33 == 32)
            loop.test.tick();
    }
    EXPECT_EQ (loop.label, "direct tone not detected - trying synth beep...");
    EXPECT_EQ (loop.test.systemMs(), -1.0);
    for (int ms = 0; ms < 3000 && loop.test.state() != LatencyTest::idle; ++ms)
    {
        loop.step();
        if (ms % 33 == 32)
            loop.test.tick();
    }
    ASSERT_FALSE (loop.banners.empty());
    EXPECT_EQ (loop.banners.back().first, "Synth 70 ms");
    EXPECT_EQ (loop.banners.back().second, "The direct tone never came back, so only the synth path was measured.");

    // Nothing comes back at all.
    SimulatedLoop deaf;
    deaf.run();
    EXPECT_EQ (deaf.label, "No beep detected");
    ASSERT_FALSE (deaf.banners.empty());
    EXPECT_EQ (deaf.banners.back().first, "No beep detected");
    EXPECT_FLOAT_EQ (deaf.sensitivity, 0.45f);
}

TEST (LatencyTest, NoiseQuietWaitsAndTheMissingInput)
{
    // A click 3 ms after the tone is sent is too soon to be the tone: ignored, the detector re-armed.
    SimulatedLoop clicked;
    clicked.toneDelayMs = 40;
    clicked.beepDelayMs = 60;
    clicked.test.start();
    for (int ms = 0; ms < 3000 && clicked.test.state() != LatencyTest::idle; ++ms)
    {
        if (clicked.test.state() == LatencyTest::listeningForTone && clicked.clickAt < 0)
            clicked.clickAt = clicked.sample + 3 * SimulatedLoop::block - 2 * SimulatedLoop::block;
        clicked.step();
        if (ms % 33 == 32)
            clicked.test.tick();
    }
    ASSERT_FALSE (clicked.banners.empty());
    EXPECT_TRUE (clicked.banners.back().first.startsWith ("System 40 ms")) << clicked.banners.back().first;

    // A room that never falls below 0.05: after 2.5 s the tone goes out anyway, with the threshold
    // raised to 2.5 times the room.
    SimulatedLoop noisy;
    noisy.roomLevel = 0.1f;
    noisy.test.start();
    int ticks = 0;
    for (int ms = 0; ms < 3000 && noisy.test.state() == LatencyTest::quietBeforeTone; ++ms)
    {
        noisy.step();
        if (ms % 33 == 32)
        {
            noisy.test.tick();
            ++ticks;
        }
    }
    EXPECT_EQ (noisy.test.state(), LatencyTest::listeningForTone);
    EXPECT_GE (ticks * 33, 2500);
    EXPECT_NEAR (noisy.recorder.latencyProbeThreshold(), 0.25f, 0.01f);

    InputRecorder stopped;
    LatencyTest::Services s;
    juce::String label;
    s.inputRunning = [&stopped] { return stopped.isStarted(); };
    s.label = [&label] (const juce::String& t) { label = t; };
    s.now = [] { return (int64_t) 0; };
    LatencyTest none (s);
    none.start();
    EXPECT_EQ (label, "No input available - check the mic below");
    EXPECT_EQ (none.state(), LatencyTest::idle);
    EXPECT_EQ (LatencyTest::formatMs (123.456789), "123.457");
}
