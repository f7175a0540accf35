/*
 * Turns wheel and pinch input into changes of the roll's zoom and scroll, or of the lane value of
 * a take being recorded. The view step picks one action by modifier: Ctrl or Command zooms beats,
 * Alt zooms rows, Shift pans sideways except with the Stamp tool, and a plain wheel scrolls both
 * axes. A latch in the gesture state, set by a zoom and cleared by the next plain scroll that is
 * not momentum, keeps a zoom's trailing momentum from moving the view.
 */
#include "pianoroll/gestures/RollWheelSteps.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/gestures/PanelWheelSteps.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollWheelRouter.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float nearZero = 0.001f;

bool isNearZero (float v) noexcept { return std::abs (v) < nearZero; }

/** Wheel speed: trackpad deltas are already fine-grained; a mouse wheel's notches follow the
    user's speed setting. */
float speedOf (const RollContext& context, const RollWheel& wheel)
{
    if (wheel.smooth)
        return 1.0f;
    const float s = context.services.preferences->mouseWheelSpeed;
    return std::isfinite (s) ? juce::jlimit (0.25f, 4.0f, s) : 1.0f;
}

/** A trackpad delta grows faster than linearly, so a slow swipe is precise and a fast one travels. */
float scrollDelta (const RollContext& context, const RollWheel& wheel, float d, float s)
{
    if (! wheel.smooth)
        return s * d;
    float speed = context.services.preferences->trackpadScrollSpeed;
    speed = std::isfinite (speed) ? juce::jlimit (1.0f, 5.0f, speed) : 3.0f;
    // At speed 3, a delta of 0.1 gives 3 * 2.5 * 0.1 = 0.75 and 0.2 gives 3 * 4 * 0.2 = 2.4, so
    // twice the delta travels over three times as far.
    return speed * (d > 0.0f ? 1.0f : -1.0f) * (15.0f * std::abs (d) + 1.0f) * std::abs (d);
}

/** Past the end of the timeline the view moves by a quarter of what was asked (a rubber band the
    timeline then grows into); anything else is clamped to the scroll extent. */
void scrollBeatsTo (const RollContext& context, float wanted)
{
    auto& view = context.state.view;
    const float visible = (float) view.contentBeats / view.zoomX;
    const float right = juce::jmax (0.0f, (float) view.contentBeats - visible);
    if (! std::isfinite (wanted))
        return;
    // With 64 beats at zoomX 2, right is 32: asking for 40 from 30 lands on 34. The second test
    // sends a move back left from beyond the end to the clamp instead.
    if (wanted > right && wanted > view.scrollX)
    {
        const float from = juce::jmax (right, view.scrollX);
        view.scrollX = from + (wanted - from) * 0.25f;
    }
    else
    {
        view.scrollX = viewport::clampBeatScroll (
            wanted, right, viewport::beatScrollSlack (view, context.services.preferences->viewBeforeBarOne));
    }
    context.state.layoutStale = true;
}

bool zoomStep (const RollContext& context, const RollWheel& wheel, bool rows, float s)
{
    if (wheel.inertial)
        return true; // a zoom's trailing momentum neither zooms nor scrolls
    // The stronger axis drives the zoom, with dx negated; a tie goes to dx.
    const float delta = std::abs (wheel.dy) > std::abs (wheel.dx) ? wheel.dy : -wheel.dx;
    if (isNearZero (delta))
        return true;
    context.state.gesture.wheelZoomLatch = true;
    const float k = wheel.smooth ? (rows ? 1.0f : 0.9f) : 0.3f * s;
    // The exponential makes equal steps in and out cancel. A notch of 1 at speed 1 gives exp(0.3),
    // about 1.35; at speed 4 it would be 3.32 and is held to 2.
    const float factor = juce::jlimit (0.5f, 2.0f, std::exp (k * delta));
    if (rows)
        viewport::zoomRowsAt (context, wheel.y, factor);
    else
        viewport::zoomBeatsAt (context, wheel.x, factor);
    context.host.repaintRoll();
    return true;
}

bool viewStep (const RollContext& context, const RollWheel& wheel)
{
    auto& view = context.state.view;
    auto& latch = context.state.gesture.wheelZoomLatch;
    const float s = speedOf (context, wheel);
    const bool ctrl = wheel.mods.isCtrlDown() || wheel.mods.isCommandDown();
    const bool alt = wheel.mods.isAltDown();

    // Tested before Alt, so both keys together zoom the beats.
    if (ctrl)
        return zoomStep (context, wheel, false, s);
    if (alt)
        return zoomStep (context, wheel, true, s);

    const float visibleBeats = (float) view.contentBeats / view.zoomX;
    if (wheel.mods.isShiftDown() && context.state.tool.tool != toolStamp)
    {
        scrollBeatsTo (context, view.scrollX - visibleBeats * 0.08f * s * wheel.dy);
        context.host.repaintRoll();
        return true;
    }

    // Momentum may outlast the zoom's modifier key; while the latch holds, it is swallowed here
    // instead of scrolling.
    if (! wheel.inertial)
        latch = false;
    else if (latch)
        return true;

    if (! isNearZero (wheel.dx))
        scrollBeatsTo (context, view.scrollX - visibleBeats * 0.06f * scrollDelta (context, wheel, wheel.dx, s));
    if (! isNearZero (wheel.dy))
    {
        // At zoomY 4 there are 32 rows in view, so a notch of 1 at speed 1 scrolls 3.2 rows, or
        // 3.84 when dx moves too.
        const float rows = 128.0f / view.zoomY;
        const float step = (isNearZero (wheel.dx) ? 0.1f : 0.12f) * rows;
        view.scrollY = context.surface.geometry().clampRowScroll (view.scrollY
                                                                  - step * scrollDelta (context, wheel, wheel.dy, s));
        context.state.layoutStale = true;
    }
    context.host.repaintRoll();
    return true;
}

bool performLaneStep (const RollContext& context, const RollWheel& wheel)
{
    auto& take = context.state.gesture.perform;
    if (context.state.tool.tool != toolPerform || ! take.recording || take.lane == 0 || isNearZero (wheel.dy))
        return false;
    // A notch of 1 moves the value by 0.15, say from 0.5 to 0.65; the Perform release writes this
    // value into the take's last sample.
    take.laneValue = juce::jlimit (0.0, 1.0, take.laneValue + 0.15 * wheel.dy);
    context.host.repaintRoll();
    return true;
}
} // namespace

void registerRollWheelSteps (RollWheelRouter& router)
{
    // While an in-roll modal is open the grid under it stays where it is.
    router.bind ("overlays", [] (const RollContext& context, const RollWheel& wheel) {
        return context.registries.modals.wheel (context, wheel);
    });
    router.bind ("performLane", performLaneStep);
    router.bind ("view", viewStep);
    registerPanelWheelSteps (router);
}

void magnifyRoll (const RollContext& context, float x, float y, float factor)
{
    // Both axes take the same factor, each about its own pointer coordinate, and unlike in
    // zoomStep it is not clamped here.
    viewport::zoomBeatsAt (context, x, factor);
    viewport::zoomRowsAt (context, y, factor);
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
