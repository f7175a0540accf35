#pragma once

#include "files/notes/NotesFileLimits.h"
#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::files
{
/** The notes of a file dragged over the roll or dropped on it: a plain list whose starts count
    from the earliest note (the first starts at beat 0), so the roll can show them under the
    pointer and place them where they land. Nothing here touches a sketch. */
struct NoteListRead
{
    std::vector<model::NoteData> notes;
    /** Why no note was read, in words a user can act on; empty when notes were read. */
    juce::String error;
    /** Set when notes were read but some had to be left out. */
    juce::String warning;
    /** From the full MIDI reading only: notes that carry a pitch curve from the file's bends, and
        the bend range (semitones) it read them at. */
    int expressiveNotes = 0;
    double bendRange = 0.0;
};

/** What a dropped file may cost: what any notes file may bring in (NotesFileLimits), and fewer
    points, since a drag reads the file again each time it enters the roll. */
struct NoteListLimits
{
    static constexpr juce::int64 maxFileBytes = NotesFileLimits::maxFileBytes;
    static constexpr int maxNotes = NotesFileLimits::maxNotes;
    static constexpr int maxPitchPoints = 4096;
};

/** `readNoteFile`: a JSON note list (a ".mpe" file): the root object's "notes" array, each note's
    "noteNumber", "startBeat", "lengthBeats", "velocity" and "pitchPoints" (with "time",
    "pitchOffset", the four handle values and "handlesBroken"); every other key is ignored, and every
    other field of a note keeps the new note's default. Elements that are not objects are skipped.
    Values are outside input: numbers are kept finite and inside their ranges, and pitch points
    inside the note and in time order. */
NoteListRead readNoteFile (const juce::File& file);

/** `readMidiNoteList`: the notes of a Standard MIDI File by pairing note-ons with note-offs, per
    channel and key across every track, the latest pending note-on first. Times use the first
    tempo of the first track (120 without one). A note shorter than 0.01 beats lasts 0.25 beats;
    note-ons never ended are dropped. For the preview of a drag. */
NoteListRead readMidiNoteList (const juce::File& file);

/** The drop of a MIDI file: every note with the expression of its channel (the MIDI importer's
    reading), the count of notes that carry bends and the bend range, starts counted from the
    earliest note. */
NoteListRead readMidiFileForDrop (const juce::File& file);

/** Subtracts the earliest start from every start. */
void startAtZero (std::vector<model::NoteData>& notes) noexcept;
} // namespace glimmerkey::files
