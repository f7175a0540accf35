#pragma once

#include "pianoroll/core/RollReleaseRouter.h"

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** A plain left press on a pitch-curve segment (or the plain curve under a pitch LFO), away from
    its points, makes it the roll's active segment: it is drawn lit and its points' handles take
    presses while the button is down. The release selects it with its two end points (unless
    Shift is held, or the press is adding a point) and forgets it in every case. */
namespace segmentarming
{
/** Clears the active segment and arms the one under a plain left press; never takes the press. */
void arm (const RollContext& context, const RollPress& press);
/** Before the gesture of the press ends: the grid's note and curve gestures get the segment
    selected first, a box-handle stretch forgets it. Releases without a gesture wait for
    `release`. */
ReleaseOutcome releaseBeforeGesture (const RollContext& context, const RollPress& release);
/** The release step for presses that started no gesture. */
ReleaseOutcome release (const RollContext& context, const RollPress& release);
} // namespace segmentarming
} // namespace glimmerkey::pianoroll
