#pragma once

#include "model/NoteData.h"
#include "model/sequence/PublishedNoteList.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace glimmerkey::processor
{
/** Plays the playlist's trigger clips in time with the host: their notes become note-ons and
    note-offs on MIDI channel 14 in the block's incoming MIDI, ahead of the cue matching, so clips
    start and stop cues exactly as played keys would. Audio thread only; the notes come from an
    immutable snapshot. */
class TriggerClipPlayer
{
public:
    static constexpr int numVoices = 16;
    static constexpr int clipChannel = 14;

    /** One block. `active`: the clips are in use and time runs; `position`: the block's start
        beat; `lengthBeats`: its length. Writes into `midi`, which needs room reserved. */
    void play (bool active, double position, double lengthBeats, int numSamples,
               const model::PublishedNoteList& notes, juce::MidiBuffer& midi) noexcept;

    /** Forgets every sounding note without sending note-offs (outside trigger playback). */
    void reset() noexcept;

    /** How many beats of `note` had passed when the player started it mid-way (after a jump). */
    double offsetFor (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) ? offsets[(size_t) note] : 0.0; }
    /** The cue matching clears the offsets after each block. */
    void clearOffsets() noexcept { offsets.fill (0.0); }

    /** True while any voice sounds: the block keeps calling the player until its notes have ended. */
    bool hasSoundingNote() const noexcept;

private:
    struct Voice
    {
        bool active = false;
        int note = -1;
        double startBeat = 0.0;
        double endBeat = 0.0;
        bool startedThisBlock = false;
    };

    int sampleOf (double beat) const noexcept;
    void noteOff (Voice&, int sample, juce::MidiBuffer&) noexcept;

    std::array<Voice, numVoices> voices {};
    std::array<double, 128> offsets {};
    bool running = false;
    double lastBlockEnd = 0.0;

    // The block being played, for sampleOf().
    double blockStart = 0.0, blockLength = 0.0;
    int blockSamples = 0;
};
} // namespace glimmerkey::processor
