#pragma once

#include "model/CurvePoints.h"
#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
/** One note of a saved pattern, placed relative to the pattern: beats after its earliest start and
    semitones above its lowest key. */
struct StampNote
{
    double beatOffset = 0.0;
    int pitchOffset = 0;
    double microPitch = 0.0;
    double lengthBeats = 1.0;
    int velocity = 100;
    std::vector<model::PitchPoint> pitchPoints;
    std::vector<model::AutomationPoint> pressure, slide, pan;

    bool operator== (const StampNote&) const;
};

/** A saved pattern: a short group of notes with their curves, stamped again anywhere. */
struct Stamp
{
    juce::String name;
    juce::StringArray tags;
    std::vector<StampNote> notes;
    double totalBeats = 0.0; ///< derived: the latest note end
    int pitchSpan = 0;       ///< derived: highest minus lowest pitch offset
    int noteCount = 0;       ///< derived
    juce::String createdDate;
    juce::Image thumbnail;
    bool thumbnailDirty = true;
    juce::File file;
    bool isFactory = false;

    /** Recomputes the derived fields (and marks the thumbnail stale when there are notes). */
    void updateStats();

    /** A new pattern from notes: offsets from the earliest start and the lowest key, the curves
        copied with the points of generated LFOs merged in (the LFOs themselves are not kept). */
    static Stamp fromNotes (const std::vector<model::NoteData>& notes);

    /** Renders the preview picture at that size in the given accent colour. */
    void renderThumbnail (int width, int height, juce::Colour accent);
};
} // namespace glimmerkey::pianoroll
