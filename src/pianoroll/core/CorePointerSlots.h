#pragma once

#include "pianoroll/core/RollPointerRouters.h"

namespace glimmerkey::pianoroll
{
/** The core folder's pointer slots: the hover tip goes when the pointer leaves its anchor or the
    roll. */
namespace coreSlots
{
/** Hover: a tip whose anchor the pointer left is cleared (the move goes on). */
bool dismissTipOffItsAnchor (const RollContext& context, const RollPress& pointer);
/** Exit: a tip that shows text is cleared. */
void clearTipOnExit (const RollContext& context);
} // namespace coreSlots
} // namespace glimmerkey::pianoroll
