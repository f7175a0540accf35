#include "pianoroll/notes/LanePointCarry.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"

#include <cmath>
#include <set>

namespace glimmerkey::pianoroll
{
LanePointCarry::LanePointCarry (const RollContext& context)
{
    const auto& lanes = context.registries.folderStates.get<LanesState>();
    const auto& panel = context.state.panels.expression;
    if (lanes.ccLockToNotes && panel.laneKind == 4 && panel.laneId >= 0)
        laneId = panel.laneId;
}

void LanePointCarry::follow (model::NoteSequence& sequence, const std::map<int, double>& starts, double offset)
{
    if (laneId < 0 || starts.empty())
        return;
    if (! collected)
    {
        if (std::abs (offset) <= 1e-9)
            return;
        collected = true;
        std::set<int> taken;
        for (const auto& [id, start] : starts)
        {
            const auto note = sequence.findNote (id);
            const double length = note ? note->lengthBeats : 1.0;
            for (const auto& ref : sequence.findCCLanePointsInRange (laneId, start, start + length))
                if (taken.insert (ref.index).second)
                    points.push_back (ref);
        }
    }
    if (points.empty())
        return;
    double earliest = starts.begin()->second;
    for (const auto& [id, start] : starts)
        earliest = std::min (earliest, start);
    const double x = std::max (offset, -earliest);
    sequence.moveCCLanePointsInTime (laneId, points, applied, x);
    applied = x;
}
} // namespace glimmerkey::pianoroll
