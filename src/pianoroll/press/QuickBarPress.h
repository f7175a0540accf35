#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A left press on the quick bar's chevron collapses or expands the bar and saves the choice at
    once. Presses on the action, flip and gear buttons are taken (they never reach the grid under
    them) but run nothing here: each runs its own edit. True when the press landed on the bar. */
bool pressQuickBar (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
