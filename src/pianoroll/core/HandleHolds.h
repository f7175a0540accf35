#pragma once

namespace glimmerkey::model
{
struct AutomationPoint;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct TickResult;
enum class DragOutcome;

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

/** A drag while a handle hold is pending: within 3 px of the press it is swallowed (the hold
    stays); farther, the hold is dropped and the drag goes on. */
DragOutcome dragWhileHeld (const RollContext& context, const RollPress& drag);

/** An expression or CC-lane point's handles toggled: independent ones become linked (the pressed
    side kept, the other its mirror, then each held so its end stays within 0..1); linked ones
    become independent as they are. True when they are linked now. */
bool toggleLaneHandleLink (model::AutomationPoint& point, bool inHandlePressed);
} // namespace holds
} // namespace glimmerkey::pianoroll
