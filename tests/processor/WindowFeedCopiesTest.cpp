// The window's copies of what the audio thread publishes for it (oscilloscope rings, lock-note
// pitch, the notes being recorded), taken while a writer thread keeps publishing: a copy is
// whole or says it is not, never half of two blocks.
#include "ProcessorHarness.h"
#include "processor/OscilloscopeFeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace glimmerkey;
using processor::LockNotePitch;
using processor::OscilloscopeFeed;
using testsupport::ProcessorHarness;

namespace
{
/** Runs `write` on its own thread until `read` has run for a short while. */
template <typename Write, typename Read>
void raceFor (Write write, Read read)
{
    std::atomic<bool> stop { false };
    std::thread writer ([&] {
        while (! stop.load())
            write();
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (250);
    while (std::chrono::steady_clock::now() < end)
        read();
    stop = true;
    writer.join();
}
} // namespace

TEST (WindowFeedCopies, AScopeCopyIsOneUnbrokenStretchOrSaysItIsNot)
{
    auto feed = std::make_unique<OscilloscopeFeed>();
    constexpr int block = 480;
    juce::AudioBuffer<float> audio (2, block);
    int next = 0;

    // Before anything is written a copy is empty; a short history gives only what exists.
    std::vector<float> a (8192), b (8192);
    EXPECT_EQ (feed->copyLatest (a.data(), b.data(), 4096).count, 0);
    auto fill = [&] {
        for (int i = 0; i < block; ++i, ++next)
        {
            audio.setSample (0, i, (float) (next % 1000000));
            audio.setSample (1, i, (float) -(next % 1000000));
        }
        feed->feed (audio, block, next / 480.0, true, 120.0, 48000.0);
    };
    fill();
    auto copy = feed->copyLatest (a.data(), b.data(), 4096);
    EXPECT_TRUE (copy.complete);
    ASSERT_EQ (copy.count, block);
    EXPECT_EQ (copy.endPosition, (uint32_t) block);
    EXPECT_FLOAT_EQ (a[0], 0.0f);
    EXPECT_FLOAT_EQ (a[block - 1], block - 1.0f);
    EXPECT_FLOAT_EQ (b[block - 1], -(block - 1.0f));
    // More than half the ring is never handed out: the rest is the writer's margin.
    for (int i = 0; i < 40; ++i)
        fill();
    EXPECT_EQ (feed->copyLatest (a.data(), b.data(), 100000).count, OscilloscopeFeed::ringSize / 2);

    int whole = 0, broken = 0;
    raceFor (fill, [&] {
        const auto c = feed->copyLatest (a.data(), b.data(), 8192);
        if (! c.complete)
            return;
        ++whole;
        for (int i = 1; i < c.count; ++i)
            if (a[(size_t) i] != a[(size_t) i - 1] + 1.0f && a[(size_t) i] != 0.0f)
            {
                ++broken;
                break;
            }
    });
    EXPECT_GT (whole, 0);
    EXPECT_EQ (broken, 0);
}

TEST (WindowFeedCopies, LockPitchFrequenciesAlwaysComeFromOneBlock)
{
    LockNotePitch lock;
    juce::MidiBuffer low, high;
    low.addEvent (juce::MidiMessage::noteOff (1, 69), 0);
    low.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 1);
    high.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
    high.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 1);
    bool flip = false;

    int mixed = 0, reads = 0;
    raceFor (
        [&] {
            lock.follow (flip ? high : low, 0.0, {});
            flip = ! flip;
        },
        [&] {
            const auto f = lock.read();
            ++reads;
            if (f.lastNoteHz != 0.0f && (f.lastNoteHz != f.lowestHz || f.lowestHz != f.highestHz))
                ++mixed;
        });
    EXPECT_GT (reads, 0);
    EXPECT_EQ (mixed, 0);
    const auto last = lock.read();
    EXPECT_TRUE (last.lastNoteHz == 220.0f || last.lastNoteHz == 440.0f);
}

TEST (WindowFeedCopies, TheRecordingViewsCopyWithTheirChangeCount)
{
    ProcessorHarness h;
    const auto& display = h.processor.liveRecordDisplay();
    h.processor.midiRecorder().setRecording (true);
    h.head.playing = true;
    h.midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 99), 0);
    h.runBlocks (8);

    auto copy = std::make_unique<processor::LiveRecordDisplay::Views>();
    uint32_t count = 0;
    ASSERT_TRUE (display.copyViews (*copy, count));
    EXPECT_EQ (count, display.changeCounter.load());
    EXPECT_EQ ((*copy)[0].active, 1);
    EXPECT_EQ ((*copy)[0].note, 64);
    EXPECT_EQ ((*copy)[1].active, 0);
}
