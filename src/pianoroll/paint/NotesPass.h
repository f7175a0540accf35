#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct RollPaintMemory;

/** Every note of the roll's copy, in layers: base lines under bent notes, the shared-wheel bands,
    unselected then selected notes (stable order: start, note number, longer first), marks on
    stacked duplicates, soloed notes over a dimmed rest, the equation preview, the pitch points,
    the hold ring, end handles of selected curved notes, quantize ghosts, notes being recorded and
    chop ranges. Returns the area it drew in (the grid below the header). */
juce::Rectangle<int> drawNotes (const RollPaintContext& context, RollPaintMemory& memory);

/** Where the notes are drawn: the grid's columns from its top down to the roll's bottom, so a note
    under the sliding bottom strip still shows. */
juce::Rectangle<float> notesClip (const RollPaintContext& context);

/** Applies the reveal clip (notes appear as the playhead passes them); true when it clipped. */
bool clipToRevealed (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
