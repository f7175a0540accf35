#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

namespace brushpresses
{
/** The BRUSH panel's share of a press (Brush tool, not a right press): true when the press lay in
    the panel, which takes every press inside it. */
bool pressPanel (const RollContext& context, const RollPress& press);
/** The Cut tool's press (left or middle) starts the razor line; the Brush tool's left press
    toggles or box-selects with Highlight Select held, else starts a stroke. A Brush press on a
    Bezier handle, a pitch point or (with Alt) a curve segment is left to the curve presses. */
bool pressBrushOrCut (const RollContext& context, const RollPress& press);
/** Whether Highlight Select (Ctrl unless rebound) is held. */
bool highlightSelectHeld (const RollContext& context, const RollPress& press);
} // namespace brushpresses
} // namespace glimmerkey::pianoroll
