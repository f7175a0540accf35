/*
 * Tests the thinning of dense controller messages, and the bridge that passes blocks of MIDI to an
 * output on a thread of its own. The thinner is given the time as a number, so its tests need no
 * clock and no waiting. The bridge tests run the real thread with senders that record or stall,
 * and so they poll with an upper limit. One test sends through a real sequencer port and skips
 * itself where there is none.
 */
#include "processor/midi/MidiBridgeOut.h"

#include <gtest/gtest.h>

using namespace glimmerkey::processor;

#include <atomic>
#include <mutex>
#include <vector>

namespace
{
// A message that does not convert fails the test here, instead of showing up later as a puzzling
// mismatch.
RawMidiEvent raw (const juce::MidiMessage& m)
{
    RawMidiEvent e;
    EXPECT_TRUE (RawMidiEvent::fromMessage (m, 0, e));
    return e;
}

// Serves as the thinner's output: it is called on the test's own thread, so sent needs no lock and
// keeps the order in which messages were let through.
struct Collector
{
    std::vector<juce::MidiMessage> sent;
    void operator() (const RawMidiEvent& e) { sent.push_back (e.toMessage()); }
};

/** A port stand-in that records what the bridge thread sends. */
struct RecordingPort
{
    // Guards sent, which the bridge thread appends to while the test reads it.
    std::mutex mutex;
    std::vector<juce::MidiMessage> sent;

    MidiBridgeOut::Sender sender()
    {
        // Captures this, so the port has to outlive the bridge. The tests declare the port first
        // for that reason.
        return [this] (const juce::MidiMessage& m) {
            std::lock_guard<std::mutex> lock (mutex);
            sent.push_back (m);
        };
    }

    // Gives up after 400 rounds of 5 ms, about two seconds. It returns the count actually reached,
    // so a comparison with the expected number catches missing messages and extra ones that have
    // already arrived.
    size_t waitFor (size_t count)
    {
        for (int i = 0; i < 400; ++i)
        {
            {
                // The inner block frees the lock before the sleep; otherwise the bridge thread
                // could hardly get in to record anything.
                std::lock_guard<std::mutex> lock (mutex);
                if (sent.size() >= count)
                    return sent.size();
            }
            juce::Thread::sleep (5);
        }
        std::lock_guard<std::mutex> lock (mutex);
        return sent.size();
    }
};
} // namespace

TEST (ControllerThinner, SlotsAndImmediateMessages)
{
    struct Case { juce::MidiMessage message; int slot; bool immediate; };
    // A channel takes up 131 slots: its controllers by number, pitch bend at 128 and channel
    // pressure at 129. Controller 74 on channel 3 is thus 2 * 131 + 74 = 336. Notes, key
    // aftertouch and program changes have no slot, shown as -1. Having a slot does not mean
    // waiting: sustain has slot 64 and still goes out at once.
    const std::vector<Case> cases {
        { juce::MidiMessage::controllerEvent (1, 7, 1), 7, false },
        { juce::MidiMessage::controllerEvent (3, 74, 1), 2 * 131 + 74, false },
        { juce::MidiMessage::pitchWheel (16, 100), 15 * 131 + 128, false },
        { juce::MidiMessage::channelPressureChange (2, 5), 131 + 129, false },
        { juce::MidiMessage::controllerEvent (1, 64, 127), 64, true },  // sustain
        { juce::MidiMessage::controllerEvent (1, 6, 12), 6, true },     // data entry
        { juce::MidiMessage::controllerEvent (1, 101, 0), 101, true },  // RPN select
        { juce::MidiMessage::controllerEvent (1, 123, 0), 123, true },  // all notes off
        { juce::MidiMessage::controllerEvent (1, 102, 0), 102, false },
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), -1, true },
        { juce::MidiMessage::aftertouchChange (1, 60, 3), -1, true },
        { juce::MidiMessage::programChange (1, 3), -1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message.getDescription().toStdString());
        EXPECT_EQ (ControllerThinner::slotIndex (raw (c.message)), c.slot);
        EXPECT_EQ (ControllerThinner::sendsImmediately (raw (c.message)), c.immediate);
    }
}

