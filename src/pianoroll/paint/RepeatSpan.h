#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollNotes;
struct RollPaintMemory;
struct RollState;

/** The repeat span as the selection makes it now: its beats (the stored span when the selection is
    the same, moved along when the selection moved; the selection's range when it changed) and the
    selection's own beats and pitch range (pitch points included). */
struct RepeatSpanView
{
    bool shown = false;
    double start = 0.0, end = 0.0;
    double selectionStart = 0.0, selectionEnd = 0.0;
    double lowestPitch = 0.0, highestPitch = 0.0;
    /** Where its controls sit: the "[" and "]" handles and the duplicate button (empty when hidden). */
    juce::Rectangle<float> leftHandle, rightHandle, duplicateButton;
    float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f, handleY = 0.0f, middle = 0.0f;
};

/** Whether the segment buttons and the repeat span apply: a selection with the Select tool, or with
    the Pencil while the selection shows as a box of whole notes; never during a free transform, a
    box selection or a modal. While a drag runs they stay for a drag of the span itself, and for no
    drag that moves or resizes notes, transforms the selection box or drags a pitch point. */
bool showsSegmentButtons (const RollState& state);

/** Keeps the repeat span with the selection before a paint: a new set of selected notes sets the
    span to their range; the same notes moved or resized move each end of the span by what that
    end of their range moved (a span that would shrink to 0.001 beat or less becomes the range
    again). The range last seen is remembered in the span. */
void syncRepeatSpan (RollState& state, const RollNotes& notes);

RepeatSpanView repeatSpanView (const RollState& state, const RollGeometry& geometry, const RollNotes& notes,
                               juce::Rectangle<float> grid);

/** The span's brackets, duplicate button, ghost copies while the button is dragged and the count pill. */
juce::Rectangle<int> drawRepeatSpan (const RollPaintContext& context, RollPaintMemory& memory);
} // namespace glimmerkey::pianoroll
