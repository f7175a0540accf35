// The processor's hardware MIDI ports opened through a stand-in device system: which ports open,
// what reaches an output, ports that vanish while open, and the choice kept in the saved state.
#include "processor/midi/ExternalMidiInput.h"
#include "processor/midi/MidiBridgeOut.h"
#include "processor/midi/MidiDeviceSystem.h"
#include "processor/state/ProcessorStateStore.h"
#include "../state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glimmerkey;
using processor::MidiDeviceSystem;

namespace
{
/** Ports as a test lays them out; those in `busy` are held by another program. */
struct FakeDevices final : MidiDeviceSystem
{
    // Held jointly by the device system and every port it opened, so a port that closes after the
    // device system is gone still has a count to lower.
    struct Shared
    {
        // Guards sent, which the bridge thread fills while the test counts it.
        juce::CriticalSection lock;
        std::vector<juce::MidiMessage> sent;
        int openInputs = 0, openOutputs = 0;
    };

    // Counts itself in and out by its lifetime, so openInputs is the number of ports that
    // currently exist.
    struct Input final : OpenInput
    {
        explicit Input (std::shared_ptr<Shared> s) : shared (std::move (s)) { ++shared->openInputs; }
        ~Input() override { --shared->openInputs; }
        std::shared_ptr<Shared> shared;
    };

    struct Output final : OpenOutput
    {
        explicit Output (std::shared_ptr<Shared> s) : shared (std::move (s)) { ++shared->openOutputs; }
        ~Output() override { --shared->openOutputs; }
        void sendNow (const juce::MidiMessage& m) override
        {
            const juce::ScopedLock sl (shared->lock);
            shared->sent.push_back (m);
        }
        std::shared_ptr<Shared> shared;
    };

    juce::Array<juce::MidiDeviceInfo> ins { juce::MidiDeviceInfo ("Keys", "in-1"), juce::MidiDeviceInfo ("Pads", "in-2") };
    juce::Array<juce::MidiDeviceInfo> outs { juce::MidiDeviceInfo ("Synth", "out-1"), juce::MidiDeviceInfo ("Busy Synth", "out-2") };
    // These ports are listed like the others but give null when opened.
    juce::StringArray busy { "in-2", "out-2" };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    juce::Array<juce::MidiDeviceInfo> inputs() const override { return ins; }
    juce::Array<juce::MidiDeviceInfo> outputs() const override { return outs; }
    // Looks at busy only and not at the list, so it would open an unlisted id such as "nope". The
    // refusal the tests expect for that id has to come from the caller.
    std::unique_ptr<OpenInput> openInput (const juce::String& id, juce::MidiInputCallback&) override
    {
        return busy.contains (id) ? nullptr : std::make_unique<Input> (shared);
    }
    std::unique_ptr<OpenOutput> openOutput (const juce::String& id) override
    {
        return busy.contains (id) ? nullptr : std::make_unique<Output> (shared);
    }

    size_t sentCount()
    {
        const juce::ScopedLock sl (shared->lock);
        return shared->sent.size();
    }
    /** Waits (at most two seconds) until `n` messages were sent. */
    size_t waitForSent (size_t n)
    {
        // sentCount takes the lock anew in each round, so the sender is not blocked during the
        // sleep.
        for (int i = 0; i < 400 && sentCount() < n; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        return sentCount();
    }
};

// The fake input never delivers a message, so the callback is needed only to fill the parameter.
struct NullCallback final : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
};
} // namespace

TEST (MidiDeviceSystem, InputsOpenOnlyWhenListedAndFreeAndCloseByIdentifierEvenWhenGone)
{
    FakeDevices devices;
    NullCallback callback;
    processor::ExternalMidiInput input;
    input.setDeviceSystem (devices);

    struct Case
    {
        const char* id;
        bool enable, ok;
        int openAfter;
    };
    // The rows run in order on the same input, so openAfter carries over: in-1 stays open from the
    // first row until the sixth closes it. Turning on an empty id and turning off an unknown one
    // both succeed without changing anything.
    const Case cases[] = {
        { "in-1", true, true, 1 },  { "in-1", true, true, 1 },  // twice: still one port
        { "in-2", true, false, 1 }, { "nope", true, false, 1 }, // held elsewhere, not listed
        { "", true, true, 1 },      { "in-1", false, true, 0 }, { "nope", false, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + (c.enable ? " on" : " off"));
        EXPECT_EQ (input.setInputEnabled (c.id, c.enable, callback), c.ok);
        EXPECT_EQ (devices.shared->openInputs, c.openAfter);
        EXPECT_EQ (input.isAnyInputOpen(), c.openAfter > 0);
    }

    // Unplugged while open: it stays open under its identifier until closed, and cannot reopen.
    ASSERT_TRUE (input.setInputEnabled ("in-1", true, callback));
    // Closing goes by the identifier under which the port was opened and needs no listing. Opening
    // does need it, so the same id is refused at the end.
    devices.ins.clear();
    EXPECT_EQ (input.getEnabledInputIds(), juce::StringArray ("in-1"));
    EXPECT_TRUE (input.setInputEnabled ("in-1", false, callback));
    EXPECT_EQ (devices.shared->openInputs, 0);
    EXPECT_FALSE (input.setInputEnabled ("in-1", true, callback));
}

