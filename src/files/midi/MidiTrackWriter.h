#pragma once

#include "files/midi/MidiExportEvents.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::files
{
/** Writes export tracks as a type 1 Standard MIDI File.

    Our own writer rather than juce::MidiFile: the library keeps every event of a sequence in a
    heap block of its own and copies whole sequences into the file, and an MPE export of a large
    sketch has millions of events (the MPE export benchmark took seconds through it). The bytes
    are the library's: running status for channel messages, SysEx with its length, an
    end-of-track event when the track has none. */
struct MidiTrackWriter
{
    /** The whole file: header (format 1, the ticks per quarter note) and one chunk per track.
        Each track's events must be in time order; long messages (meta events, SysEx) are looked
        up in `longMessages`. */
    static juce::MemoryBlock write (const std::vector<ExportTrack::Events>& tracks,
                                    const std::vector<juce::MidiMessage>& longMessages, int ticksPerQuarterNote);
    /** A one-track file of an unsorted track, its events written in time order without sorting
        the track first (a large export saves a copy of millions of events). */
    static juce::MemoryBlock write (const ExportTrack& track, int ticksPerQuarterNote);
};
} // namespace glimmerkey::files
