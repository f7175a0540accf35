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

    const double beat = state.transport.playheadBeat.load();
    view.scrollX = finiteOr (beat - visibleBeats / 2.0, view.scrollX);
    if (mode == cam && in.path.size() >= 2)
        view.scrollY = in.geometry.clampRowScroll (finiteOr (pathOriginRows - pathHeightAt (in.path, beat), view.scrollY));
    double target = 0.0;
    if (mode == followNote && followedNoteTarget (in, state.tool.followedNoteId, beat, target))
    {
        const double step = 1.0 - std::clamp ((double) in.smoothing, 0.0, 1.0) * 0.98;
        view.scrollY = finiteOr (view.scrollY + step * (target - view.scrollY), view.scrollY);
    }
    if (in.shake > 0.0f)
    {
        const auto wobble = shakeAt (std::min (1.0f, in.shake), in.nowSeconds);
        view.scrollY = finiteOr (view.scrollY + wobble.rows, view.scrollY);
        view.scrollX = finiteOr (view.scrollX + wobble.beats, view.scrollX);
    }
    // Kept as it is, not clamped: the playhead stays in the middle even before beat 0.
    view.followSavedScrollX = view.scrollX;
    view.followSavedScrollY = view.scrollY;
    view.followRestored = false;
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
