/*
 * Exercises the path by which MIDI from outside ports reaches a processing block. A ring takes
 * fixed-size events from several threads and holds back some slots for note-offs; an input object
 * filters the messages of its ports, queues the channel messages and notes when a port was last
 * active. Producers push or call handleIncoming, and one consumer empties the queue with popAll or
 * drainInto. The tests drive both ends directly, so no MIDI device is needed.
 */
#include "processor/midi/ExternalMidiInput.h"
#include "processor/midi/MidiEventRing.h"

#include <gtest/gtest.h>

using namespace glimmerkey::processor;

#include <thread>
#include <vector>

namespace
{
// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value;
// after a failed conversion the event is still returned.
RawMidiEvent event (const juce::MidiMessage& m)
{
    RawMidiEvent e;
    EXPECT_TRUE (RawMidiEvent::fromMessage (m, 0, e));
    return e;
}
} // namespace

TEST (MidiEventRing, KeepsRoomForNoteOffsWhenNoteOnsFillIt)
{
    MidiEventRing<64, 8> ring;
    int accepted = 0;
    // Stops at the first refused push, so accepted is the number of note-ons that fit.
    while (ring.push (event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100))))
        ++accepted;
    // A 64-slot ring holds 63 events, and 8 of those places are kept back: 55 note-ons go in.
    EXPECT_EQ (accepted, 63 - 8);

    // Every note-off of the burst still fits.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (ring.push (event (juce::MidiMessage::noteOff (1, 60 + i))));
    // 55 note-ons and 8 note-offs make 63 events, so now even a note-off is refused.
    EXPECT_FALSE (ring.push (event (juce::MidiMessage::noteOff (1, 70))));

    int offs = 0;
    ring.popAll ([&] (const RawMidiEvent& e) { offs += e.toMessage().isNoteOff() ? 1 : 0; });
    EXPECT_EQ (offs, 8);
    EXPECT_EQ (ring.sizeApprox(), 0u);
}

TEST (MidiEventRing, SeveralProducersLoseNothingThatFits)
{
    // 4 threads with 500 events each make 2000, which fits in 4096 slots even if the consumer gets
    // no time to run. A missing event therefore can't be blamed on a full ring.
    MidiEventRing<4096, 0> ring;
    constexpr int producers = 4, perProducer = 500;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&ring, p] {
            for (int i = 0; i < perProducer; ++i)
                ring.push (event (juce::MidiMessage::controllerEvent (p + 1, 1, i % 128)));
        });

    // Producer p sends on channel p + 1, whose status byte carries p in its low four bits, so that
    // nibble is the index here. The consumer thread alone writes the counts, and they are read
    // after it has been joined.
    std::vector<int> counts (producers, 0);
    std::atomic<bool> done { false };
    std::thread consumer ([&] {
        // The size is tested as well as the flag, so events left in the ring when done is set are
        // still popped.
        while (! done.load() || ring.sizeApprox() > 0)
            ring.popAll ([&] (const RawMidiEvent& e) { ++counts[(size_t) (e.bytes[0] & 0x0F)]; });
    });
    // The producers must be joined before done is set, or the consumer could see an empty ring and
    // leave while pushes are still to come.
    for (auto& t : threads)
        t.join();
    done = true;
    consumer.join();

    for (int p = 0; p < producers; ++p)
        EXPECT_EQ (counts[(size_t) p], perProducer) << "producer " << p;
}

