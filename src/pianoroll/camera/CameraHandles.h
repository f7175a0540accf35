#pragma once

#include "pianoroll/core/RollGestureKind.h"

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** Pulling a camera point's Bezier handle with the Point tool. */
inline constexpr RollGestureKind cameraHandleDragKind { "cameraHandleDrag", false, true };

namespace camerahandles
{
/** The Point tool's left press on the camera path: a handle end within 10 px is grabbed (its pair
    then moves independently); a point within 10 px loses its handles, or, without handles, has a
    fresh pair pulled out of it once the drag leaves the press by 8 px. False when the path is
    empty or nothing of it lies under the press. */
bool pressWithPointTool (const RollContext& context, const RollPress& press);
} // namespace camerahandles
} // namespace glimmerkey::pianoroll
