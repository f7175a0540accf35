#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollNotes;
struct RollPaintContext;
struct RollState;

/** The rubber band of a box selection and the box around a selection of whole notes. */
namespace selectionBoxPainting
{
/** The band while it is dragged: blue for notes, amber for pitch points, a 1.5 px outline. */
juce::Rectangle<int> drawHighlightRect (const RollPaintContext& c);
/** The dashed box around the selected notes with its eight handles, for the Select and Stamp
    tools, and for the Pencil while the selection is shown as whole notes. */
juce::Rectangle<int> drawSelectionBoundingBox (const RollPaintContext& c);
/** The dashed amber box round the selected pitch points with its eight handles and its centre
    (the body that moves them), for the Pencil and the Point tool. */
juce::Rectangle<int> drawPointSelectionBoundingBox (const RollPaintContext& c);
/** The box that painter draws, empty when it draws none (no selection, another tool, a band or a
    free transform in progress); the warp pill goes with it. */
juce::Rectangle<float> shownSelectionBox (const RollState& state, const RollGeometry& geometry, const RollNotes& notes);
} // namespace selectionBoxPainting
} // namespace glimmerkey::pianoroll