TEST (ControllerThinner, TwentyBendsWithinTenMsLeaveAsAtMostTwoEndingOnTheNewest)
{
    ControllerThinner thinner;
    thinner.setRate (100);
    Collector out;
    std::uint32_t now = 1000;
    // The time step runs after ++i, so now rises by one whenever i turns odd. The twenty bends are
    // stamped from 1000 to 1010 ms.
    for (int i = 0; i < 20; ++i, now += (i % 2))
        thinner.process (raw (juce::MidiMessage::pitchWheel (1, 8192 + i * 10)), now, out);
    thinner.flushDue (now, out);            // not due yet
    thinner.flushDue (1000 + 10, out);      // one bend interval later
    thinner.flushDue (1000 + 50, out);

    ASSERT_LE (out.sent.size(), 2u);
    ASSERT_FALSE (out.sent.empty());
    // Bends share one slot per channel, so a newer value replaces a waiting one. The last must be
    // the final bend, 8192 + 190 = 8382, or the pitch would come to rest in the wrong place.
    EXPECT_EQ (out.sent.back().getPitchWheelValue(), 8192 + 19 * 10);
    EXPECT_FALSE (thinner.hasPending());
}

TEST (ControllerThinner, IntervalsScaleByControllerKind)
{
    ControllerThinner thinner;
    thinner.setRate (100); // spacing 10 ms: bend 10, pressure and CC74 20, others 40
    struct Case { juce::MidiMessage message; std::uint32_t interval; };
    const std::vector<Case> cases {
        { juce::MidiMessage::pitchWheel (1, 1), 10 },
        { juce::MidiMessage::channelPressureChange (1, 1), 20 },
        { juce::MidiMessage::controllerEvent (1, 74, 1), 20 },
        { juce::MidiMessage::controllerEvent (1, 10, 1), 40 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message.getDescription().toStdString());
        thinner.clear();
        Collector out;
        thinner.process (raw (c.message), 0, out);
        thinner.process (raw (c.message), 1, out);
        // The first message leaves at time 0 and the second is held. The interval counts from that
        // send, not from the arrival at 1: a bend is still held at 9 and leaves at 10.
        thinner.flushDue (c.interval - 1, out);
        EXPECT_EQ (out.sent.size(), 1u);
        thinner.flushDue (c.interval, out);
        EXPECT_EQ (out.sent.size(), 2u);
    }
}

TEST (ControllerThinner, NotesAndSustainAreNeverDelayed)
{
    ControllerThinner thinner;
    // The lowest rate used here, with all messages at time 0 and no flush: anything held back
    // would be missing from the ten.
    thinner.setRate (1);
    Collector out;
    for (int i = 0; i < 5; ++i)
    {
        thinner.process (raw (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 0, out);
        thinner.process (raw (juce::MidiMessage::controllerEvent (1, 64, i % 2 ? 127 : 0)), 0, out);
    }
    EXPECT_EQ (out.sent.size(), 10u);
}

TEST (MidiBridgeOut, SendsBlockMidiAndLeavesEchoesOutUnlessPassthrough)
{
    RecordingPort port;
    MidiBridgeOut bridge;
    ASSERT_TRUE (bridge.openSender (port.sender(), "test port"));
    EXPECT_TRUE (bridge.isThreadRunningForTesting());

    juce::MidiBuffer incoming, block;
    incoming.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0); // forwarded input
    block.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100), 10);

    // The channel 1 note is in both buffers and is dropped as an echo, leaving only the channel 2
    // note. With passthrough on, the second push sends both, which makes three in all.
    bridge.push (block, incoming);
    EXPECT_EQ (port.waitFor (1), 1u);
    EXPECT_EQ (bridge.getDedupedCount(), 1);

    bridge.setPassthrough (true);
    bridge.push (block, incoming);
    EXPECT_EQ (port.waitFor (3), 3u);
}

