#include "pianoroll/gestures/GestureSlotSteps.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/RollGestureSlot.h"

namespace glimmerkey::pianoroll::slotSteps
{
ReleaseOutcome releaseEntry (const RollContext& context, const RollPress&)
{
    context.hooks.clearModifierTip();
    return ReleaseOutcome::goOn;
}

ReleaseOutcome releaseLongPress (const RollContext& context, const RollPress&)
{
    auto& hold = context.state.gesture.hold;
    if (hold.kind != 0)
    {
        hold.cancel();
        context.host.repaintRoll();
    }
    return ReleaseOutcome::goOn;
}

ReleaseOutcome releaseActiveGesture (const RollContext& context, const RollPress& release)
{
    if (! context.gestures.isActive())
        return ReleaseOutcome::goOn;
    context.gestures.end (context, release);
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}

ReleaseOutcome releaseUnderOverlay (const RollContext& context, const RollPress&)
{
    if (! isOverlayOpen (context.state))
        return ReleaseOutcome::goOn;
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}

DragOutcome dragActiveGesture (const RollContext& context, const RollPress& drag)
{
    if (! context.gestures.isActive())
        return DragOutcome::goOn;
    context.gestures.drag (context, drag);
    return DragOutcome::takenNoRepaint;
}
bool doubleClickDisarmsHold (const RollContext& context, const RollPress&)
{
    context.state.gesture.hold.cancel();
    return false;
}

bool doubleClickWhileErasing (const RollContext& context, const RollPress&)
{
    return context.state.tool.holdErase;
}

bool doubleClickUnderOverlay (const RollContext& context, const RollPress&)
{
    return isOverlayOpen (context.state);
}

bool doubleClickOutsideGrid (const RollContext& context, const RollPress& press)
{
    const auto g = context.surface.geometry();
    return press.x < (float) g.keyboardWidth() || press.y < g.noteGridArea().getY();
}
} // namespace glimmerkey::pianoroll::slotSteps
