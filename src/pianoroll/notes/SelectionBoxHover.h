#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The pointer over a handle of the selection's box (Select tool, or the Pencil with the whole
    notes selected) shows the hand; over the selected points' box, its centre the dragging hand
    and "Drag to move selected points", its sides and corners the matching resize cursor and
    "Drag to scale selected points". Takes the move on a handle. */
namespace selectionBoxHover
{
bool hover (const RollContext& context, const RollPress& move);
} // namespace selectionBoxHover
} // namespace glimmerkey::pianoroll
