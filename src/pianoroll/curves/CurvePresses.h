#pragma once

#include "pianoroll/core/NoteHitTests.h"

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The presses on notes' pitch curves, tried before the note presses: a Bezier handle, Alt on a
    point (pull new handles) or a segment (bend it), the Pencil on a segment, a pitch point, and
    the Point tool on a note with selected points. True when the press was taken. */
bool pressPitchCurve (const RollContext& context, const RollPress& press);

/** The Point tool's own presses in the grid: handles (their pair made independent), points
    (select, audition, drag; Alt pulls new handles), segments (a double click flattens, Alt
    bends), the Add Pitch Points modifier on a selected note. What it leaves goes on to the later
    presses. */
bool pressPointTool (const RollContext& context, const RollPress& press);

/** The middle button with any tool: on a point of a selected note it pulls handles out (a click
    removes them), on a selected note's segment it bends it (a second press within 400 ms and
    20 px straightens it), anywhere else in the grid it moves the view. */
bool pressMiddleButton (const RollContext& context, const RollPress& press);
/** The segment made straight: the facing handles of its two points go (one undo step). Its
    note's LFOs follow. */
bool flattenSegment (const RollContext& context, hits::NotePart segment);
} // namespace glimmerkey::pianoroll
