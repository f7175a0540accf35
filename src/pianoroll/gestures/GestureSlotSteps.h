#pragma once

#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollReleaseRouter.h"

namespace glimmerkey::pianoroll
{
/** The drag and release steps that are no one gesture's own: the release's entry (the cut
    tool's tip hidden), the end of a press-and-hold, the gesture in progress, and an open overlay
    ending the release without reading the grid. */
namespace slotSteps
{
ReleaseOutcome releaseEntry (const RollContext& context, const RollPress& release);
ReleaseOutcome releaseLongPress (const RollContext& context, const RollPress& release);
ReleaseOutcome releaseActiveGesture (const RollContext& context, const RollPress& release);
ReleaseOutcome releaseUnderOverlay (const RollContext& context, const RollPress& release);
DragOutcome dragActiveGesture (const RollContext& context, const RollPress& drag);

/** The double-click's guards: a pending press-and-hold is disarmed (the click goes on); nothing
    happens while the hold-to-erase key is held, while an overlay is open, or left of the grid or
    above it. Each returns true when the double-click ends there. */
bool doubleClickDisarmsHold (const RollContext& context, const RollPress& press);
bool doubleClickWhileErasing (const RollContext& context, const RollPress& press);
bool doubleClickUnderOverlay (const RollContext& context, const RollPress& press);
bool doubleClickOutsideGrid (const RollContext& context, const RollPress& press);
} // namespace slotSteps
} // namespace glimmerkey::pianoroll
