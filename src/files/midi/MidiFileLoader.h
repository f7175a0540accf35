#pragma once

#include "files/midi/MidiFileTracks.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

namespace glimmerkey::files
{
/** Reads a Standard MIDI File from disk for import, with a clear message for each way a file
    can be unusable. The file's structure (header, chunk lengths, the start of every track) is
    checked before the library parses it: the library reads a damaged track up to the damage and
    silently drops the rest, and a zero time division would make every time infinite. Chunks of
    other kinds are passed over, as the format asks, and what follows the last track is not read:
    the readers see the header and the tracks alone (the library would count another chunk as a
    track, and bytes after the last one were refused as damage). */
struct MidiFileLoader
{
    /** Larger than any real MIDI file (a 1 MB SysEx dump passes easily). */
    static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

    /** Fills `result` from the file (ticks, not yet seconds) or says why it cannot. */
    static juce::Result load (const juce::File& file, juce::MidiFile& result);
    /** The same for bytes already in memory. */
    static juce::Result load (const juce::MemoryBlock& bytes, juce::MidiFile& result);
    /** The same checks and messages, read into plain track lists (timestamps in seconds). A file
        of more than `maxNoteOns` note-ons fails with `result.overNoteLimit` set, once the reading
        passes them. */
    static juce::Result load (const juce::File& file, MidiFileTracks& result, int maxNoteOns = std::numeric_limits<int>::max());
    static juce::Result load (const juce::MemoryBlock& bytes, MidiFileTracks& result, int maxNoteOns = std::numeric_limits<int>::max());

    /** Whether any track sets a tempo of 0 (the timing of such a file cannot be read). */
    static bool hasZeroTempo (const juce::MidiFile& file);
    static bool hasZeroTempo (const MidiFileTracks& file);
};
} // namespace glimmerkey::files
