#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct RollState;

// What lies over the note grid besides notes, each drawn from state other parts of the roll keep:
// the overlay picture, the gamepad cursor, the scan status, the hover cross-hair, the pitches
// sounding now, the curve-hold ring with its segment, and the file-drop overlay. None changes
// anything.

/** The picture anchored at a beat and a row, stretched with the zoom (natural size at the
    default zooms). */
juce::Rectangle<int> drawImageOverlay (const RollPaintContext& context);

/** The gamepad cursor, its mode label and its box selection. */
juce::Rectangle<int> drawGamepadOverlay (const RollPaintContext& context);

/** The active scan layer's progress box (or its out-of-memory notice) in the middle of the grid. */
juce::Rectangle<int> drawScanStatus (const RollPaintContext& context);
/** Where the progress box's cancel button sits over a grid area. */
juce::Rectangle<float> scanCancelButton (juce::Rectangle<float> grid) noexcept;

/** The hover cross-hair: dashed amber with the Cut tool, thin cyan with the others. */
juce::Rectangle<int> drawHoverCrosshair (const RollPaintContext& context);

/** A bar and a dot at the keys' edge for every MIDI channel sounding now, at its bent pitch. */
juce::Rectangle<int> drawSoundingPitchMarkers (const RollPaintContext& context);

/** The 1.3 s ring of a press held on a note or a curve segment. */
juce::Rectangle<int> drawCurveHoldRing (const RollPaintContext& context);
/** The two end points of the held segment. */
juce::Rectangle<int> drawHeldSegmentPoints (const RollPaintContext& context);

/** Where the hint pill of a file dragged over the roll sits: the grid's centre, or below the
    warning banner while that covers the centre; empty when there is no room for it. */
juce::Rectangle<float> dropHintPillBounds (const RollState& state, const RollGeometry& geometry);
/** The overlay of a file dragged over the roll: a hint pill, or a note file's notes where they land. */
juce::Rectangle<int> drawDropOverlay (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
