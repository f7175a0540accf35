/*
 * Ties a macro parameter to the CC lane that carries its controller number, so the lane is found
 * by that number and not by its name. When the search finds nothing a lane is added, and either
 * way the expression panel is pointed at the lane's id, so asking again for a parameter whose lane
 * is listed reuses it.
 */
#include "pianoroll/lanes/ParameterLanes.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"

namespace glimmerkey::pianoroll
{
juce::String parameterDisplayName (processor::WindowFacingSettings* p, int index)
{
    if (p == nullptr || index < 0 || index > 127)
        return {};
    // A mapping with an empty name still counts as mapped: index 0 then shows as "Param 1".
    const auto mapping = p->macroMapping (index);
    if (! mapping.mapped)
        return {};
    return mapping.name.isNotEmpty() ? mapping.name : "Param " + juce::String (index + 1);
}

int showParameterLane (const RollContext& context, int k, const juce::String& name)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return -1;
    const int controller = parameterLaneController (k);
    const auto findLane = [&] {
        // The search reads the roll's own list of lanes, so that list is brought up to date first.
        context.model.syncLanes();
        for (const auto& lane : context.model.lanes())
            if (lane.controller == controller)
                return lane.laneId;
        return -1;
    };
    int laneId = findLane();
    if (laneId < 0)
    {
        auto laneName = name;
        if (laneName.isEmpty())
            laneName = parameterDisplayName (processor::settingsFacet (context.services.processor), k);
        if (laneName.isEmpty())
            laneName = "Param " + juce::String (k + 1);
        laneId = sequence->addCCLane (controller, laneName);
        sequence->renameCCLane (laneId, laneName);
        context.model.syncLanes();
    }
    auto& panel = context.state.panels.expression;
    panel.laneKind = 4;
    panel.laneId = laneId;
    if (! panel.open)
    {
        // Only a closed panel starts the timer; one already open just changes lane.
        panel.open = true;
        context.host.startRollTimer (idleTickMs);
    }
    context.host.repaintRoll();
    return laneId;
}
} // namespace glimmerkey::pianoroll
