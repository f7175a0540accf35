/*
 * Turns pointer positions into camera points and back, and adds, moves and removes those points. A
 * left press selects or inserts a point in the shared CameraPathState and starts a gesture; the
 * gesture finds its point again through `selected`, so that index is the link between press and
 * drag. Each move takes the point out and inserts it anew, which keeps the beat order that the
 * search in insertPoint relies on. pointOnScreen and pointAt are inverses of each other and have
 * to change together.
 */
#include "pianoroll/camera/CameraPath.h"

#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollPress.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Heights count upwards from this y, while screen y grows downwards, so callers subtract rows from
// it.
float gridMiddle (const RollGeometry& g) noexcept
{
    const auto grid = g.noteGridArea();
    return grid.getY() + grid.getHeight() / 2.0f;
}

/** Rows the view lies below the one the path's heights are measured from: the path stays with
    the notes while the view scrolls, each point where the grid's middle is once the camera has
    lifted the view to it. */
double rowsScrolled (const RollGeometry& g) noexcept
{
    return (double) g.scrollRows() - (double) followcamera::pathOriginRows;
}

/** Moves the selected camera point under the pointer (its beat snapped unless Alt), keeping the
    path in beat order. Camera edits make no undo step, so this is a plain gesture. */
class CameraPointGesture final : public RollGesture
{
public:
    const RollGestureKind& kind() const noexcept override { return cameraPointDragKind; }

    void drag (const RollContext& context, const RollPress& press) override
    {
        auto& path = context.registries.folderStates.get<CameraPathState>();
        // The index is checked on each move because loading a saved view resets it to -1 and
        // replaces the points. A pointer position that is not finite leaves the point where it
        // was.
        if (path.selected < 0 || path.selected >= (int) path.points.size() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
            return;
        const auto g = context.surface.geometry();
        // A copy of the whole point, so its handles and `broken` flag survive the move; only the
        // beat and the height are replaced.
        auto moved = path.points[(size_t) path.selected];
        const auto at = camerapath::pointAt (g, press.x, press.y);
        moved.time = press.mods.isAltDown() ? at.time : std::max (0.0, snapBeat (context, at.time, false));
        moved.value = at.value;
        // Taken out first, so the search for the new place does not meet the old one. The index
        // can change: with beats 1, 2, 3, dragging the first to 2.5 leaves 2, 3, and the point
        // goes in at index 1.
        path.points.erase (path.points.begin() + path.selected);
        path.selected = camerapath::insertPoint (path, moved);
        context.host.repaintRoll();
    }
    void end (const RollContext& context, const RollPress&) override { context.host.repaintRoll(); }
    void cancel (const RollContext& context) override { context.host.repaintRoll(); }
};
} // namespace

namespace camerapath
{
juce::Point<float> pointOnScreen (const RollGeometry& g, const model::AutomationPoint& point)
{
    // With a row height of 20 px, a point of height 2 and a view scrolled by 3 rows, the point is
    // drawn (2 + 3) * 20 = 100 px above the grid's middle.
    return { g.beatToX (point.time), gridMiddle (g) - g.rowHeight() * (float) (point.value + rowsScrolled (g)) };
}

model::AutomationPoint pointAt (const RollGeometry& g, float x, float y)
{
    model::AutomationPoint p;
    const double beat = g.xToBeat (x);
    // The finite test is needed besides the clamp: comparisons with NaN are false, so jlimit would
    // let it through.
    p.time = std::isfinite (beat) ? juce::jlimit (0.0, maxBeat, beat) : 0.0;
    // The reverse of pointOnScreen: 100 px above the middle at 20 px a row with 3 rows scrolled
    // gives 5 - 3 = 2. The lower bound on the row height prevents a division by zero.
    const double rows = (gridMiddle (g) - y) / juce::jmax (1.0e-3f, g.rowHeight()) - rowsScrolled (g);
    p.value = std::isfinite (rows) ? juce::jlimit (-maxRows, maxRows, rows) : 0.0;
    return p;
}

int insertPoint (CameraPathState& path, const model::AutomationPoint& point)
{
    // The first point later than the new one, so a point on an occupied beat goes after those
    // already there: beat 2 put into 1, 2, 2, 3 gets index 3.
    const auto at = std::upper_bound (path.points.begin(), path.points.end(), point.time,
                                      [] (double beat, const model::AutomationPoint& p) { return beat < p.time; });
    const auto index = at - path.points.begin(); // before the insert, which may move the storage
    path.points.insert (at, point);
    return (int) index;
}

int pointNear (const RollGeometry& g, const CameraPathState& path, float x, float y, float radius)
{
    // Stops at the first hit in beat order, so where markers overlap the earlier point is selected
    // even if a later one is closer.
    for (size_t i = 0; i < path.points.size(); ++i)
        if (pointOnScreen (g, path.points[i]).getDistanceFrom ({ x, y }) < radius)
            return (int) i;
    return -1;
}

int nearestPoint (const RollGeometry& g, const CameraPathState& path, float x, float y, float radius)
{
    int best = -1;
    float bestDistance = radius;
    for (size_t i = 0; i < path.points.size(); ++i)
    {
        const float d = pointOnScreen (g, path.points[i]).getDistanceFrom ({ x, y });
        // The limit shrinks to the best distance so far. Of equally near points the last wins,
        // which is also the one painted on top.
        if (d <= bestDistance)
        {
            best = (int) i;
            bestDistance = d;
        }
    }
    return best;
}

bool press (const RollContext& context, const RollPress& press)
{
    // The popup test comes besides the button test because on macOS a Ctrl-click is a left press
    // that counts as a popup click.
    if (context.state.tool.tool != toolCamera || press.mods.isPopupMenu() || ! press.mods.isLeftButtonDown())
        return false;
    auto& path = context.registries.folderStates.get<CameraPathState>();
    const auto g = context.surface.geometry();
    path.selected = pointNear (g, path, press.x, press.y, 12.0f);
    if (path.selected < 0)
    {
        auto point = pointAt (g, press.x, press.y);
        if (! press.mods.isAltDown())
            point.time = std::max (0.0, snapBeat (context, point.time, false));
        path.selected = insertPoint (path, point);
    }
    // Begun for a found point and a new one alike, so a point can be added and dragged into place
    // in one press.
    context.gestures.begin (context, std::make_unique<CameraPointGesture>());
    context.host.repaintRoll();
    return true;
}

bool removeAt (const RollContext& context, const RollPress& press)
{
    return context.state.tool.tool == toolCamera && removeNearest (context, press);
}

bool removeNearest (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isPopupMenu())
        return false;
    auto& path = context.registries.folderStates.get<CameraPathState>();
    const int index = nearestPoint (context.surface.geometry(), path, press.x, press.y, 14.0f);
    if (index < 0)
        return false;
    // Erasing shifts the later points down by one, so both stored indexes are cleared; an old one
    // could name another point or lie past the end.
    path.points.erase (path.points.begin() + index);
    path.selected = -1;
    path.handlePoint = -1;
    context.host.repaintRoll();
    return true;
}
} // namespace camerapath
} // namespace glimmerkey::pianoroll
