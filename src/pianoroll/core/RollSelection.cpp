/*
 * Answers questions about the selection without changing it: which points count as selected,
 * whether the points act as a group, and which beats the selected notes cover. Each answer is
 * worked out on the call from the id sets and flags of RollSelection, so there is no derived value
 * to keep up to date. The tool is passed in because the same set of points is treated differently
 * under different tools.
 */
#include "pianoroll/core/RollSelection.h"

#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollTools.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
bool RollSelection::isPointSelected (int noteId, int index) const
{
    if (points.contains (noteId, index))
        return true;
    // Without the index check the cleared state (-1, -1) would match point 0 of note -1, since -1
    // + 1 is 0.
    return noteId == activeSegmentNote && activeSegmentIndex >= 0
           && (index == activeSegmentIndex || index == activeSegmentIndex + 1);
}

bool RollSelection::showsPointSelectionBox (int tool) const
{
    if (tool != toolPencil && tool != toolPoint)
        return false;
    if (points.size() >= 3)
        return true;
    if (points.size() == 2)
        return groupPointSelection || (tool == toolPoint && segments.empty());
    return false;
}

bool RollSelection::pointSelectionActive (int tool) const
{
    return ! points.empty() && (tool == toolPoint || groupPointSelection);
}

// Joins neighbours in one pass, which needs the segments in ascending order: 2, 3 and 5 become (2,
// 4) and (5, 6).
std::vector<std::pair<int, int>> RollSelection::selectedSegmentRuns (int noteId) const
{
    std::vector<std::pair<int, int>> runs;
    const auto [first, last] = segments.ofNote (noteId);
    for (auto it = first; it != last; ++it)
    {
        const int k = it->second;
        if (! runs.empty() && runs.back().second == k)
            runs.back().second = k + 1;
        else
            runs.push_back ({ k, k + 1 });
    }
    return runs;
}

bool RollSelection::movesWithPointGroup (int noteId, int index, int tool) const
{
    if (points.size() <= 1 || ! points.contains (noteId, index))
        return false;
    return groupPointSelection || (tool == toolPoint && segments.empty());
}

bool selectionTimeRange (const RollSelection& selection, const RollNotes& notes, double& start, double& end)
{
    bool found = false;
    double first = 0.0, last = 0.0;
    // An id with no note is passed over. The primary may be in the set too; considering it twice
    // changes neither bound.
    const auto consider = [&] (int id)
    {
        if (const auto* n = notes.findById (id))
        {
            first = found ? std::min (first, n->startBeat) : n->startBeat;
            last = found ? std::max (last, n->startBeat + n->lengthBeats) : n->startBeat + n->lengthBeats;
            found = true;
        }
    };
    if (selection.primaryId >= 0)
        consider (selection.primaryId);
    for (int id : selection.notes)
        consider (id);
    if (found)
    {
        start = first;
        end = last;
    }
    return found;
}
} // namespace glimmerkey::pianoroll
