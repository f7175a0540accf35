#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct TickResult;

/** The delayed gestures of a held press, resolved by the timer. */
namespace holds
{
/** 400 ms on a curve handle (pitch point, expression point or CC-lane point) with the pointer
    still over it: the point's handles toggle between linked and independent. */
TickResult resolveHandleHold (const RollContext& context);
/** More than 249 ms held on a note: the hold is disarmed and a posted message opens the note's
    context menu, even with the button still down (once; not when the roll or the note is gone by
    then). */
TickResult resolveHoldMenu (const RollContext& context);
/** 250 ms held on a note: all its pitch points are selected and their drag is armed. */
TickResult resolveHoldSelect (const RollContext& context);

/** Forgets a pending handle hold (a release or any gesture that takes over). */
void cancelPendingHold (const RollContext& context);
} // namespace holds
} // namespace glimmerkey::pianoroll
