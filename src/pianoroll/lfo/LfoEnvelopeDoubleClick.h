#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

namespace lfoenvelope
{
/** A double-click (without Alt) in the box of the LFO whose envelope is being edited adds a point
    to its depth envelope at the pointer's time (snapped to the grid unless Ctrl), on the envelope
    as it runs there, as one undo step; an empty envelope first becomes flat at full depth. False
    when the double-click is elsewhere. */
bool addDepthPoint (const RollContext& context, const RollPress& press);
} // namespace lfoenvelope
} // namespace glimmerkey::pianoroll
