#include "processor/HostMidiOutput.h"

#include "processor/midi/MidiBufferAppend.h"

#include <algorithm>

namespace glimmerkey::processor
{
void HostMidiOutput::reserve()
{
    for (size_t i = 0; i < spares.size(); ++i)
    {
        spares[i].clear();
        spares[i].ensureSize (reservedBytes);
        largeStorage[i] = spares[i].data.begin();
    }
}

bool HostMidiOutput::isKnownLarge (const juce::MidiBuffer& buffer) const noexcept
{
    const auto* storage = buffer.data.begin();
    return storage != nullptr && std::find (largeStorage.begin(), largeStorage.end(), storage) != largeStorage.end();
}

int HostMidiOutput::largeSparesLeft() const noexcept
{
    return (int) std::count_if (spares.begin(), spares.end(), [this] (const auto& spare) { return isKnownLarge (spare); });
}

void HostMidiOutput::copyClamped (const juce::MidiBuffer& from, juce::MidiBuffer& to, int numSamples) noexcept
{
    to.clear();
    // The block is in time order and clamping keeps it so: every event goes behind the last.
    const int last = juce::jmax (0, numSamples - 1);
    for (const auto metadata : from)
        appendStoredEvent (to, metadata.data, metadata.numBytes, juce::jlimit (0, last, metadata.samplePosition));
}

void HostMidiOutput::deliver (const juce::MidiBuffer& blockMidi, juce::MidiBuffer& hostMidi, int numSamples) noexcept
{
    // Larger than any block's MIDI (the block's own buffers are reserved at the same size).
    if (isKnownLarge (hostMidi) || blockMidi.data.size() > reservedBytes)
    {
        copyClamped (blockMidi, hostMidi, numSamples);
        return;
    }

    for (auto& spare : spares)
        if (isKnownLarge (spare))
        {
            copyClamped (blockMidi, spare, numSamples);
            hostMidi.swapWith (spare); // the host's storage waits in `spare` for the next reserve
            spare.clear();
            return;
        }

    copyClamped (blockMidi, hostMidi, numSamples); // every spare handed out: the host's buffer grows
}
} // namespace glimmerkey::processor
