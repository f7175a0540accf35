#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** A note's simplified outline in roll pixels: the full-row rounded rectangle of a note without
    pitch points or LFOs, else its pitch line (at most 400 segments) stroked at the note's
    thickness with round ends. `thickness` is the roll's note thickness (used when the note has
    none of its own). */
juce::Path noteOutlinePath (const model::NoteData& note, const RollGeometry& geometry, float thickness);

/** The part of noteOutlinePath over the pixel columns `columns`: the same samples of the pitch
    line, stroked alike, over those columns and a margin of the line's half width and `reach` on
    either side, so what is drawn with it no further than `reach` from its edge is, inside the
    columns, what the whole outline draws there. A long note of a crowd showing a few columns from
    under the notes of its row drawn over it built, stroked and clipped its whole curve for them. */
juce::Path noteOutlinePathOver (const model::NoteData& note, const RollGeometry& geometry, float thickness,
                                juce::Range<float> columns, float reach);

/** The bounds of noteOutlinePath, stroking only the parts of its line that reach furthest. */
juce::Rectangle<float> noteOutlineBounds (const model::NoteData& note, const RollGeometry& geometry, float thickness);

/** The width, in pixels, of the pitch line a note's outline is stroked at. */
float lineWidthOf (const model::NoteData& note, float rowHeight, float thickness) noexcept;
} // namespace glimmerkey::pianoroll
