#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace glimmerkey::processor
{
/** Hands the block's MIDI to the host's buffer without allocating on the audio thread.

    Hosts reserve their buffer for a modest amount of MIDI (JUCE's VST3 wrapper: 2,048 bytes); a
    first block of many notes, a panic or a change of the output channels passes that, and copying
    into it would grow it on the audio thread. So the host's buffer is swapped with one of ours,
    reserved in advance, until the host holds storage we know to be large; from then on the block
    is copied into it. The storage we get back in a swap is regrown by the message thread
    (`reserve`, while no block runs). A buffer's storage is recognised by its address, since JUCE
    does not tell a buffer's capacity. */
class HostMidiOutput
{
public:
    static constexpr int reservedBytes = 65536;
    static constexpr int spareCount = 3;

    HostMidiOutput() { reserve(); }

    /** Message thread, while no block runs: every spare buffer is large again. */
    void reserve();

    /** Audio thread: replaces the host's MIDI with `blockMidi`; events past the block's end go on
        its last sample. Allocates only when the host's storage is not ours and every spare has
        been handed out since the last `reserve` (a host that brings a new buffer every block). */
    void deliver (const juce::MidiBuffer& blockMidi, juce::MidiBuffer& hostMidi, int numSamples) noexcept;

    /** Spares still known to be large (for tests). */
    int largeSparesLeft() const noexcept;

private:
    static void copyClamped (const juce::MidiBuffer& from, juce::MidiBuffer& to, int numSamples) noexcept;
    bool isKnownLarge (const juce::MidiBuffer& buffer) const noexcept;

    std::array<juce::MidiBuffer, spareCount> spares;
    std::array<const juce::uint8*, spareCount> largeStorage {};
};
} // namespace glimmerkey::processor
