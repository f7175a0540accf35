#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A press on one of the header's seven tool buttons selects that tool (pressing the current one
    again still resets the cursor and repaints). Presses in the gaps between buttons are not
    taken. True when the press was taken. */
bool pressToolPill (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
