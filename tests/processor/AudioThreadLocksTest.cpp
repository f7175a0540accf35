// The block never waits on a lock or posts to the message thread: an open output port, a "State"
// parameter change and a queued state taking over are handed on through atomics only.
#include "ProcessorHarness.h"
#include "support/LockCounter.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace glimmerkey;
using testsupport::ProcessorHarness;

namespace
{
int64_t locksOfOneBlock (ProcessorHarness& h)
{
    const testsupport::LockCounter counter;
    h.runBlock();
    return counter.count();
}
} // namespace

TEST (AudioThreadLocks, BlocksWithAnOpenOutputPortTakeNoLock)
{
    ProcessorHarness h;
    std::atomic<int> sent { 0 };
    ASSERT_TRUE (h.processor.midiBridge().openSender ([&sent] (const juce::MidiMessage&) { ++sent; }, "test port"));
    for (int i = 0; i < 8; ++i)
        h.processor.getMainSequence().addNote (ProcessorHarness::note (50 + i, i * 0.01, 0.05));
    h.head.playing = true;
    h.runBlocks (2);

    int64_t locks = 0;
    for (int i = 0; i < 20; ++i)
        locks += locksOfOneBlock (h);
    EXPECT_EQ (locks, 0);

    // The bridge thread still finds the messages by itself.
    for (int wait = 0; wait < 200 && sent.load() < 16; ++wait)
        juce::Thread::sleep (5);
    EXPECT_GE (sent.load(), 16);
    h.processor.midiBridge().closeDevice();
}

TEST (AudioThreadLocks, StateRequestsAndQueuedSwitchesArePolledNotPosted)
{
    ProcessorHarness h;
    auto& main = h.processor.getMainSequence();
    main.addNote (ProcessorHarness::note (60, 0.0, 1.0));
    main.logCurrentAsState ("A");
    main.replaceAllNotes (model::NoteSequence::NoteList { ProcessorHarness::note (62, 0.0, 1.0) });
    main.logCurrentAsState ("B");
    main.switchToState (main.getStates()->front().id);
    h.runBlock();

    // The parameter asks for state 2: the block only stores the request.
    h.processor.parameters().stateSelect().setValueNotifyingHost (2.0f / 8.0f);
    EXPECT_EQ (locksOfOneBlock (h), 0);
    h.processor.handleStateSwitch(); // what the message thread's poll runs
    ASSERT_EQ (main.pendingStateId(), (*main.getStates())[1].id);

    // The queued state takes over in the next block (the transport stands): again only flags.
    EXPECT_EQ (locksOfOneBlock (h), 0);
    h.processor.handleStateSwitch();
    EXPECT_EQ (main.currentStateId(), (*main.getStates())[1].id);
}
