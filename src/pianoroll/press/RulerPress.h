#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A press in the ruler band above the note grid, in this order: the range's close chip removes
    the range; a right press on a loop flag flips whether the host's loop is in charge (with the
    Pencil or Point tool the flip waits for the release and the press goes on); the Highlight
    tool, or a right or double press with the Pencil or Point, starts a time range; a press on a
    loop flag drags it; in Trigger mode with the trigger setup open, a press near the selected
    cue drags its nearest edge, one near another cue's start selects that cue; anything else
    seeks the playhead. Always taken. */
bool pressRulerBand (const RollContext& context, const RollPress& press);

/** A press in the 14 px just below the ruler within 13 px of the loop-end flag (or, while the
    flags show, of the loop start) is moved onto the ruler's last row and marked as a flag press. */
void redirectFlagPressToRuler (const RollContext& context, RollPress& press);
} // namespace glimmerkey::pianoroll
