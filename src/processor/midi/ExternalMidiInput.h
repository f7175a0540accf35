#pragma once

#include "processor/midi/MidiDeviceSystem.h"
#include "processor/midi/MidiEventRing.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <vector>

namespace glimmerkey::processor
{
/** The hardware MIDI input ports the user enabled, and the queue that carries their messages to
    the audio thread.

    Port callbacks (one thread per port, possibly several at once) only stamp activity and copy
    the message into a lock-free queue; the block drains it at its start and adds every message
    at sample 0. Open and close run on the message thread. */
class ExternalMidiInput
{
public:
    static constexpr int queueSlots = 4096;
    static constexpr int maxWatchedPorts = 16;

    ExternalMidiInput() = default;
    ~ExternalMidiInput();

    /** Port callback thread: stamps the port's activity and queues the message (see
        shouldQueue). `sourceIdentifier` may be empty when the port is unknown. */
    void handleIncoming (const juce::String& sourceIdentifier, const juce::MidiMessage& message) noexcept;

    /** Audio thread: adds every waiting message to `midi` at sample 0 and empties the queue.
        `midi` must have room reserved (MidiBuffer::ensureSize) so that this does not allocate. */
    int drainInto (juce::MidiBuffer& midi) noexcept;

    /** Where ports are listed and opened (the system's unless a test put its stand-in here).
        Message thread, while no port is open. */
    void setDeviceSystem (MidiDeviceSystem& system) noexcept { devices = &system; }

    /** Opens (or closes) the input port with this identifier, with `callback` receiving its
        messages. Enabling an empty identifier does nothing and succeeds; enabling an unknown
        port fails and changes nothing. A port that vanished while open is still closed by its
        identifier. */
    bool setInputEnabled (const juce::String& identifier, bool enable, juce::MidiInputCallback& callback);

    /** The identifiers of the open ports, in the order they were enabled. */
    juce::StringArray getEnabledInputIds() const;

    bool isAnyInputOpen() const noexcept { return anyInputOpen.load(); }

    /** The ports whose activity the MIDI settings view shows (at most 16 are kept). */
    void setWatchedPorts (const juce::StringArray& identifiers);

    /** Milliseconds-counter times of the last message (any, and channel messages) from the
        watched port at `index`; 0 when it never sent one. */
    std::uint32_t getAnyActivityTime (int index) const noexcept;
    std::uint32_t getChannelActivityTime (int index) const noexcept;

    /** The block path stamps this at every block. */
    void stampBlockTime (std::uint32_t nowMs) noexcept { lastBlockTime.store (nowMs, std::memory_order_relaxed); }
    std::uint32_t getLastBlockTime() const noexcept { return lastBlockTime.load (std::memory_order_relaxed); }

    /** About how many messages wait for the next block (any thread). */
    std::size_t waitingCount() const noexcept { return queue.sizeApprox(); }

    int getDroppedCount() const noexcept { return droppedCount.load (std::memory_order_relaxed); }

    /** Opens the queue without a hardware port: for the computer keyboard and for tests. */
    void setQueueOpenForTesting (bool open) noexcept { anyInputOpen.store (open); }

    /** True for messages that travel to the block: channel messages and the few system messages
        that are not timing, transport, system-exclusive or song-position chatter. */
    static bool shouldQueue (const juce::MidiMessage& message) noexcept;

private:
    struct WatchedPort
    {
        juce::String identifier;
        std::atomic<std::uint32_t> anyActivityTime { 0 };
        std::atomic<std::uint32_t> channelActivityTime { 0 };
    };

    MidiEventRing<queueSlots> queue;
    std::atomic<bool> anyInputOpen { false };
    std::atomic<std::uint32_t> lastBlockTime { 0 };
    std::atomic<int> droppedCount { 0 };

    // The callbacks only try this lock: a stamp missed while the view swaps its list is harmless.
    juce::SpinLock watchedLock;
    std::array<WatchedPort, maxWatchedPorts> watched;
    int numWatched = 0;

    mutable juce::CriticalSection portsLock;
    MidiDeviceSystem* devices = &MidiDeviceSystem::system();
    std::vector<std::pair<juce::String, std::unique_ptr<MidiDeviceSystem::OpenInput>>> openInputs;
    juce::StringArray enabledInputIds;
};
} // namespace glimmerkey::processor
