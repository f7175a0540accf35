/*
 * Runs the single gesture in progress and keeps the roll's state and the processor in step with
 * it. Starting, ending and cancelling each move the gesture out of `active` before calling it, so
 * a call back into the slot finds no gesture there to cancel twice. CallScope counts nested calls,
 * and replaced or finished gestures wait in `retired` until the count returns to zero.
 */
#include "pianoroll/core/RollGestureSlot.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::pianoroll
{
RollGestureSlot::CallScope::~CallScope()
{
    if (--slot.depth == 0)
        slot.retired.clear();
}

void RollGestureSlot::retire (std::unique_ptr<RollGesture> old)
{
    // Inside one of the gesture's own calls: it is destroyed once that call has returned.
    if (old != nullptr && depth > 0)
        retired.push_back (std::move (old));
}

void publishNoteTimingEdit (const RollContext& context, bool editing)
{
    // The roll's own flag is set even when the processor offers no transport facet.
    context.state.timer.processorDragFlag = editing;
    if (auto* transport = processor::transportFacet (context.services.processor))
        transport->setNoteTimingEdit (editing);
}

void RollGestureSlot::mirror (const RollContext& context, bool tellTheProcessor) const
{
    auto& gesture = context.state.gesture;
    gesture.activeKind = activeKind();
    if (tellTheProcessor)
        publishNoteTimingEdit (context, gesture.editsNoteTiming());
}

void RollGestureSlot::replace (const RollContext& context, std::unique_ptr<RollGesture> gesture, bool handingOver)
{
    if (auto old = std::move (active))
    {
        // Started from inside a drag, this raises depth from 1 to 2 and back, so the old gesture
        // outlives the drag still running in it.
        const CallScope scope (*this);
        if (handingOver)
            old->handedOver (context);
        else
            old->cancel (context);
        retire (std::move (old));
    }
    active = std::move (gesture);
    mirror (context);
}

void RollGestureSlot::begin (const RollContext& context, std::unique_ptr<RollGesture> gesture)
{
    replace (context, std::move (gesture), false);
}

void RollGestureSlot::handOver (const RollContext& context, std::unique_ptr<RollGesture> gesture)
{
    replace (context, std::move (gesture), true);
}

void RollGestureSlot::drag (const RollContext& context, const RollPress& press)
{
    if (active == nullptr)
        return;
    const CallScope scope (*this);
    // The call may replace `active`, so nothing here relies on it afterwards.
    active->drag (context, press);
}

void RollGestureSlot::end (const RollContext& context, const RollPress& press)
{
    // Taken out first: the gesture may start another one as it ends.
    if (auto finished = std::move (active))
    {
        // The processor keeps holding the moved notes until the release's own last edit is in.
        mirror (context, false);
        const CallScope scope (*this);
        finished->end (context, press);
        retire (std::move (finished));
    }
    // Publishes whatever is active now: a gesture started during the release, or none, which ends
    // the processor's hold.
    mirror (context);
}

void RollGestureSlot::cancel (const RollContext& context)
{
    if (auto cancelled = std::move (active))
    {
        mirror (context, false);
        const CallScope scope (*this);
        cancelled->cancel (context);
        retire (std::move (cancelled));
    }
    // Runs even with nothing to cancel, so state and processor are still brought up to date.
    mirror (context);
}
} // namespace glimmerkey::pianoroll
