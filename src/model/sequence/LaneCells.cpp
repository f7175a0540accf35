/*
 * Turns plain lanes into immutable shared cells and back, and estimates what one list of cells
 * costs beside another. laneCellsOf copies a lane only when the previous list has no bit-identical
 * cell for it, so an untouched lane keeps its pointer. laneBytesBeyond relies on that: it tells
 * shared lanes by pointer and never looks at their content.
 */
#include "model/sequence/LaneCells.h"

#include "model/sequence/SameBits.h"

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
std::size_t bytesOf (const CCAutomationLane& lane) noexcept
{
    // Counts capacity, not size, since that is the room the vectors really hold.
    std::size_t bytes = sizeof (CCAutomationLane) + (std::size_t) lane.name.getNumBytesAsUTF8()
                        + lane.points.capacity() * sizeof (AutomationPoint) + lane.lfos.capacity() * sizeof (CCLaneLfo);
    for (const auto& lfo : lane.lfos)
        bytes += (lfo.shapePoints.capacity() + lfo.depthPoints.capacity() + lfo.speedPoints.capacity()) * sizeof (PitchPoint)
                 + lfo.generatedPoints.capacity() * sizeof (AutomationPoint);
    return bytes;
}
} // namespace

SharedLaneCells laneCellsOf (const std::vector<CCAutomationLane>& lanes, const SharedLaneCells& previous)
{
    auto cells = std::make_shared<LaneCells>();
    cells->reserve (lanes.size());
    for (std::size_t i = 0; i < lanes.size(); ++i)
    {
        const auto& lane = lanes[i];
        LaneCell shared;
        // Putting C in front of A, B: C matches nothing and is copied, A is found at its old place
        // 0, and B, now past the old list's end, is found by the search.
        if (previous != nullptr)
        {
            // Lanes keep their places as a rule: the one at the same place first, then any.
            if (i < previous->size() && sameBits (*(*previous)[i], lane))
                shared = (*previous)[i];
            else
                for (const auto& cell : *previous)
                    if (cell->laneId == lane.laneId && sameBits (*cell, lane))
                    {
                        shared = cell;
                        break;
                    }
        }
        cells->push_back (shared != nullptr ? shared : std::make_shared<const CCAutomationLane> (lane));
    }
    // The same lanes as before keep the same list: whoever compares lists by pointer sees no change.
    if (previous != nullptr && *previous == *cells)
        return previous;
    // Without a previous list, even zero lanes come out as an empty list, not null.
    return cells;
}

std::vector<CCAutomationLane> lanesOf (const SharedLaneCells& cells)
{
    std::vector<CCAutomationLane> lanes;
    if (cells == nullptr)
        return lanes;
    lanes.reserve (cells->size());
    for (const auto& cell : *cells)
        lanes.push_back (*cell);
    return lanes;
}

std::size_t laneBytesBeyond (const SharedLaneCells& cells, const SharedLaneCells& other) noexcept
{
    if (cells == nullptr || cells == other)
        return 0;
    // A different list costs its own pointers even if it shares every lane: [A, B2] beside [A, B]
    // counts the list and B2.
    std::size_t bytes = sizeof (LaneCells) + cells->capacity() * sizeof (LaneCell);
    for (const auto& cell : *cells)
        if (other == nullptr || std::find (other->begin(), other->end(), cell) == other->end())
            bytes += bytesOf (*cell);
    return bytes;
}

} // namespace glimmerkey::model
