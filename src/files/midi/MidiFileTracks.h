#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>
#include <vector>

namespace glimmerkey::files
{
/** The tracks of a Standard MIDI File as plain lists of messages, for import.

    Reads the file exactly as juce::MidiFile::readFrom followed by convertTimestampTicksToSeconds
    does (the same header rules, the same message parser, the same ordering of note-offs before
    note-ons at equal times, the same note-offs added before a repeated note-on, the same tempo
    map), and gives the same messages with the same
    times. What differs is the storage: the library puts every event in a heap block of its own
    and then copies each whole track, which made a 10,000-note import spend more time allocating
    and touching fresh memory than reading (157 ms in all before; the reading alone took a third
    of it). Here a track is one vector. */
struct MidiFileTracks
{
    std::vector<std::vector<juce::MidiMessage>> tracks;
    /** Set when a read stopped at its limit of note-ons (nothing is kept then). */
    bool overNoteLimit = false;

    /** Fills `result` from the bytes of a file (timestamps in seconds), or fails where the
        library's reader would fail. The caller checks the structure first (MidiFileLoader). A
        file of more than `maxNoteOns` note-ons fails as soon as the reading passes them, with
        overNoteLimit set: eight bytes make a note, and a reader that wants a few thousand need not
        hold millions of messages to find out. */
    static bool read (const juce::MemoryBlock& bytes, MidiFileTracks& result, int maxNoteOns = std::numeric_limits<int>::max());
};
} // namespace glimmerkey::files
