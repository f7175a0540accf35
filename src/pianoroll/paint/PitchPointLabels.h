#pragma once

#include "model/NoteData.h"
#include "pianoroll/paint/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** The three texts of a pitch point's label: the pitch it sounds (key or EDO step), its distance
    from the note's own key, and a detail (cents off the key). */
struct PitchPointLabel
{
    juce::String name, offset, detail;
};

/** The label of a point `offset` semitones off the note, as the roll names pitches now (its rows,
    its EDO grid, cents or tenths of a semitone). Interval names of a just snap tuning are not given. */
PitchPointLabel pitchPointLabelText (const RollPaintContext& context, const model::NoteData& note, double offset);

/** Pills over the points being dragged (or the ends of a dragged segment) naming their pitch;
    equal labels of one note share one pill. */
juce::Rectangle<int> drawPitchPointLabels (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
