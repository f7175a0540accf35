#include "pianoroll/core/OutOfMemoryRefusal.h"

#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll::outOfMemory
{
void refuse (const RollContext& context) noexcept
{
    try
    {
        // A drag's edits live in its gesture's transaction: cancelling it puts the sketch back.
        if (context.gestures.isActive())
            context.gestures.cancel (context);
        context.model.syncNotes();
    }
    catch (const std::bad_alloc&)
    {
        // The sketch itself was put back by the edit's transaction; the roll reads it again on
        // its next tick.
    }
    warn (context);
}

void warn (const RollContext& context) noexcept
{
    try
    {
        context.state.panels.warning.show (fixedwarnings::outOfMemory);
        context.host.repaintRoll();
    }
    catch (const std::bad_alloc&)
    {
    }
}

std::function<void (int)> refusingAnswer (const RollContext& context, std::function<void (int)> answer)
{
    return [c = &context, alive = context.host.lifetime(), answer = std::move (answer)] (int chosen) {
        try
        {
            if (answer)
                answer (chosen);
        }
        catch (const std::bad_alloc&)
        {
            if (! alive.expired())
                refuse (*c);
        }
    };
}
} // namespace glimmerkey::pianoroll::outOfMemory
