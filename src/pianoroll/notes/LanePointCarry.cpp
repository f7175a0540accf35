/*
 * Keeps a controller lane's points in step with dragged notes. The constructor settles the lane;
 * without one, following and copying return at once. The first step with a time offset collects
 * the points, and later steps move that same set from the last applied offset to the new one.
 * Copying replaces the set with fresh duplicates and resets the applied offset, so later steps
 * carry the copies.
 */
#include "pianoroll/notes/LanePointCarry.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"

#include <algorithm>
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
        // Only the first collection waits for a real offset. Once points are held, an offset of
        // zero goes through, to bring them back.
        if (std::abs (offset) <= 1e-9)
            return;
        collected = true;
        std::set<int> taken;
        for (const auto& [id, start] : starts)
        {
            const auto note = sequence.findNote (id);
            const double length = note ? note->lengthBeats : 1.0;
            // Notes of a chord cover the same points, so the set of taken indices admits each
            // point once; a note that is not found counts as one beat long.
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
    // With the earliest note at beat 2, an offset of -3 is limited to -2.
    const double x = std::max (offset, -earliest);
    // Both offsets are totals since the press, not increments.
    sequence.moveCCLanePointsInTime (laneId, points, applied, x);
    applied = x;
}

void LanePointCarry::copyUnder (model::NoteSequence& sequence, const std::map<int, double>& starts)
{
    if (laneId < 0)
        return;
    std::vector<std::pair<double, double>> spans;
    for (const auto& [id, start] : starts)
    {
        const auto note = sequence.findNote (id);
        spans.push_back ({ start, start + (note ? note->lengthBeats : 1.0) });
    }
    std::sort (spans.begin(), spans.end());
    std::vector<std::pair<double, double>> merged;
    // Comparing with the last merged span alone works because the spans are sorted. Spans 0..2 and
    // 1..3 become 0..3, so points between 1 and 2 are duplicated once.
    for (const auto& span : spans)
        if (! merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max (merged.back().second, span.second);
        else
            merged.push_back (span);
    points.clear();
    applied = 0.0;
    // Marking the set as collected stops the next step from searching again and adding the source
    // points.
    collected = true;
    for (const auto& [from, to] : merged)
        for (const auto& ref : sequence.duplicateCCLanePointsInRange (laneId, from, to))
            points.push_back (ref);
}
} // namespace glimmerkey::pianoroll
