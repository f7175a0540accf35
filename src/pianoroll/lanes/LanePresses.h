#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct ExpressionBarAreas;
struct RollWheel;

/** Lays the expression bar out for the input side (the same layout the painter draws). */
const ExpressionBarAreas& layoutBarForInput (const RollContext& context);

/** The EXPRESSION bar under the grid and the panel's resize edge: every press there ends here. */
bool pressStripUnderGrid (const RollContext& context, const RollPress& press);
/** A press in the open panel's lane: velocity stems, note curves or the CC lane. */
bool pressExpressionLanes (const RollContext& context, const RollPress& press);
/** The wheel over the lane tab strip scrolls it sideways when its chips do not fit (the
    dominant axis counts, so a trackpad swipe works too); false elsewhere. */
bool wheelLaneTabs (const RollContext& context, const RollWheel& wheel);
/** Keeps the pointer's hover over the panel (stems, points, help texts); true over the panel. */
bool hoverExpressionPanel (const RollContext& context, const RollPress& move);
} // namespace glimmerkey::pianoroll
