#pragma once

#include "processor/engine/BlockMidiList.h"
#include "processor/engine/PlaybackNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace glimmerkey::processor
{
class PlaybackEngine;

/** Multi-channel output: rewrites the engine's MPE block (voice v on channel v + 2) so that the
    notes land on a chosen channel range low..high. Each time a source channel starts a note it is
    given an output channel, silent ones first (a note's own output channel wins), and keeps it
    until its next note. The manager channel's range messages are dropped and every output channel
    gets the bend range before its first note.

    Audio thread only. Build it (its list of the rewritten block is reserved then), call
    setRange() when multi-channel output is switched on or the range changes, remap() after the
    engine's render, remapStopMessages() on the release messages of a stop. The block is the
    engine's: short messages, in a buffer with PlaybackEngine::midiRoomBytes reserved. */
class MpeChannelAllocator
{
public:
    MpeChannelAllocator();

    /** low clamped to 1..15, high to low..15; the mapping, note counts and range flags restart. */
    void setRange (int low, int high) noexcept;

    /** Rewrites the block in place. `bendRange` is the MPE bend range in semitones. */
    void remap (juce::MidiBuffer& midi, const PlaybackNoteSet& notes, double bendRange,
                const PlaybackEngine& engine) noexcept;
    /** The same rewrite for the release messages of a stop, output channels chosen by rotation. */
    void remapStopMessages (juce::MidiBuffer& midi, double bendRange) noexcept;

    int getLow() const noexcept { return low; }
    int getHigh() const noexcept { return high; }
    /** Output channel (1-based) that a source channel (1..16) currently maps to. */
    int outputChannelFor (int sourceChannel) const noexcept { return channelMap[(std::size_t) sourceChannel]; }
    int notesSounding (int outputChannel) const noexcept { return noteCounts[(std::size_t) outputChannel]; }

private:
    void rewrite (juce::MidiBuffer& midi, const PlaybackNoteSet* notes, double bendRange,
                  const PlaybackEngine* engine) noexcept;
    int chooseByRotation (const std::array<bool, 17>& chosen) noexcept;

    int low = 1, high = 8, cursor = 0;
    std::array<int, 17> channelMap {};
    std::array<bool, 17> rangeSent {};
    std::array<int, 17> noteCounts {};
    BlockMidiList output;
};
} // namespace glimmerkey::processor
