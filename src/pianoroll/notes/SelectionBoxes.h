#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollNotes;
struct RollSelection;

/** The boxes around the selection: the bounds of the selected notes, the handles of the box
    drawn around them, and the note selection a rubber band makes. */
namespace selectionBoxes
{
/** Beats and pitches a selection spans; all 0 when nothing is selected. */
struct Bounds
{
    double minBeat = 0.0, maxBeat = 0.0, minPitch = 0.0, maxPitch = 0.0;
    bool empty = true;
};

/** The selected notes' bounds: their beats, and their base pitches and the pitches their curves
    reach (each point and 21 samples along the curve). */
Bounds selectionBounds (const RollNotes& notes, const RollSelection& selection);
/** How many notes selectionBounds has looked at on this thread (the paint report's and the tests'
    measure of what a frame walks). */
std::size_t selectionBoundsNotesWalked() noexcept;
/** How many selected notes' curves selectionBounds has read again on this thread after its first
    walk over the notes, to sample them or to see whether their samples could reach past the
    bounds (the tests' measure of what a measure after a move of a crowd meets twice). */
std::size_t selectionBoundsCurvesReadAgain() noexcept;

/** The box around the selected notes on screen: from the row of the highest pitch (0.15 of a
    row down) to the row of the lowest (0.85 down). Empty when nothing is selected. */
juce::Rectangle<float> selectionBox (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection);

/** The handle (0 top-left, then clockwise: 1 top, 2 top-right, 3 right, 4 bottom-right, 5
    bottom, 6 bottom-left, 7 left) within 6 px of the point, the first in that order; -1 none or
    nothing selected. */
int selectionBoxHandleAt (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection, float x, float y);

/** The notes a rubber band from (x1, y1) to (x2, y2) catches become the selection (with
    `additive`, join it): a plain note when its body, 2 px inside, overlaps the band; a note with
    pitch points when a sample of its drawn curve lies in the band (grown 0.3 of a row up and
    down). Ghosted notes never. The primary note becomes the smallest selected id (-1 none). */
void selectNotesInBand (const RollGeometry& geometry, const RollNotes& notes, RollSelection& selection, float x1, float y1,
                        float x2, float y2, bool additive);

/** The selected pitch points' bounds: their beats and their pitches (the note's pitch plus the
    point's value); empty when no selected point belongs to a note of `notes`. */
Bounds pointSelectionBounds (const RollNotes& notes, const RollSelection& selection);

/** The box drawn round the selected points for this tool: `margin` px outside them (the notes'
    line half-width and 4 px), at least 12 px wide and high round its centre. Empty when the tool
    shows no point box (RollSelection::showsPointSelectionBox) or no selected point exists. */
juce::Rectangle<float> pointSelectionBox (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection,
                                          int tool, float margin);

/** The point box's handle within 6 px: 0..7 as for the note box, then 8 its centre (the body,
    which moves the points); -1 none or no box. */
int pointSelectionBoxHandleAt (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection, int tool,
                               float margin, float x, float y);

/** The point box's margin for the roll's look: half the default note line and 4 px. */
float pointBoxMargin (const RollGeometry& geometry, float noteWidthFactor);

/** The pitch points a rubber band catches join the point selection (without `additive` the
    point and segment selections are emptied first); ghosted notes' points never. True when any
    point is selected afterwards. */
bool selectPointsInBand (const RollGeometry& geometry, const RollNotes& notes, RollSelection& selection, float x1, float y1,
                         float x2, float y2, bool additive);
} // namespace selectionBoxes
} // namespace glimmerkey::pianoroll
