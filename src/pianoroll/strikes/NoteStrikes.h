#pragma once

#include "pianoroll/core/RollNotes.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
class NoteTimeIndex;
class RollGeometry;

/** One label of a note the playhead struck: it rises, follows the note's pitch curve while the
    note sounds and fades once released. Times in high-resolution milliseconds. */
struct NoteStrike
{
    int noteId = 0;
    double start = 0.0, end = 0.0;
    int noteNumber = 60;
    double born = 0.0;
    double released = 0.0; ///< 0 while the note is considered sounding
    double pitch = 60.0;
    juce::Rectangle<float> lastRect;
};

/** The live labels and what the previous step saw. */
struct NoteStrikeState
{
    static constexpr int maxLabels = 64;
    std::vector<NoteStrike> labels;
    /** The ids of the notes at the last look, ascending: a note near the playhead whose id is
        not among them has appeared since. */
    std::vector<int> struckIds;
    /** The notes' ids stamp `struckIds` was taken at: a note can only have appeared when it moved. */
    std::uint64_t idsVersion = ~std::uint64_t { 0 };
    double lastPlayhead = -1.0;
    double step = 0.05;
    /** How many notes the last step looked at: those around the playhead's span, not the sketch. */
    std::size_t notesLookedAt = 0;
    std::vector<const model::NoteData*> near; ///< kept between steps for its storage
};

/** What one step reads. */
struct NoteStrikeInputs
{
    bool enabled = false;
    bool playing = false;
    double playhead = 0.0;
    double now = 0.0;
    /** The version of the note copy, handed to the time index, which rebuilds on a change of the
        notes' cells or count. */
    std::uint64_t notesVersion = 0;
};

/** Where a label is at `now` and how opaque: it rises 22 over 220 ms (cubic ease-out) and drifts
    9 per second, 22 more per second once released, fading over 550 ms. */
struct NoteStrikeLook
{
    juce::Rectangle<float> bounds;
    float opacity = 1.0f;
};
NoteStrikeLook noteStrikeLayout (const NoteStrike& strike, double now, const RollGeometry& geometry);

/** One timer step: releases, expires, follows, strikes notes the playhead crossed (a jump counts
    as one ordinary step) and those that appeared around it; returns the area to repaint (empty:
    nothing). `byTime` finds the notes around the playhead's span, so a step over a big sketch
    looks at those alone. */
juce::Rectangle<float> updateNoteStrikes (NoteStrikeState& state, const RollNotes& notes, NoteTimeIndex& byTime,
                                          const NoteStrikeInputs& in, const RollGeometry& geometry);

/** The label's text: the nearest key's name and, off a key, its cents ("+23¢", "-40¢"). */
juce::String strikeCentsText (double pitch);
} // namespace glimmerkey::pianoroll
