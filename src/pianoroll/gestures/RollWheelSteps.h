#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollWheelRouter;

/** Every step: the panels' and the Stamp tool's, the overlay guard, the Perform tool's lane value
    and the view. */
void registerRollWheelSteps (RollWheelRouter& router);

/** Pinch: zooms both axes about the pointer by `factor`. */
void magnifyRoll (const RollContext& context, float x, float y, float factor);
} // namespace glimmerkey::pianoroll
