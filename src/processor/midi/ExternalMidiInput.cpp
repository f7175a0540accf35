/*
 * Takes messages from port callbacks to the audio block and manages the ports that deliver them.
 * handleIncoming stamps activity first, then filters and queues; drainInto later empties the queue
 * into the block's buffer. Opening and closing ports is serialised by portsLock, which the
 * callback path never takes: it sees only the atomic anyInputOpen. The watched list has its own
 * spin lock and is independent of which ports are open.
 */
#include "processor/midi/ExternalMidiInput.h"

#include "platform/Clock.h"

namespace glimmerkey::processor
{
ExternalMidiInput::~ExternalMidiInput()
{
    const juce::ScopedLock lock (portsLock);
    // Cleared before the ports go, so a callback still running while they stop queues nothing
    // more.
    anyInputOpen.store (false);
    openInputs.clear(); // each port stops as it is destroyed
}

bool ExternalMidiInput::shouldQueue (const juce::MidiMessage& message) noexcept
{
    if (message.getRawDataSize() <= 0)
        return false;

    // Compares the whole status byte, so channel messages, all below 0xF0, reach the default case.
    switch (message.getRawData()[0])
    {
        case 0xFE: // active sensing
        case 0xF8: // clock
        case 0xFA: // start
        case 0xFB: // continue
        case 0xFC: // stop
        case 0xF0: // system exclusive
        case 0xF2: // song position
            return false;
        default:
            return true;
    }
}

void ExternalMidiInput::handleIncoming (const juce::String& sourceIdentifier, const juce::MidiMessage& message) noexcept
{
    if (sourceIdentifier.isNotEmpty())
    {
        const auto now = glimmerkey::platform::Clock::nowMs();
        // 0x93 becomes 0x90 and counts as a channel message; clock, 0xF8, becomes 0xF0 and stamps
        // only the general activity time. An empty message gives 0.
        const auto status = message.getRawDataSize() > 0 ? (message.getRawData()[0] & 0xF0) : 0;
        const bool channelMessage = status >= 0x80 && status <= 0xE0;

        // If the list is being replaced or another callback holds the lock, only the stamp is
        // skipped; the message still goes on to the queue.
        const juce::SpinLock::ScopedTryLockType lock (watchedLock);
        if (lock.isLocked())
        {
            for (int i = 0; i < numWatched; ++i)
            {
                if (watched[(size_t) i].identifier == sourceIdentifier)
                {
                    watched[(size_t) i].anyActivityTime.store (now, std::memory_order_relaxed);
                    if (channelMessage)
                        watched[(size_t) i].channelActivityTime.store (now, std::memory_order_relaxed);
                    break;
                }
            }
        }
    }

    if (! anyInputOpen.load() || ! shouldQueue (message))
        return;

    RawMidiEvent event;
    // Failed conversion and a refused push share one counter; messages filtered out above are not
    // counted.
    if (! RawMidiEvent::fromMessage (message, 0, event) || ! queue.push (event))
        droppedCount.fetch_add (1, std::memory_order_relaxed);
}

int ExternalMidiInput::drainInto (juce::MidiBuffer& midi) noexcept
{
    // addEvent places an event behind those already at the same sample, so messages keep their
    // queue order.
    return queue.popAll ([&midi] (const RawMidiEvent& e) { midi.addEvent (e.bytes, (int) e.size, 0); });
}

bool ExternalMidiInput::setInputEnabled (const juce::String& identifier, bool enable, juce::MidiInputCallback& callback)
{
    const juce::ScopedLock lock (portsLock);

    if (enable)
    {
        // Refusing a second open keeps identifiers unique in openInputs, which lets the closing
        // loop stop at its first match.
        if (identifier.isEmpty() || enabledInputIds.contains (identifier))
            return true;

        for (const auto& device : devices->inputs())
        {
            if (device.identifier != identifier)
                continue;

            auto input = devices->openInput (identifier, callback);
            if (input == nullptr)
                return false;

            openInputs.emplace_back (identifier, std::move (input));
            enabledInputIds.add (identifier);
            anyInputOpen.store (true);
            return true;
        }
        return false;
    }

    for (size_t i = 0; i < openInputs.size(); ++i)
    {
        if (openInputs[i].first == identifier)
        {
            openInputs.erase (openInputs.begin() + (std::ptrdiff_t) i);
            break;
        }
    }
    enabledInputIds.removeString (identifier);
    // Recomputed, not just cleared: with two ports open, closing one leaves the other feeding the
    // queue.
    anyInputOpen.store (! openInputs.empty());
    return true;
}

juce::StringArray ExternalMidiInput::getEnabledInputIds() const
{
    const juce::ScopedLock lock (portsLock);
    return enabledInputIds;
}

void ExternalMidiInput::setWatchedPorts (const juce::StringArray& identifiers)
{
    const juce::SpinLock::ScopedLockType lock (watchedLock);
    numWatched = juce::jmin (identifiers.size(), maxWatchedPorts);
    // Runs over all 16 entries, so after a list of three, entries 3 to 15 are blanked too. Zeroing
    // the times keeps a port from inheriting those of the port previously at its index.
    for (int i = 0; i < maxWatchedPorts; ++i)
    {
        auto& port = watched[(size_t) i];
        port.identifier = i < numWatched ? identifiers[i] : juce::String();
        port.anyActivityTime.store (0, std::memory_order_relaxed);
        port.channelActivityTime.store (0, std::memory_order_relaxed);
    }
}

std::uint32_t ExternalMidiInput::getAnyActivityTime (int index) const noexcept
{
    // Checked against the fixed capacity, so the read needs no lock; an index of -1 or 16 gives 0.
    return juce::isPositiveAndBelow (index, maxWatchedPorts) ? watched[(size_t) index].anyActivityTime.load() : 0u;
}

std::uint32_t ExternalMidiInput::getChannelActivityTime (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, maxWatchedPorts) ? watched[(size_t) index].channelActivityTime.load() : 0u;
}
} // namespace glimmerkey::processor
