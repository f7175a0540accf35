#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A left press on a note in the grid: grabs its start or end edge (a resize), or selects it and
    arms a move of it and the other selected notes (Shift: of copies of them), sounding it when it
    moves alone. False when no note lies under the press (the empty grid's turn). */
bool pressPencilOnNote (const RollContext& context, const RollPress& press);

/** A left press on empty grid: with the box-select modifier (Ctrl by default) a rubber band;
    otherwise a new note at the pressed row and snapped beat (free with Alt), as long as the last
    note pressed (1/32 beat with Alt), sounded, and placed by the drag that follows. A press on a
    spot a note already covers, or in a pitch LFO's band, makes nothing. With the Point tool the
    press starts a rubber band that selects pitch points instead. */
bool pressPencilOnEmptyGrid (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll

namespace glimmerkey::pianoroll
{
/** With the Pencil, while the selection is shown as a box of whole notes: a left press on one of
    the box's handles starts stretching the selected notes by it. */
bool pressSelectionBoxHandle (const RollContext& context, const RollPress& press);

/** With the Pencil or the Point tool, while the box round the selected pitch points shows: a left
    press on one of its handles or its centre starts scaling or moving the selected points. */
bool pressPointBoxHandle (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