TEST (ExternalMidiInput, QueuesChannelMessagesOnlyWhileAPortIsOpen)
{
    auto input = std::make_unique<ExternalMidiInput>();
    juce::MidiBuffer block;
    block.ensureSize (4096);

    // With no port open the note is discarded rather than kept for later: the drain finds nothing.
    input->handleIncoming ({}, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90));
    EXPECT_EQ (input->drainInto (block), 0);

    input->setQueueOpenForTesting (true);
    struct Case { juce::MidiMessage message; bool queued; };
    const std::vector<Case> cases {
        { juce::MidiMessage::noteOn (2, 61, (juce::uint8) 90), true },
        { juce::MidiMessage::controllerEvent (2, 64, 127), true },
        { juce::MidiMessage::pitchWheel (2, 9000), true },
        { juce::MidiMessage (0xFE), false },                    // active sensing
        { juce::MidiMessage::midiClock(), false },
        { juce::MidiMessage::midiStart(), false },
        { juce::MidiMessage::midiContinue(), false },
        { juce::MidiMessage::midiStop(), false },
        { juce::MidiMessage::songPositionPointer (4), false },
        { juce::MidiMessage::createSysExMessage ("\x01\x02", 2), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message.getDescription().toStdString());
        block.clear();
        input->handleIncoming ("port", c.message);
        EXPECT_EQ (input->drainInto (block), c.queued ? 1 : 0);
        if (c.queued)
        {
            // The buffer was cleared for this case, so its first event is the message just sent.
            // Reading it is valid only for a queued case, as the buffer is otherwise empty.
            const auto first = *block.begin();
            EXPECT_EQ (first.samplePosition, 0);
            EXPECT_EQ (first.getMessage().getRawDataSize(), c.message.getRawDataSize());
        }
    }
}

TEST (ExternalMidiInput, AFullQueueCountsDropsButStillTakesNoteOffs)
{
    auto input = std::make_unique<ExternalMidiInput>();
    input->setQueueOpenForTesting (true);
    // Nothing drains during this loop, so the queue overflows and the drop count rises.
    for (int i = 0; i < 5000; ++i)
        input->handleIncoming ({}, juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) 100));
    EXPECT_GT (input->getDroppedCount(), 0);

    input->handleIncoming ({}, juce::MidiMessage::noteOff (1, 60));
    juce::MidiBuffer block;
    block.ensureSize (ExternalMidiInput::queueSlots * 4);
    input->drainInto (block);
    bool sawOff = false;
    // The whole block is searched because the note-off comes after the note-ons that were queued
    // before it.
    for (const auto m : block)
        sawOff = sawOff || m.getMessage().isNoteOff();
    EXPECT_TRUE (sawOff);
}

TEST (ExternalMidiInput, StampsActivityOfWatchedPortsOnly)
{
    auto input = std::make_unique<ExternalMidiInput>();
    // Activity times are read by position in this list: "a" is 0 and "b" is 1. A time of 0 means
    // nothing has been seen.
    input->setWatchedPorts ({ "a", "b" });
    input->handleIncoming ("b", juce::MidiMessage::midiClock());
    EXPECT_EQ (input->getAnyActivityTime (0), 0u);
    EXPECT_NE (input->getAnyActivityTime (1), 0u);
    EXPECT_EQ (input->getChannelActivityTime (1), 0u); // a clock is not a channel message

    input->handleIncoming ("b", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1));
    EXPECT_NE (input->getChannelActivityTime (1), 0u);
    input->handleIncoming ("z", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1));
    EXPECT_EQ (input->getAnyActivityTime (0), 0u);
}

TEST (ExternalMidiInput, PortsThatDoNotExistAreRefused)
{
    struct NullCallback : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    } callback;

    auto input = std::make_unique<ExternalMidiInput>();
    // An empty identifier is accepted but opens nothing, as isAnyInputOpen shows below.
    EXPECT_TRUE (input->setInputEnabled ({}, true, callback));
    EXPECT_FALSE (input->setInputEnabled ("no-such-port", true, callback));
    EXPECT_FALSE (input->isAnyInputOpen());
    // Disabling a port that was never open succeeds, since it is already in the state asked for.
    EXPECT_TRUE (input->setInputEnabled ("no-such-port", false, callback));
    EXPECT_TRUE (input->getEnabledInputIds().isEmpty());
}
