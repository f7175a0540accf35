#pragma once

#include "model/CurvePoints.h"
#include "pianoroll/core/RollGestureKind.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class RollGeometry;

/** The follow camera's path: points in beat order, each a beat (`time`) and a height (`value`)
    in rows above the middle of the note grid of the view at the rows' starting scroll (negative
    below): the height the camera lifts the view by, so a point lies among the same notes however
    the view scrolls, in the grid's middle once the camera is there. Optional Bezier handles
    (x in beats, y in rows; `broken` draws their lines dashed). The Camera tool edits it; no edit
    of it is an undo step. */
struct CameraPathState
{
    std::vector<model::AutomationPoint> points;
    int selected = -1;    ///< the point a drag moves (-1 none)
    int handlePoint = -1; ///< the point whose handle is being dragged (-1 none)
};

/** Moving a camera point with the Camera tool. */
inline constexpr RollGestureKind cameraPointDragKind { "cameraPointDrag", false, true };

namespace camerapath
{
/** Points are kept within these bounds, so a press at the view's far edges stays drawable. */
inline constexpr double maxBeat = 1.0e6, maxRows = 1.0e4;

/** The point's place on screen, at the rows it stands among. */
juce::Point<float> pointOnScreen (const RollGeometry& geometry, const model::AutomationPoint& point);
/** The beat and height a screen position stands for (beat at least 0, not snapped). */
model::AutomationPoint pointAt (const RollGeometry& geometry, float x, float y);
/** Inserts a point at its place in beat order; its index. */
int insertPoint (CameraPathState& path, const model::AutomationPoint& point);
/** The first point closer than `radius` px to (x, y), or -1. */
int pointNear (const RollGeometry& geometry, const CameraPathState& path, float x, float y, float radius);
/** The nearest point within `radius` px, or -1. */
int nearestPoint (const RollGeometry& geometry, const CameraPathState& path, float x, float y, float radius);

/** The Camera tool's left press: selects the point within 12 px, else adds one (snapped unless
    Alt) and selects it; a drag then moves it. */
bool press (const RollContext& context, const RollPress& press);
/** The Camera tool's right press: removes the nearest point within 14 px. False when none is
    there (the press goes on to the note menu). */
bool removeAt (const RollContext& context, const RollPress& press);
/** The same right press with any tool. */
bool removeNearest (const RollContext& context, const RollPress& press);
} // namespace camerapath
} // namespace glimmerkey::pianoroll
