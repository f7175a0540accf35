#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct PaintFrame;

/** The values (semitones from the note's own pitch) a bent note's curve stays inside wherever
    along the note: those of its points, their handles' ends and its LFOs' points, as a cubic curve
    stays inside its control points, and 0 (the curve starts at the note's own pitch). It reads
    only the note's curve, so it holds for as long as the note's cell does. (0, 0) when the note
    has no pitch points. */
juce::Range<double> bentNotePitchReach (const model::NoteData& note) noexcept;

/** The rows of pixels a bent note's body can touch (its ribbon at its widest pen, its shadow, its
    label and base line on its row), from `pitchReach` (bentNotePitchReach of the note, kept from
    frame to frame). A view of long notes crosses thousands of them above and below the clip; one
    whose reach misses the clip is not drawn at all, which changes no pixel. Empty when the note
    has no pitch points or a value is not finite (such a note is drawn as it always was). */
juce::Range<float> bentNoteReach (const model::NoteData& note, juce::Range<double> pitchReach, const RollGeometry& geometry,
                                  const PaintFrame& frame);
} // namespace glimmerkey::pianoroll