TEST (MidiBridgeOut, ChoosingNoPortClosesTheBridgeAndStopsItsThread)
{
    RecordingPort port;
    MidiBridgeOut bridge;
    ASSERT_TRUE (bridge.openSender (port.sender(), "test port"));
    EXPECT_EQ (bridge.getOutputId(), "test port");

    // An empty id is the choice of no port and succeeds, whereas an unknown id fails.
    EXPECT_TRUE (bridge.openDevice ({}));
    EXPECT_FALSE (bridge.isOpen());
    EXPECT_FALSE (bridge.isThreadRunningForTesting());
    EXPECT_TRUE (bridge.getOutputId().isEmpty());

    // Pushing into a closed bridge sends nothing.
    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    bridge.push (block, {});
    // Leaves time for a stray send to show up. The list can then be read without the lock, as the
    // bridge thread has already stopped.
    juce::Thread::sleep (20);
    EXPECT_TRUE (port.sent.empty());

    EXPECT_FALSE (bridge.openDevice ("no-such-port"));
}

TEST (MidiBridgeOut, ClosingWaitsForASlowSendInsteadOfKillingTheThread)
{
    // A port that takes longer to send than any stop timeout: the bridge must wait for it, as a
    // killed thread would still be inside the sender when the port and the queue are freed.
    std::atomic<bool> sending { false }, finished { false };
    MidiBridgeOut bridge;
    ASSERT_TRUE (bridge.openSender ([&] (const juce::MidiMessage&) {
        sending.store (true);
        juce::Thread::sleep (700);
        finished.store (true);
    }, "slow port"));

    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    bridge.push (block, {});
    // Waits until the sender is really running. Closing earlier could find the note still queued,
    // and the test would prove nothing about a send in progress.
    for (int i = 0; i < 2000 && ! sending.load(); ++i)
        juce::Thread::sleep (1);
    ASSERT_TRUE (sending.load());

    // Must not return before the 700 ms send is over, so finished is already true on the next line
    // without more waiting.
    bridge.closeDevice();
    EXPECT_TRUE (finished.load());
    EXPECT_FALSE (bridge.isThreadRunningForTesting());
}

TEST (MidiBridgeOut, HardwarePortRoundTrip)
{
    const auto outputs = juce::MidiOutput::getAvailableDevices();
    if (outputs.isEmpty())
        GTEST_SKIP() << "This machine has no ALSA sequencer ports; the hardware round trip is not run here.";

    // With a sequencer, a virtual input receives what the bridge sends to it.
    struct Receiver : juce::MidiInputCallback
    {
        // Atomic because the callback runs on a MIDI thread while the test polls the count.
        std::atomic<int> received { 0 };
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
        {
            if (m.isNoteOn())
                ++received;
        }
    } receiver;
    auto virtualIn = juce::MidiInput::createNewDevice ("Glimmerkey test in", &receiver);
    if (virtualIn == nullptr)
        GTEST_SKIP() << "No virtual MIDI port could be created on this machine.";
    virtualIn->start();

    juce::String id;
    // A virtual input is listed among the outputs, as something to send to. The search matches
    // part of the name, since the system may add to it, but opening needs the identifier.
    for (const auto& d : juce::MidiOutput::getAvailableDevices())
        if (d.name.contains ("Glimmerkey test in"))
            id = d.identifier;
    if (id.isEmpty())
        GTEST_SKIP() << "The virtual port is not listed as an output on this machine.";

    MidiBridgeOut bridge;
    ASSERT_TRUE (bridge.openDevice (id));
    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    bridge.push (block, {});
    // Allows about a second for the round trip, and stops as soon as the note is in.
    for (int i = 0; i < 200 && receiver.received.load() == 0; ++i)
        juce::Thread::sleep (5);
    EXPECT_EQ (receiver.received.load(), 1);
}
