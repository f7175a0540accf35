/*
 * Pans the view by working out each position from the scroll saved at the press, not from the
 * previous event, so returning to the press point returns to the starting view, and limits met on
 * the way add no drift.
 */
#include "pianoroll/gestures/ViewPanGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollViewport.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
ViewPanGesture::ViewPanGesture (const RollContext& context, const RollPress& press)
    : downX (press.x), downY (press.y), scrollX (context.state.view.scrollX), scrollY (context.state.view.scrollY)
{
    context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
}

void ViewPanGesture::drag (const RollContext& context, const RollPress& press)
{
    const auto g = context.surface.geometry();
    // The negated tests also turn away a NaN scale before it is divided by.
    if (! std::isfinite (press.x) || ! std::isfinite (press.y) || ! (g.pixelsPerBeat() > 0.0f) || ! (g.rowHeight() > 0.0f))
        return;
    const auto& view = context.state.view;
    // At 20 px per beat, dragging 60 px right scrolls 3 beats earlier; the zoom is passed through
    // unchanged.
    viewport::restoreView (context, scrollX - (press.x - downX) / g.pixelsPerBeat(), scrollY - (press.y - downY) / g.rowHeight(),
                           view.zoomX, view.zoomY);
    context.host.repaintRoll();
}

void ViewPanGesture::end (const RollContext& context, const RollPress&)
{
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
}

void ViewPanGesture::cancel (const RollContext& context)
{
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
}
} // namespace glimmerkey::pianoroll
