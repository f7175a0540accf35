#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::files
{
/** What a MIDI export writes: the format, the expression it carries and the range it covers.
    Built by the piano roll before every export (and by its drag-out). */
struct MidiExportOptions
{
    enum Format
    {
        notesOnly = 0,
        noteSteps = 1,
        bendLane = 2,
        mpe = 3,
        multiChannel = 4
    };

    int format = mpe;
    int bendRange = 48; ///< semitones
    bool includePressure = true;
    bool includeSlide = true;
    bool includePan = true;
    int firstChannel = 1; ///< the multi-channel output range
    int lastChannel = 8;
    bool oneTrackPerChannel = false;
    double rangeStart = -1.0; ///< below 0: the whole sketch
    double rangeEnd = -1.0;
    /** The notes as the playlist plays them (the arrangement flattened) instead of the sketch's. */
    bool wholeSong = false;
    double tempo = 120.0; ///< beats per minute
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
    juce::String trackName;
    int ticksPerQuarterNote = 480;
    double ccLaneStep = 0.05;          ///< beats between samples of controller lanes and note steps
    double bendLaneStep = 0.0125;      ///< beats between samples of the bend lane
    double noteExpressionStep = 0.025; ///< beats between per-note expression samples

    bool hasRange() const noexcept { return rangeStart >= 0.0 && rangeStart < rangeEnd; }
};

/** One note as it is exported: the note (in the sketch's list, or in the list of expanded
    chopped notes; either outlives the export), where it sits in the file and its channel. */
struct MidiExportNote
{
    const model::NoteData* note = nullptr;
    double exportStart = 0.0;  ///< beats from the start of the export
    double exportLength = 0.0; ///< beats
    int channel = 1;           ///< 1..16
};
} // namespace glimmerkey::files
