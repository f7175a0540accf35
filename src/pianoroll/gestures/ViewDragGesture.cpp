/*
 * Pans or zooms the view while the middle button is held, choosing afresh at each drag event from
 * the modifier keys. Panning measures from a fixed anchor, the pointer and scroll position saved
 * together, while zooming moves that anchor after each event. A flag shared with the cursor code
 * tells the release whether a pan cursor is showing and should stay.
 */
#include "pianoroll/gestures/ViewDragGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
ViewDragGesture::ViewDragGesture (const RollContext& context, const RollPress& press)
{
    anchorAt (context, press.point());
}

// The point and the scroll must be saved together, since a pan subtracts the travel from this
// scroll.
void ViewDragGesture::anchorAt (const RollContext& context, juce::Point<float> at)
{
    down = at;
    scrollBeat = context.state.view.scrollX;
    scrollRow = context.state.view.scrollY;
}

void ViewDragGesture::drag (const RollContext& context, const RollPress& press)
{
    const float dx = press.x - down.x, dy = press.y - down.y;
    if (! std::isfinite (dx) || ! std::isfinite (dy))
        return;
    auto& view = context.state.view;
    const auto g = context.surface.geometry();
    if (press.mods.isCtrlDown() || press.mods.isCommandDown() || press.mods.isAltDown())
    {
        // With the preference at 1, 25 px to the right gives a beat factor of 1.1 and 25 px down a
        // row factor of 0.9. The floor of 0.05 keeps a long jump from making a factor zero or
        // negative.
        const float speed = context.services.preferences->middleDragZoomSpeed * 0.004f;
        // Each event zooms by its own travel, about the point the drag is anchored at.
        viewport::zoomRowsAt (context, down.y, juce::jmax (0.05f, 1.0f - dy * speed));
        viewport::zoomBeatsAt (context, down.x, juce::jmax (0.05f, 1.0f + dx * speed));
        rollcursors::of (context).panCursorShown = false;
        rollcursors::flashZoomCursor (context, std::abs (dx) > std::abs (dy));
        // Without this the next event would apply the same travel again, and letting go of the
        // modifier would make the pan jump.
        anchorAt (context, press.point());
        context.host.repaintRoll();
        return;
    }
    if (g.pixelsPerBeat() > 0.0f)
    {
        const float target = scrollBeat - dx / g.pixelsPerBeat();
        const float most = juce::jmax (0.0f, timeline::scrollEndBeat (context) - g.visibleBeatCount());
        // Only movement further past the end is damped; heading back takes the other branch. Each
        // event covers a quarter of what remains: with most and scrollX at 40, a target of 44
        // gives 41, and the same target again gives 41.75.
        if (target > most && target > view.scrollX)
        {
            const float from = juce::jmax (view.scrollX, most);
            view.scrollX = from + (target - from) * 0.25f;
        }
        else
            view.scrollX = viewport::clampBeatScroll (target, most,
                                                      viewport::beatScrollSlack (view, context.services.preferences->viewBeforeBarOne));
    }
    if (g.rowHeight() > 0.0f)
        view.scrollY = g.clampRowScroll (scrollRow - dy / g.rowHeight());
    // The pan cursor shows the way the drag mostly goes.
    rollcursors::showPanCursor (context, std::abs (dx) > std::abs (dy), press.point());
    context.host.repaintRoll();
}

void ViewDragGesture::end (const RollContext& context, const RollPress&)
{
    // The release sets the pointer's look itself: a zoom flash must not come back over it later.
    rollcursors::forgetZoomFlash (context);
    // A pan's cursor stays until the pointer moves away (the hover lets it go).
    if (! rollcursors::of (context).panCursorShown)
        context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    context.host.repaintRoll();
}

void ViewDragGesture::cancel (const RollContext& context)
{
    // Unlike a normal release, this drops the pan cursor as well, so no trace of the drag stays on
    // the pointer.
    rollcursors::forgetZoomFlash (context);
    rollcursors::of (context).panCursorShown = false;
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
}

bool pressMiddleButtonView (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isMiddleButtonDown())
        return false;
    const auto grid = context.surface.geometry().noteGridArea();
    if (press.x < grid.getX() || press.y < grid.getY())
        return false;
    // The constructor anchors the drag at this press, so the first event measures its travel from
    // here.
    context.gestures.begin (context, std::make_unique<ViewDragGesture> (context, press));
    return true;
}
} // namespace glimmerkey::pianoroll
