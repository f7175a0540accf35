/*
 * Edits the points, names and LFO ranges of CC automation lanes under sequenceMutex, then has the
 * changed lanes republished. A lane id that matches nothing leaves the content alone. LFOs refer
 * to lane points by index, so inserting or erasing a point renumbers those anchors within the same
 * locked step. Moving points in time takes two stages: a range query or a duplication hands out
 * refs holding index and time, and later move calls find their points again through those refs.
 */
#include "model/NoteSequence.h"

#include "model/FiniteClamp.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{
namespace
{
// Points are found again by time after arithmetic on doubles, where an exact compare could miss.
// The value has to stay well below the 1e-7 step that sets duplicates apart, or a copy could be
// taken for its source.
constexpr double timeMatchTolerance = 1e-9;

/** Removes the LFOs anchored at a removed point and renumbers the anchors past it. */
void dropAnchorsAt (std::vector<CCLaneLfo>& lfos, int index)
{
    // Runs from the back so that an erase does not shift LFOs still to be visited. With index 2,
    // an LFO on 2 to 4 is erased, one on 1 to 4 becomes 1 to 3, and one on 0 to 1 stays.
    for (int i = (int) lfos.size() - 1; i >= 0; --i)
    {
        auto& lfo = lfos[(size_t) i];
        if (lfo.startAnchor == index || lfo.endAnchor == index)
        {
            lfos.erase (lfos.begin() + i);
            continue;
        }
        if (lfo.startAnchor > index)
            --lfo.startAnchor;
        if (lfo.endAnchor > index)
            --lfo.endAnchor;
    }
}
} // namespace

// Both ends count as inside, so a point exactly at from or to is reported. Each ref keeps the
// point's present time, which moveCCLanePointsInTime uses as the base for its offsets.
std::vector<CCLanePointRef> NoteSequence::findCCLanePointsInRange (int laneId, double from, double to) const
{
    std::vector<CCLanePointRef> refs;
    std::lock_guard<std::mutex> lock (sequenceMutex);
    for (const auto& lane : ccLanes)
    {
        if (lane.laneId != laneId)
            continue;
        for (size_t i = 0; i < lane.points.size(); ++i)
        {
            const double t = lane.points[i].time;
            if (from <= t && t <= to)
                refs.push_back ({ (int) i, t });
        }
        break;
    }
    return refs;
}

void NoteSequence::moveCCLanePointsInTime (int laneId, const std::vector<CCLanePointRef>& refs, double applied, double newOffset)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane == nullptr)
        return;

    auto& points = lane->points;
    for (const auto& ref : refs)
    {
        const double current = ref.time + applied;
        const auto found = std::find_if (points.begin(), points.end(),
                                         [current] (const AutomationPoint& p) { return std::abs (p.time - current) <= timeMatchTolerance; });
        if (found == points.end())
            continue;
        const double moved = ref.time + newOffset;
        found->time = moved > 0.0 ? moved : 0.0;
    }

    std::sort (points.begin(), points.end(), [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; });

    // LFO ranges have no starting time in the refs, so they move by the difference between the two
    // offsets, 0.25 in the example above.
    const double delta = newOffset - applied;
    if (std::abs (delta) > 1e-12)
    {
        const auto shift = [delta] (double t) { const double s = t + delta; return s > 0.0 ? s : 0.0; };
        for (auto& lfo : lane->lfos)
        {
            const auto refers = [&refs] (int anchor)
            { return std::any_of (refs.begin(), refs.end(), [anchor] (const CCLanePointRef& r) { return r.index == anchor; }); };

            const bool startSelected = refers (lfo.startAnchor);
            const bool endSelected = refers (lfo.endAnchor);
            if (! startSelected && ! endSelected)
                continue;

            // Each end follows its own anchor, so an LFO with one selected end changes length,
            // while its generated points shift as a whole.
            if (startSelected)
                lfo.startTime = shift (lfo.startTime);
            if (endSelected)
                lfo.endTime = shift (lfo.endTime);
            for (auto& p : lfo.generatedPoints)
                p.time = shift (p.time);
        }
    }

    republishCCLanesLocked();
}

void NoteSequence::removeCCLane (int laneId)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // Comparing sizes tells whether a lane was erased, so an unknown id publishes nothing.
    const auto before = ccLanes.size();
    ccLanes.erase (std::remove_if (ccLanes.begin(), ccLanes.end(), [laneId] (const CCAutomationLane& l) { return l.laneId == laneId; }),
                   ccLanes.end());
    if (ccLanes.size() != before)
        republishCCLanesLocked();
}

void NoteSequence::renameCCLane (int laneId, const juce::String& name)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (auto* lane = findLaneLocked (laneId))
    {
        lane->name = name;
        republishCCLanesLocked();
    }
}

// Copies go to the end of the list, which keeps the indices of the existing points, and the LFO
// anchors on them, valid. Sources at 1.0 and 2.0 give copies at 1.0000001 and 2.0000002: far
// enough from their sources for moveCCLanePointsInTime to match the copies alone.
std::vector<CCLanePointRef> NoteSequence::duplicateCCLanePointsInRange (int laneId, double from, double to)
{
    std::vector<CCLanePointRef> refs;
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane == nullptr)
        return refs;

    auto& points = lane->points;
    // Taken before the loop because push_back grows the list; the loop would otherwise reach its
    // own copies.
    const size_t original = points.size();
    int copies = 0;
    for (size_t i = 0; i < original; ++i)
    {
        if (! (from <= points[i].time && points[i].time <= to))
            continue;
        auto copy = points[i];
        copy.time = points[i].time + (++copies) * 1e-7;
        points.push_back (copy);
        refs.push_back ({ (int) points.size() - 1, copy.time });
    }

    if (copies > 0)
        republishCCLanesLocked();
    return refs;
}

void NoteSequence::addCCLanePoint (int laneId, double time, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane == nullptr)
        return;

    AutomationPoint point;
    point.time = time;
    point.value = clampFinite (value, 0.0, 1.0, 0.0);

    auto& points = lane->points;
    // A new point goes in front of one with the same time, and at the end when all are earlier.
    const auto at = std::find_if (points.begin(), points.end(), [time] (const AutomationPoint& p) { return ! (p.time < time); });
    const int index = (int) (at - points.begin());
    points.insert (at, point);

    // Anchors at or past the insertion index now sit one further on: inserting at 1 turns an LFO
    // on 1 to 2 into 2 to 3. A negative anchor stays as it is.
    for (auto& lfo : lane->lfos)
    {
        if (lfo.startAnchor >= index)
            ++lfo.startAnchor;
        if (lfo.endAnchor >= index)
            ++lfo.endAnchor;
    }
    republishCCLanesLocked();
}

void NoteSequence::removeCCLanePoint (int laneId, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane == nullptr || index < 0 || index >= (int) lane->points.size())
        return;

    lane->points.erase (lane->points.begin() + index);
    dropAnchorsAt (lane->lfos, index);
    republishCCLanesLocked();
}

// The point keeps its index whatever time it is given, so LFO anchors need no renumbering.
void NoteSequence::setCCLanePoint (int laneId, int index, double time, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane == nullptr || index < 0 || index >= (int) lane->points.size())
        return;

    auto& point = lane->points[(size_t) index];
    point.time = time;
    point.value = clampFinite (value, 0.0, 1.0, 0.0);
    republishCCLanesLocked();
}
} // namespace glimmerkey::model
