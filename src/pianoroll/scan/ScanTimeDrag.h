#pragma once

#include "pianoroll/gestures/RollGestureKind.h"

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

inline constexpr RollGestureKind scanTimeDragKind { "scanTimeDrag", false, true };

/** Moving the active scan layer along the timeline by its time grip: the layer is drawn shifted
    while the pointer drags (snapped to the grid when ALIGN's snap anchor is on, Alt free), and its
    offset changes, with a fresh analysis, only at the release. */
namespace scanTimeDrag
{
/** A left press on the active layer's time grip (away from the scan panel) while the layer has a
    picture: starts the drag and says how it snaps. */
bool press (const RollContext& context, const RollPress& press);
} // namespace scanTimeDrag
} // namespace glimmerkey::pianoroll
