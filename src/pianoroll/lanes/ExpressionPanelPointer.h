#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The pointer's look over the expression panel for the Pencil and the Camera: the resize edge,
    the ruler, the bar's tabs and buttons (the buttons with a tip after a short rest), the lane's
    handles, points and segments, else the pencil over the lane; over the collapsed strip, its
    pills with their texts. Sets the cursor and, where a handle, CC point or segment or pill is under
    the pointer, its text. True when the pointer is over the panel (or the collapsed strip's
    pills) and its look was decided. */
bool expressionPanelPointer (const RollContext& context, const RollPress& move);
} // namespace glimmerkey::pianoroll
