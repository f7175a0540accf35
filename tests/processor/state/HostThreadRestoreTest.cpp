// A host restores a project from a thread of its own and starts playing at once, as an offline
// render does: the restore is applied on the message thread, and the first block already plays it.
#include "../ProcessorHarness.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

TEST (HostThreadRestore, AHostThatRestoresAndPlaysAtOnceHearsTheFirstNoteInTheFirstBlock)
{
    juce::MemoryBlock state;
    {
        GlimmerkeyAudioProcessor source;
        source.getMainSequence().addNote (ProcessorHarness::note (60, 0.0, 1.0));
        source.getStateInformation (state);
    }

    ProcessorHarness h;
    h.head.playing = true;
    std::vector<SentEvent> firstBlock;
    std::atomic<bool> done { false };
    std::thread hostThread ([&] {
        h.processor.setStateInformation (state.getData(), (int) state.getSize());
        h.processor.prepareToPlay (h.sampleRate, h.samples);
        firstBlock = h.runBlock();
        done = true;
    });
    // The message thread is busy elsewhere for a moment, as on a loaded machine.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    const bool finished = test::runMessagesUntil ([&] { return done.load(); }, 1000);
    hostThread.join();
    ASSERT_TRUE (finished) << "the host's thread never got through its first block";
    EXPECT_EQ (noteOns (firstBlock, 60).size(), 1u) << "the first block after the restore carried no note-on of key 60";
}
