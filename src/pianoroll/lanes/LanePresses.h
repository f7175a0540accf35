#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct ExpressionBarAreas;
struct RollWheel;

/** What a plain right press on a lane point does, so that the point's hint names it. */
enum class PointRightPress
{
    nothing, ///< the only point of a CC lane stays
    remove,  ///< the point goes (one undo step)
    menu     ///< the point menu opens
};
/** On point `index` of a note's pressure, slide or pan curve (kind 0..2): a point after the first
    of a curve with three or more points goes, unless it is one of several selected points of a
    selected note (then, as for the first point or a two-point curve, the point menu opens). */
PointRightPress notePointRightPress (const RollContext& context, int noteId, int kind, int index);
/** On point `index` of a CC lane: one of several selected points opens the menu; any other goes
    while the lane keeps at least one. */
PointRightPress ccPointRightPress (const RollContext& context, int laneId, int index);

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
