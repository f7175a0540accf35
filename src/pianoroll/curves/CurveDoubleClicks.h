#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

/** What a double-click does to pitch curves: with Alt on a curve segment it straightens it; on a
    pitch point it removes the point; on the selected or primary note it adds a point where the
    pointer is (on the curve itself while pitch snapping is on, so the curve does not bend). The
    second click of a pair that follows an insertion at once cannot remove what it just added. */
namespace curveDoubleClicks
{
bool straightenSegment (const RollContext& context, const RollPress& press);
bool noteOrPoint (const RollContext& context, const RollPress& press);

void registerCurveDoubleClicks (RollRegistries& registries);
} // namespace curveDoubleClicks
} // namespace glimmerkey::pianoroll
