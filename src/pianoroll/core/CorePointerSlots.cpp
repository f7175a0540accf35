/*
 * Clears the hover tip kept in the roll's shared state, on a move off its anchor or on exit. Both
 * slots repaint only when they cleared something, so ordinary pointer moves cost no repaint.
 */
#include "pianoroll/core/CorePointerSlots.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll::coreSlots
{
bool dismissTipOffItsAnchor (const RollContext& context, const RollPress& pointer)
{
    auto& tip = context.state.hover.tip;
    if (tip.title.isNotEmpty() && ! tip.area.contains (pointer.point()))
    {
        tip.clear();
        context.host.repaintRoll();
    }
    return false;
}

void clearTipOnExit (const RollContext& context)
{
    auto& tip = context.state.hover.tip;
    if (! tip.hasText())
        return;
    tip.clear();
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::coreSlots
