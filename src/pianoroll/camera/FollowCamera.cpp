#include "pianoroll/camera/FollowCamera.h"

#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollViewport.h"
#include "platform/Clock.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::followcamera
{
namespace
{
bool hasHandle (const model::AutomationPoint& p) noexcept
{
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

/** Where the view's row scroll goes for the followed note, or nothing while the playhead is more
    than a beat away from it (or it is gone). */
bool followedNoteTarget (const Inputs& in, int noteId, double beat, double& target) noexcept
{
    const auto* note = noteId >= 0 ? in.notes.findById (noteId) : nullptr;
    if (note == nullptr || beat < note->startBeat - 1.0 || beat > note->startBeat + note->lengthBeats + 1.0)
        return false;
    const double pitch = note->effectivePitch() + note->pitchAt (beat);
    if (! std::isfinite (pitch))
        return false;
    const double visible = in.geometry.visibleRowCount();
    const double lowest = std::max (0.0, (double) in.geometry.rowCount() - visible);
    target = std::clamp (in.geometry.pitchToRowPosition (pitch) - visible / 2.0, 0.0, lowest);
    return true;
}

float finiteOr (double value, float fallback) noexcept
{
    return std::isfinite (value) ? (float) value : fallback;
}
} // namespace

double pathHeightAt (const std::vector<model::AutomationPoint>& path, double beat) noexcept
{
    if (path.empty())
        return 0.0;
    if (! (beat > path.front().time))
        return path.front().value;
    if (beat >= path.back().time)
        return path.back().value;
    const auto next = std::upper_bound (path.begin(), path.end(), beat,
                                        [] (double b, const model::AutomationPoint& p) { return b < p.time; });
    const auto& a = *(next - 1);
    const auto& b = *next;
    const double span = b.time - a.time;
    const double h = span > 0.0 ? (beat - a.time) / span : 0.0;
    if (! hasHandle (a) && ! hasHandle (b))
        return (1.0 - h) * a.value + h * b.value;
    const double g = 1.0 - h;
    return g * g * g * a.value + 3.0 * g * g * h * (a.value + a.handleOutY) + 3.0 * g * h * h * (b.value + b.handleInY)
           + h * h * h * b.value;
}

Wobble shakeAt (double amount, double seconds) noexcept
{
    constexpr double turn = 6.2832;
    const double t = seconds;
    Wobble w;
    w.rows = 1.5 * amount
             * (0.2 * std::sin (turn * 4.13 * t + 0.9) + 0.5 * std::sin (turn * 0.37 * t + 1.7) + 0.3 * std::sin (turn * 1.41 * t + 2.3));
    w.beats = 0.8 * amount * (0.2 * std::sin (turn * 3.73 * t) + 0.3 * std::sin (turn * 1.17 * t) + 0.5 * std::sin (turn * 0.31 * t));
    return w;
}

void moveView (RollState& state, const Inputs& in)
{
    auto& view = state.view;
    const int mode = state.tool.followMode;
    if (mode == off)
    {
        // With the camera off the user owns the scroll: nothing is left to put back.
        view.followRestored = true;
        return;
    }
    const float visibleBeats = view.zoomX > 0.0f ? (float) view.contentBeats / view.zoomX : (float) view.contentBeats;
    if (! state.transport.playing.load())
    {
        if (view.followRestored)
            return;
        view.scrollX = viewport::clampBeatScroll (view.followSavedScrollX, std::max (0.0f, (float) view.contentBeats - visibleBeats),
                                                  viewport::beatScrollSlack (view, in.viewBeforeBarOne));
        view.scrollY = in.geometry.clampRowScroll (view.followSavedScrollY);
        view.followRestored = true;
        return;
    }

    // The camera's aim: where the modes put the view, before the shake and the pixel grid. It is
    // what a Follow Note glide goes on from, and what comes back after playback.
    const double beat = state.transport.playheadBeat.load();
    const bool firstFrame = view.followRestored;
    double aimX = beat - visibleBeats / 2.0;
    double aimY = firstFrame ? view.scrollY : view.followSavedScrollY;
    if (mode == cam && in.path.size() >= 2)
        aimY = in.geometry.clampRowScroll (finiteOr (pathOriginRows - pathHeightAt (in.path, beat), (float) aimY));
    double target = 0.0;
    if (mode == followNote && followedNoteTarget (in, state.tool.followedNoteId, beat, target))
        aimY += (1.0 - std::clamp ((double) in.smoothing, 0.0, 1.0) * 0.98) * (target - aimY);
    view.followSavedScrollX = finiteOr (aimX, view.scrollX);
    view.followSavedScrollY = finiteOr (aimY, view.scrollY);
    view.followRestored = false;

    // Shown: the aim with the shake's wobble around it, on whole pixels (a view moved by whole
    // pixels draws its notes from their kept pictures) and not clamped, so the playhead stays in
    // the middle even before beat 0.
    double shownX = view.followSavedScrollX, shownY = view.followSavedScrollY;
    if (in.shake > 0.0f)
    {
        const auto wobble = shakeAt (std::min (1.0f, in.shake), in.nowSeconds);
        shownX += wobble.beats;
        shownY += wobble.rows;
    }
    const auto onPixels = [] (double value, float pixelsPerUnit) {
        return pixelsPerUnit > 0.0f ? std::round (value * pixelsPerUnit) / pixelsPerUnit : value;
    };
    view.scrollX = finiteOr (onPixels (shownX, in.geometry.pixelsPerBeat()), view.scrollX);
    if (shownY != (double) view.scrollY) // rows the camera leaves alone keep their place
        view.scrollY = finiteOr (onPixels (shownY, in.geometry.rowHeight()), view.scrollY);
}

void beforePaint (const RollContext& context)
{
    const auto& prefs = *context.services.preferences;
    const auto& path = context.registries.folderStates.get<CameraPathState>();
    const auto geometry = context.surface.geometry();
    moveView (context.state, { geometry, context.model.notes(), path.points, prefs.cameraFollowSmoothing, prefs.cameraFollowAmount,
                               platform::Clock::ticksToSeconds (platform::Clock::ticks()), prefs.viewBeforeBarOne });
}

int nextCycledMode (int mode, std::size_t pathKeys) noexcept
{
    if (mode == off)
        return play;
    if (mode == play && pathKeys >= 2)
        return cam;
    return off;
}
} // namespace glimmerkey::pianoroll::followcamera
