#include "pianoroll/lanes/ExpressionPanelAreas.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"

namespace glimmerkey::pianoroll
{
void resetExpressionHitAreas (const RollContext& context)
{
    auto& areas = context.registries.folderStates.get<ExpressionPanelAreas>();
    areas.laneTabs.clear();
    areas.laneTabIds.clear();
    areas.addLaneButton = areas.laneArea = areas.header = {};
}

void setLaneStripArea (const RollContext& context, juce::Rectangle<int> strip)
{
    auto& areas = context.registries.folderStates.get<ExpressionPanelAreas>();
    if (strip == areas.laneStrip)
        return;
    areas.laneStrip = strip;
    if (areas.onLaneStripArea)
        areas.onLaneStripArea (strip);
}
} // namespace glimmerkey::pianoroll
