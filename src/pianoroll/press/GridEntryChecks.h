#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Whether a grid press starts a Highlight Select box left of bar 1: the gesture's modifier held,
    the left button down (the right one up), on the keyboard's rows, at a negative beat. */
bool startsHighlightSelectBeforeBarOne (const RollContext& context, const RollPress& press);

/** The first of the note grid's checks: a press outside the playable area (left of bar 1, or
    above or below the keyboard's rows) is refused with a toast, unless it starts a Highlight
    Select box there. True when the press was refused (it ends there). */
bool refusePressOutsidePlayableArea (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
