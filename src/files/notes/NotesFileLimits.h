#pragma once

#include "model/XmlValues.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::files
{
/** What one notes file (a Standard MIDI File, or an MPE sketch file ".mpe") may bring in, on every
    path that reads one: Import, Merge and a drop on the roll. A file that holds more notes is
    refused whole rather than cut at some note: the notes of a MIDI file come track by track, so its
    first notes in the file are not its first in time, and a piece that lost its later tracks could
    be taken for the whole and saved over. */
struct NotesFileLimits
{
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
    /** Five times the largest sketch the roll is measured with. */
    static constexpr int maxNotes = 100000;
    /** Points of one curve of a note, as many as a sketch file's reader keeps. */
    static constexpr int maxCurvePoints = model::xml::maxListEntries;
    /** Objects and arrays of an MPE sketch file: as many as the most notes take with a curve of
        four points each (a note is an object, its curve a list, each point an object). The JSON
        reader gives each its own heap block and takes about a microsecond for it (a few bytes of
        "{}," cost it a hundred), so this bounds what any file costs, refused before it is parsed:
        16 MB of one note's points took a second and half a gigabyte. */
    static constexpr int maxJsonContainers = maxNotes * 6;

    /** Why a file of more than maxNotes notes was not read. */
    static juce::String tooManyNotes()
    {
        return "The file holds more than " + juce::String (maxNotes) + " notes, more than one file may bring in; nothing was read.";
    }

    /** Why an MPE sketch file of more than maxJsonContainers objects and arrays was not read. */
    static juce::String tooManyParts()
    {
        return "The file holds more notes and curve points than one file may bring in; nothing was read.";
    }
};
} // namespace glimmerkey::files
