/*
 * Forwards drags to the one gesture it owns, and on end or cancel empties the slot before calling
 * the gesture, then resets the shared dragMode.
 */
#include "pianoroll/gestures/RollGestureSlot.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll
{
void RollGestureSlot::begin (const RollContext& context, std::unique_ptr<RollGesture> gesture)
{
    cancel (context);
    active = std::move (gesture);
}

void RollGestureSlot::drag (const RollContext& context, const RollPress& press)
{
    if (active != nullptr)
        active->drag (context, press);
}

void RollGestureSlot::end (const RollContext& context, const RollPress& press)
{
    // Taken out first: the gesture may start another one as it ends.
    if (auto finished = std::move (active))
        finished->end (context, press);
    context.state.gesture.dragMode = 0;
}

// dragMode is reset even when the slot is empty, and begin comes through here, so a mode set
// before begin is lost.
void RollGestureSlot::cancel (const RollContext& context)
{
    if (auto cancelled = std::move (active))
        cancelled->cancel (context);
    context.state.gesture.dragMode = 0;
}
} // namespace glimmerkey::pianoroll
