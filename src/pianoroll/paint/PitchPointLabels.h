#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** The three texts of a pitch point's label: the pitch it sounds (key or EDO step), its distance
    from the note's own key, and a detail (cents off the key). */
struct PitchPointLabel
{
    juce::String name, offset, detail;
};

/** The label of a point `offset` semitones off the note, as the roll names pitches now (its rows,
    its EDO grid, cents or tenths of a semitone). With cents shown under a just snap tuning it also
    names the interval the point forms with the harmony (`pointIndex`, the point's index in the
    note, places it in time; -1: no point). */
PitchPointLabel pitchPointLabelText (const RollPaintContext& context, const model::NoteData& note, double offset,
                                     int pointIndex = -1);

/** Pills over the points being dragged (or the ends of a dragged segment) naming their pitch;
    equal labels of one note share one pill. */
juce::Rectangle<int> drawPitchPointLabels (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