TEST (MidiDeviceSystem, TheBridgeSendsToTheChosenOutputAndLetsAVanishedOneGo)
{
    FakeDevices devices;
    processor::MidiBridgeOut bridge;
    bridge.setDeviceSystem (devices);
    // Two different refusals: out-2 is listed but gives no port, while "nope" is not listed at
    // all. Neither may leave the bridge open.
    EXPECT_FALSE (bridge.openDevice ("out-2")); // held elsewhere
    EXPECT_FALSE (bridge.openDevice ("nope"));
    EXPECT_FALSE (bridge.isOpen());
    ASSERT_TRUE (bridge.openDevice ("out-1"));
    EXPECT_EQ (bridge.getOutputId(), "out-1");

    juce::MidiBuffer block, incoming;
    block.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100), 0);
    bridge.push (block, incoming);
    EXPECT_EQ (devices.waitForSent (1), 1u);

    devices.outs.clear(); // unplugged: the open port is kept until the choice changes
    bridge.push (block, incoming);
    EXPECT_EQ (devices.waitForSent (2), 2u);
    // Choosing no port is what finally releases the vanished one. After that out-1 cannot be
    // chosen again, and the failed attempt must leave no thread running.
    EXPECT_TRUE (bridge.openDevice ({}));
    EXPECT_EQ (devices.shared->openOutputs, 0);
    EXPECT_FALSE (bridge.openDevice ("out-1"));
    EXPECT_FALSE (bridge.isThreadRunningForTesting());
}

TEST (MidiDeviceSystem, TheProcessorsPortsAreKeptInItsStateAndAMissingOneIsRemembered)
{
    FakeDevices devices;
    GlimmerkeyAudioProcessor original;
    original.externalMidiInput().setDeviceSystem (devices);
    original.midiBridge().setDeviceSystem (devices);
    ASSERT_TRUE (original.setMidiInputEnabled ("in-1", true));
    ASSERT_TRUE (original.setMidiOutputDevice ("out-1"));
    const auto saved = testsupport::saveState (original);
    // The state was saved with both ports open. Closing them now shows that the restore works from
    // the saved block and not from what the original has open.
    ASSERT_TRUE (original.setMidiOutputDevice ({}));
    ASSERT_TRUE (original.setMidiInputEnabled ("in-1", false));

    GlimmerkeyAudioProcessor restored;
    // The device system has to be in place before the state is restored, because restoring is what
    // opens the saved ports.
    restored.externalMidiInput().setDeviceSystem (devices);
    restored.midiBridge().setDeviceSystem (devices);
    testsupport::restoreState (restored, saved.block);
    // Runs whatever the restore has posted, so that the ports are settled before they are checked.
    testsupport::runPostedMessages();
    EXPECT_EQ (restored.externalMidiInput().getEnabledInputIds(), juce::StringArray ("in-1"));
    EXPECT_EQ (restored.midiBridge().getOutputId(), "out-1");

    // On a machine without those ports they are remembered, not lost.
    FakeDevices elsewhere;
    // A second set of devices with empty lists plays the other machine; the first set still lists
    // both ports.
    elsewhere.ins.clear();
    elsewhere.outs.clear();
    GlimmerkeyAudioProcessor moved;
    moved.externalMidiInput().setDeviceSystem (elsewhere);
    moved.midiBridge().setDeviceSystem (elsewhere);
    testsupport::restoreState (moved, saved.block);
    testsupport::runPostedMessages();
    EXPECT_TRUE (moved.externalMidiInput().getEnabledInputIds().isEmpty());
    // The ids that could not be opened end up in the state store, while the input itself reports
    // none as enabled. A check of the open ports alone would therefore not find them.
    EXPECT_EQ (moved.stateStore().unopenedMidiOutput, "out-1");
    EXPECT_EQ (moved.stateStore().unopenedMidiInputs, juce::StringArray ("in-1"));
}
