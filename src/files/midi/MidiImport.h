#pragma once

#include "files/midi/MidiFileTracks.h"
#include "model/NoteData.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::files
{
/** What `midiFileToNotes` rebuilt from a Standard MIDI File. */
struct MidiImportResult
{
    std::vector<model::NoteData> notes; ///< in the order of their note-offs
    int bentNoteCount = 0;              ///< notes that received a pitch curve
    double bendRange = 0.0;             ///< semitones used for the last note; 0 without notes
};

/** Rebuilds notes with their expression from every channel-voice event of every track: pitch
    bend becomes the pitch curve, channel pressure and polyphonic aftertouch the pressure curve,
    controller 74 the slide curve. Understands one-note-per-channel files (per-channel bend ranges
    from RPN 0) as well as single-channel ones. The file's timestamps must be in seconds already;
    `bpm` turns them into beats. */
MidiImportResult midiFileToNotes (const juce::MidiFile& file, double bpm);
/** The same from the import's own reading of a file. */
MidiImportResult midiFileToNotes (const MidiFileTracks& file, double bpm);

/** The tempo the import turns a file's seconds back into beats with: the first tempo event of its
    first track, 120 beats per minute without one. It is taken as it stands, not held to the tempo
    display's range: the seconds were made at this tempo, so only this tempo gives back the beats
    the file was written in. A tempo of 0 is refused before (MidiFileLoader::hasZeroTempo). */
double midiImportTempo (const MidiFileTracks& file);

/** The tempo of a MIDI file: the first tempo event of its first track, clamped to 20..999 beats
    per minute. Only ".mid" and ".midi" files are opened. */
struct MidiFileTempo
{
    double bpm = 120.0;
    bool found = false;
};
MidiFileTempo readMidiFileTempo (const juce::File& file);
} // namespace glimmerkey::files
