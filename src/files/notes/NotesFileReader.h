#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::files
{
/** Reads the notes of a file for the Import and Merge commands: an MPE sketch file (".mpe", a
    JSON document with the notes and their full expression) or a Standard MIDI File (any other
    extension). Values from the file are outside input: numbers are kept finite and inside their
    ranges, curve points inside the note and in time order. A file is held to NotesFileLimits: a
    larger one, or one of more notes, is refused whole; a curve past its points is cut short, with
    a warning. */
struct NotesFileReader
{
    struct Result
    {
        std::vector<model::NoteData> notes;
        /** Why nothing was read; empty when notes were read. */
        juce::String error;
        /** Set when some notes were read but others had to be left out. */
        juce::String warning;
        /** Set, with its own error, when the file holds more than NotesFileLimits allows. */
        bool overLimit = false;
    };

    /** Notes further out than this are left out (a huge delta time in a MIDI file puts them
        hundreds of thousands of bars away, where no one could see or edit them). */
    static constexpr double lastImportBeat = 1000000.0;

    static Result read (const juce::File& file);
    static Result readMidi (const juce::File& file);
    static Result readMpeJson (const juce::File& file);
};

/** `readNotesFile`: the notes of the file, empty when it holds none or cannot be read. */
std::vector<model::NoteData> readNotesFile (const juce::File& file);
} // namespace glimmerkey::files
