#include "pianoroll/press/StaleGestureReset.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollGestureSlot.h"

namespace glimmerkey::pianoroll
{
bool resetStaleGesture (const RollContext& context, const RollPress& press)
{
    if (! context.gestures.isActive())
        return false;
    // The gestures end from their own state; the press only stands for the lost release.
    context.gestures.end (context, press);
    context.host.repaintRoll();
    return false;
}
} // namespace glimmerkey::pianoroll
