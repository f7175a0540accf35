#pragma once

#include "model/NoteSequence.h"

#include <vector>

namespace glimmerkey::test
{
/** The points of lane `id` as the sequence holds them now (empty when it has no such lane). */
inline std::vector<model::AutomationPoint> lanePoints (const model::NoteSequence& seq, int id)
{
    for (const auto& lane : seq.copyCCLanes())
        if (lane.laneId == id)
            return lane.points;
    return {};
}
} // namespace glimmerkey::test
