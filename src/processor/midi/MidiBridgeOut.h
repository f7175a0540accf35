#pragma once

#include "processor/midi/ControllerThinner.h"
#include "processor/midi/MidiDeviceSystem.h"
#include "processor/midi/MidiEventRing.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>

namespace glimmerkey::processor
{
/** Sends the plug-in's MIDI output to one hardware output port from its own thread
    ("Glimmerkey MIDI out"), thinning continuous controllers to a chosen rate.

    The audio thread only copies the block's events into a lock-free queue (push) and never wakes
    the thread (that would take the event's mutex); the thread polls the queue every 2 ms, sends
    what is due and keeps thinned values pending. The thread runs only while a port is open. */
class MidiBridgeOut : private juce::Thread
{
public:
    static constexpr int queueSlots = 8192;
    static constexpr int pollIntervalMs = 2;

    /** Where messages go: a hardware port, or a stand-in in tests. Called on the bridge thread. */
    using Sender = std::function<void (const juce::MidiMessage&)>;

    MidiBridgeOut();
    ~MidiBridgeOut() override;

    /** Where ports are listed and opened (the system's unless a test put its stand-in here).
        Message thread, while no port is open. */
    void setDeviceSystem (MidiDeviceSystem& system) noexcept { devices = &system; }

    /** Closes the current port, then opens the output port with this identifier. An empty
        identifier leaves the bridge closed and succeeds; an unknown port fails. */
    bool openDevice (const juce::String& identifier);

    /** Opens a stand-in port (tests, or an in-process receiver) under a display identifier. */
    bool openSender (Sender sender, const juce::String& identifier);

    /** Stops the thread, discards what was not sent and destroys the port. */
    void closeDevice();

    bool isOpen() const noexcept { return portOpen.load(); }
    juce::String getOutputId() const;

    /** Audio thread: queues the block's events, leaving out exact echoes of the block's incoming
        messages unless passthrough is on. Never waits, never allocates. */
    void push (const juce::MidiBuffer& blockMidi, const juce::MidiBuffer& incomingMidi) noexcept;

    void setPassthrough (bool shouldPass) noexcept { passthrough.store (shouldPass); }
    bool getPassthrough() const noexcept { return passthrough.load(); }

    /** Updates per second per controller; 0 sends everything at once. */
    void setRate (int updatesPerSecond) noexcept { rate.store (juce::jmax (0, updatesPerSecond)); }
    int getRate() const noexcept { return rate.load(); }

    int getDedupedCount() const noexcept { return dedupedCount.load(); }
    int getOverflowCount() const noexcept { return overflowCount.load(); }
    /** Events longer than eight bytes (long system-exclusive data) are not carried. */
    int getOversizeCount() const noexcept { return oversizeCount.load(); }

    bool isThreadRunningForTesting() const noexcept { return isThreadRunning(); }

private:
    void run() override;
    void sendNow (const RawMidiEvent& event);
    bool startWith (Sender sender, const juce::String& identifier);

    MidiEventRing<queueSlots> queue;
    ControllerThinner thinner;
    juce::WaitableEvent wakeUp;

    std::atomic<bool> portOpen { false };
    std::atomic<int> pushesInFlight { 0 };
    std::atomic<bool> passthrough { false };
    std::atomic<int> rate { 0 };
    std::atomic<int> dedupedCount { 0 };
    std::atomic<int> overflowCount { 0 };
    std::atomic<int> oversizeCount { 0 };

    MidiDeviceSystem* devices = &MidiDeviceSystem::system();
    std::unique_ptr<MidiDeviceSystem::OpenOutput> output;
    Sender sender;
    mutable juce::CriticalSection idLock;
    juce::String outputId;
};
} // namespace glimmerkey::processor
