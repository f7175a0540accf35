/*
 * Empties the bar's laid-out rectangles and passes on changes of the header's free strip, with the
 * RollContext overloads fetching the shared folder state for the plain ones.
 */
#include "pianoroll/lanes/ExpressionPanelAreas.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/LanesState.h"

namespace glimmerkey::pianoroll
{
void resetExpressionHitAreas (LanesState& lanes)
{
    lanes.areas = {};
}

void resetExpressionHitAreas (const RollContext& context)
{
    resetExpressionHitAreas (context.registries.folderStates.get<LanesState>());
}

void setLaneStripArea (ExpressionPanelAreas& areas, juce::Rectangle<int> strip)
{
    if (strip == areas.laneStrip)
        return;
    // Stored before the callback runs, so a listener that reads laneStrip finds the new value.
    areas.laneStrip = strip;
    if (areas.onLaneStripArea)
        areas.onLaneStripArea (strip);
}

void setLaneStripArea (const RollContext& context, juce::Rectangle<int> strip)
{
    setLaneStripArea (context.registries.folderStates.get<ExpressionPanelAreas>(), strip);
}
} // namespace glimmerkey::pianoroll
