#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Presses on the strip of mode pills near the grid's bottom (shown while the expression panel is
    collapsed): the pitch division and tuning pills open Tuning Snap, the grid pill the division
    list at the pointer, scale the scale-highlight panel, points shows or hides the pitch points;
    time and pitch snap toggle with the left or middle button and open the snapping menu with the
    right. A press anywhere on the strip ends there, so it never reaches the notes under it. */
bool pressModePills (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
