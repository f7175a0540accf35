/*
 * Lets a press near a camera point, or near the end of one of its handles, reshape the path there.
 * pressWithPointTool finds what was hit and either clears the point's handles or starts a
 * CameraHandleGesture, whose drags write straight into the shared CameraPathState. Handles are
 * stored as offsets from their point in beats and rows, so the conversions in cameraHandleEnd and
 * drag must stay each other's inverse. Ending and cancelling do the same: they reset handlePoint
 * and keep the handles as dragged.
 */
#include "pianoroll/camera/CameraHandles.h"

#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>
#include <memory>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float cameraGrabRadiusPx = 10.0f;
constexpr float cameraFreshPullPx = 8.0f;

// An offset of exactly 0, 0 stands for no handle, so clearing one means zeroing both parts.
bool cameraHandleSet (double x, double y) noexcept { return x != 0.0 || y != 0.0; }

// Screen y grows downwards, so a positive handle y is subtracted: at 40 pixels per beat and rows
// 16 pixels high, a handle of 0.5, 2 ends 20 pixels right of its point and 32 above it.
juce::Point<float> cameraHandleEnd (const RollGeometry& g, const model::AutomationPoint& p, bool out)
{
    const auto at = camerapath::pointOnScreen (g, p);
    const double x = out ? p.handleOutX : p.handleInX, y = out ? p.handleOutY : p.handleInY;
    return { at.x + g.pixelsPerBeat() * (float) x, at.y - g.rowHeight() * (float) y };
}

/** Drags one handle of a camera point: a broken pair moves the dragged side alone, a joined pair
    mirrors it. A fresh pull waits until the pointer is 8 px from the press, and then takes the
    side the pointer went to. Camera edits make no undo step, so this is a plain gesture. */
class CameraHandleGesture final : public RollGesture
{
public:
    CameraHandleGesture (int point, bool outSide, bool fresh, const RollPress& press)
        : index (point), out (outSide), undecided (fresh), downX (press.x), downY (press.y)
    {
    }

    const RollGestureKind& kind() const noexcept override { return cameraHandleDragKind; }

    void drag (const RollContext& context, const RollPress& press) override
    {
        auto& path = context.registries.folderStates.get<CameraPathState>();
        // The gesture holds an index, not a reference, so it is checked against the current point
        // count on every drag.
        if (index < 0 || index >= (int) path.points.size() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
            return;
        const auto g = context.surface.geometry();
        auto& p = path.points[(size_t) index];
        const auto at = camerapath::pointOnScreen (g, p);
        if (undecided)
        {
            if (std::hypot (press.x - downX, press.y - downY) < cameraFreshPullPx)
                return;
            undecided = false;
            // Chosen once per gesture; if the pointer later crosses the point, the same handle
            // follows it to the other side.
            out = press.x >= at.x;
        }
        double dx = (press.x - at.x) / juce::jmax (1.0e-3f, g.pixelsPerBeat());
        double dy = (at.y - press.y) / juce::jmax (1.0e-3f, g.rowHeight());
        // The comparison is between beats and rows, not pixels: 0.5 beats against 2 rows zeroes
        // dx, and a tie zeroes dy.
        if (press.mods.isShiftDown())
            (std::abs (dx) < std::abs (dy) ? dx : dy) = 0.0;
        (out ? p.handleOutX : p.handleInX) = dx;
        (out ? p.handleOutY : p.handleInY) = dy;
        if (! p.broken)
        {
            (out ? p.handleInX : p.handleOutX) = -dx;
            (out ? p.handleInY : p.handleOutY) = -dy;
        }
        context.host.repaintRoll();
    }

    void end (const RollContext& context, const RollPress&) override { finish (context); }
    void cancel (const RollContext& context) override { finish (context); }

private:
    int index;
    bool out, undecided;
    float downX, downY;

    static void finish (const RollContext& context)
    {
        context.registries.folderStates.get<CameraPathState>().handlePoint = -1;
        context.host.repaintRoll();
    }
};

bool beginCameraHandle (const RollContext& context, CameraPathState& path, int index, bool out, bool fresh, const RollPress& press)
{
    path.handlePoint = index;
    context.gestures.begin (context, std::make_unique<CameraHandleGesture> (index, out, fresh, press));
    context.host.repaintRoll();
    return true;
}
} // namespace

namespace camerahandles
{
bool pressWithPointTool (const RollContext& context, const RollPress& press)
{
    auto& path = context.registries.folderStates.get<CameraPathState>();
    if (path.points.empty() || press.mods.isPopupMenu() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto g = context.surface.geometry();
    const juce::Point<float> at { press.x, press.y };
    // Points are tried in index order and the first hit wins, even if a later one is nearer.
    // Within a point the handles come before the point itself, since a short handle ends inside
    // the point's own grab radius and could not be grabbed otherwise.
    for (int i = 0; i < (int) path.points.size(); ++i)
    {
        auto& p = path.points[(size_t) i];
        for (const bool out : { false, true })
            if (cameraHandleSet (out ? p.handleOutX : p.handleInX, out ? p.handleOutY : p.handleInY)
                && cameraHandleEnd (g, p, out).getDistanceFrom (at) < cameraGrabRadiusPx)
            {
                // Set before the gesture starts, because drag would otherwise mirror the movement
                // onto the opposite handle.
                p.broken = true;
                return beginCameraHandle (context, path, i, out, false, press);
            }
        if (camerapath::pointOnScreen (g, p).getDistanceFrom (at) < cameraGrabRadiusPx)
        {
            // A press on a point with handles only removes them and is used up without starting a
            // gesture. The next press on that point can pull a fresh pair, which is mirrored
            // because broken was reset.
            if (cameraHandleSet (p.handleInX, p.handleInY) || cameraHandleSet (p.handleOutX, p.handleOutY))
            {
                p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
                p.broken = false;
                context.host.repaintRoll();
                return true;
            }
            // The out side passed here is provisional: a fresh gesture picks its side once the
            // pointer has moved far enough, and a shorter movement leaves the point unchanged.
            return beginCameraHandle (context, path, i, true, true, press);
        }
    }
    return false;
}
} // namespace camerahandles
} // namespace glimmerkey::pianoroll
