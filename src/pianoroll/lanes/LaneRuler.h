#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** A press on the 18 px ruler above the lane: a right press starts a time range, any other
    places the cursor, in beats on a CC lane or along the primary note on the curve lanes; the
    drag moves the range's end or the cursor. False when the ruler does not take the press. */
bool pressLaneRuler (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
