#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** What the Point tool and the Pencil show over the grid: the hovered pitch point, the Point
    tool's tail handle, the cursor, and the help line saying what a press would do on a point, a
    handle, a segment, a note or the empty grid. Other tools are left to their own hover. */
bool hoverCurveTools (const RollContext& context, const RollPress& move);
} // namespace glimmerkey::pianoroll
