#pragma once

#include "pianoroll/core/PointSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The menu over one pitch point: delete the point (or the selected points), set, copy or paste
    their pitch, tune the selected points, smooth their handles or remove the smoothing, and open
    the LFO generator over the selected points of one note. What it acts on is captured when it
    opens; every action looks the notes up again and skips what has gone. */
namespace pointMenu
{
struct Plan
{
    int noteId = -1, index = -1;
    PointSelection captured;
    bool wholeSelection = false;
    bool hadHandles = false;
    int deleteSelectedId = -1; ///< -1: no second delete item
    int base = 2;              ///< Set Pitch; then Copy, Paste, Tune, Smooth at base + 1 .. + 4
    /** "Add LFO..." at base + 5: the note and the span of points it opens on (-1: no such item,
        the selection is not two or more points of one note). */
    int lfoNoteId = -1, lfoFirst = -1, lfoLast = -1;
};

Plan planFor (const RollContext& context, int noteId, int index);
juce::PopupMenu menuOf (const Plan& plan, double copiedPitch);
/** Runs the item `chosen` (0: dismissed, nothing happens). */
void choose (const RollContext& context, const Plan& plan, int chosen);
/** Builds the menu for the point and shows it at the press `x`, `y` (the roll's coordinates);
    the choice comes later. */
void show (const RollContext& context, int noteId, int index, float x, float y);

/** Gives the points smooth handles along the curve (or, with `remove`, takes them away), as one
    undo step; LFOs of the touched notes are fitted again. */
void smoothPoints (const RollContext& context, const std::vector<std::pair<int, int>>& targets, bool remove);
} // namespace pointMenu
} // namespace glimmerkey::pianoroll
