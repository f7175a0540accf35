// The block's MIDI reaches a host buffer of the size hosts reserve (JUCE's VST3 wrapper: 2,048
// bytes) without allocating on the audio thread, even when the block's MIDI is larger.
#include "ProcessorHarness.h"
#include "processor/HostMidiOutput.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;
using testsupport::ProcessorHarness;

namespace
{
constexpr int hostReservedBytes = 2048;
// What a buffer reserved for 2,048 bytes holds before it grows (JUCE rounds the reservation up).
constexpr int hostCapacityBytes = (hostReservedBytes + hostReservedBytes / 2 + 8) & ~7;

struct MeasuredBlock
{
    int64_t allocations = 0;
    int bytes = 0;
    int events = 0;
};

/** One block into a new host-sized buffer, counting the audio thread's allocations. */
MeasuredBlock runIntoHostSizedBuffer (ProcessorHarness& h)
{
    juce::MidiBuffer host;
    host.ensureSize (hostReservedBytes);
    juce::AudioBuffer<float> audio (2, h.samples);
    MeasuredBlock measured;
    {
        const testsupport::AllocationCounter counter;
        h.processor.processBlock (audio, host);
        measured.allocations = counter.count();
    }
    measured.bytes = host.data.size();
    for (const auto m : host)
    {
        juce::ignoreUnused (m);
        ++measured.events;
    }
    if (h.head.playing)
        h.head.ppq += h.beatsPerBlock();
    return measured;
}

model::CCAutomationLane rampLane (int laneId, int controller, int channel)
{
    model::CCAutomationLane lane;
    lane.laneId = laneId;
    lane.controller = controller;
    lane.channel = channel;
    model::AutomationPoint a, b;
    a.time = 0.0;
    a.value = 0.0;
    b.time = 0.02; // the whole ramp inside the first block: every sample point differs
    b.value = 1.0;
    lane.points = { a, b };
    return lane;
}
} // namespace

TEST (HostMidiOutput, LargeBlocksReachAHostSizedBufferWithoutAllocating)
{
    struct Case
    {
        const char* what;
        bool passesHostSize; ///< the block's MIDI is larger than the host's buffer holds
        std::function<void (ProcessorHarness&)> setUp; ///< ends just before the measured block
    };
    // `count` notes from `start`, each `apart` beats after the one before. Notes stacked on one
    // start beyond the voices take one another's voices before they sound and send nothing, so a
    // big block needs notes that start one after another.
    auto chord = [] (ProcessorHarness& h, int count, double start, double apart = 0.0) {
        for (int i = 0; i < count; ++i)
            h.processor.getMainSequence().addNote (ProcessorHarness::note (40 + i, start + apart * i, 2.0));
        h.head.playing = true;
    };
    const Case cases[] = {
        { "first block of 14 notes", false, [&] (ProcessorHarness& h) { chord (h, 14, 0.0); } },
        { "first block of 64 notes one after another", true,
          [&] (ProcessorHarness& h) { chord (h, 64, 0.0, 0.9 * h.beatsPerBlock() / 64); } },
        { "multi-channel remap switched on as 64 notes start", true,
          [&] (ProcessorHarness& h) {
              h.head.playing = true;
              h.runBlocks (2);
              chord (h, 64, h.head.ppq, 0.9 * h.beatsPerBlock() / 64); // they start in the measured block
              h.processor.processorSettings().multiChannelOut = true;
          } },
        { "panic with 24 keys held on every channel", true,
          [] (ProcessorHarness& h) {
              for (int channel = 1; channel <= 16; ++channel)
                  for (int note = 40; note < 64; ++note)
                      h.midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 90), 0);
              h.runBlock();
              h.processor.requestPanic();
          } },
        { "dense CC lanes under 24 notes one after another", true,
          [&] (ProcessorHarness& h) {
              chord (h, 24, 0.0, 0.9 * h.beatsPerBlock() / 24);
              std::vector<model::CCAutomationLane> lanes;
              for (int i = 0; i < 64; ++i)
                  lanes.push_back (rampLane (i + 1, 20 + i % 64, 1 + i % 16));
              h.processor.getMainSequence().setCCLanes (lanes);
              h.head.playing = true;
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness h;
        c.setUp (h);
        const auto block = runIntoHostSizedBuffer (h);
        if (c.passesHostSize)
        {
            EXPECT_GT (block.bytes, hostCapacityBytes);
        }
        EXPECT_EQ (block.allocations, 0);

        // The host keeps the larger buffer; the next block fits it as it is.
        EXPECT_EQ (runIntoHostSizedBuffer (h).allocations, 0);
    }
}

TEST (HostMidiOutput, SwapsOnceThenCopiesAndKeepsEveryEvent)
{
    processor::HostMidiOutput output;
    juce::MidiBuffer block, host;
    host.ensureSize (64);
    for (int i = 0; i < 300; ++i)
        block.addEvent (juce::MidiMessage::controllerEvent (1 + i % 16, 7, i % 128), i);

    output.deliver (block, host, 256);
    EXPECT_EQ (output.largeSparesLeft(), processor::HostMidiOutput::spareCount - 1);
    int count = 0, lastSample = 0;
    for (const auto m : host)
    {
        ++count;
        lastSample = m.samplePosition;
    }
    EXPECT_EQ (count, 300);
    EXPECT_EQ (lastSample, 255); // events past the block's end land on its last sample

    // The host now holds large storage of ours: later blocks are copied into it.
    const auto* storage = host.data.begin();
    juce::MidiBuffer small;
    small.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    output.deliver (small, host, 256);
    EXPECT_EQ (host.data.begin(), storage);
    EXPECT_EQ (output.largeSparesLeft(), processor::HostMidiOutput::spareCount - 1);
    EXPECT_EQ (host.getNumEvents(), 1);

    output.reserve(); // the message thread regrows the spare it got back
    EXPECT_EQ (output.largeSparesLeft(), processor::HostMidiOutput::spareCount);
}
