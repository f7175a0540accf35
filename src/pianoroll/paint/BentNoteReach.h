#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct PaintFrame;

/** The rows of pixels a bent note's body can touch (its ribbon at its widest pen, its shadow, its
    label and base line on its row), wherever along the note: its curve stays inside the values of
    its points, their handles' ends and its LFOs' points, as a cubic curve stays inside its control
    points. A view of long notes crosses thousands of them above and below the clip; one whose
    reach misses the clip is not drawn at all, which changes no pixel. Empty when the note has no
    pitch points or a value is not finite (such a note is drawn as it always was). */
juce::Range<float> bentNoteReach (const model::NoteData& note, const RollGeometry& geometry, const PaintFrame& frame);
} // namespace glimmerkey::pianoroll
