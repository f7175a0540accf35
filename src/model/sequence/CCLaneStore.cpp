/*
 * Holds a sequence's CC lanes in one vector and edits them in place; an edit of one lane looks it
 * up by id and reports false, or an empty list, when the id is unknown. LFOs name their two end
 * points by index into the lane's points, so code that inserts, removes or replaces points has to
 * bring those indexes along. To shift points in time, findPointsInRange or duplicatePointsInRange
 * supplies references, which movePointsInTime takes with the offset already applied and the new
 * one.
 */
#include "model/sequence/CCLaneStore.h"

#include "model/FiniteClamp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace glimmerkey::model
{
namespace
{
// Far below the 1e-7 steps duplicatePointsInRange puts between a point and its copies, so
// movePointsInTime can tell them apart.
constexpr double timeMatchTolerance = 1e-9;

/** Removes the LFOs anchored at a removed point and renumbers the anchors past it. */
void dropAnchorsAt (std::vector<CCLaneLfo>& lfos, int index)
{
    // Runs from the back, so an erase only shifts LFOs already handled. With point 2 removed, an
    // LFO on 1 and 3 ends up on 1 and 2, while one on 2 and 5 goes.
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

// The pointer leads into the vector, so adding, removing or replacing lanes can leave it dangling.
// Should an id occur twice, the first lane wins.
CCAutomationLane* CCLaneStore::find (int laneId) noexcept
{
    for (auto& lane : ccLanes)
        if (lane.laneId == laneId)
            return &lane;
    return nullptr;
}

const CCAutomationLane* CCLaneStore::find (int laneId) const noexcept
{
    for (const auto& lane : ccLanes)
        if (lane.laneId == laneId)
            return &lane;
    return nullptr;
}

uint32_t CCLaneStore::laneColour (int position) noexcept
{
    static constexpr uint32_t palette[] = { 0xff22c55e, 0xfff59e0b, 0xff8b5cf6, 0xffec4899,
                                            0xff06b6d4, 0xffef4444, 0xff3b82f6, 0xffa3e635 };
    // The remainder of a negative number can be negative, so 8 is added before the second modulo:
    // -3 gives 5, and 11 gives 3. Each 8 is the palette's length.
    return palette[((position % 8) + 8) % 8];
}

juce::String CCLaneStore::midiControllerName (int number)
{
    // There is no range check: 3 gives "CC3" and 200 gives "CC200". The named numbers from 32 to
    // 51 are the LSB partners of those 32 lower, as 39 is of 7.
    switch (number)
    {
        case 0: return "Bank Select";
        case 1: return "Modulation Wheel";
        case 2: return "Breath Controller";
        case 4: return "Foot Pedal";
        case 5: return "Portamento Time";
        case 6: return "Data Entry";
        case 7: return "Volume";
        case 8: return "Balance";
        case 10: return "Pan Position";
        case 11: return "Expression";
        case 12: return "Effect Control 1";
        case 13: return "Effect Control 2";
        case 16: return "Gen Purpose 1";
        case 17: return "Gen Purpose 2";
        case 18: return "Gen Purpose 3";
        case 19: return "Gen Purpose 4";
        case 32: return "Bank Select LSB";
        case 33: return "Mod Wheel LSB";
        case 34: return "Breath LSB";
        case 36: return "Foot Pedal LSB";
        case 37: return "Portamento LSB";
        case 38: return "Data Entry LSB";
        case 39: return "Volume LSB";
        case 40: return "Balance LSB";
        case 42: return "Pan LSB";
        case 43: return "Expression LSB";
        case 44: return "Effect 1 LSB";
        case 45: return "Effect 2 LSB";
        case 48: return "GP 1 LSB";
        case 49: return "GP 2 LSB";
        case 50: return "GP 3 LSB";
        case 51: return "GP 4 LSB";
        case 64: return "Sustain Pedal";
        case 65: return "Portamento On/Off";
        case 66: return "Sostenuto";
        case 67: return "Soft Pedal";
        case 68: return "Legato Footswitch";
        case 69: return "Hold 2";
        case 70: return "Sound Variation";
        case 71: return "Resonance";
        case 72: return "Release Time";
        case 73: return "Attack Time";
        case 74: return "Brightness";
        case 75: return "Decay Time";
        case 76: return "Vibrato Rate";
        case 77: return "Vibrato Depth";
        case 78: return "Vibrato Delay";
        case 79: return "Sound Ctrl 10";
        case 80: return "GP 5";
        case 81: return "GP 6";
        case 82: return "GP 7";
        case 83: return "GP 8";
        case 84: return "Portamento Ctrl";
        case 91: return "Reverb Depth";
        case 92: return "Tremolo Depth";
        case 93: return "Chorus Depth";
        case 94: return "Detune Depth";
        case 95: return "Phaser Depth";
        case 96: return "Data Increment";
        case 97: return "Data Decrement";
        case 98: return "NRPN LSB";
        case 99: return "NRPN MSB";
        case 100: return "RPN LSB";
        case 101: return "RPN MSB";
        case 120: return "All Sound Off";
        case 121: return "Reset All Ctrl";
        default: return "CC" + juce::String (number);
    }
}

//==============================================================================
int CCLaneStore::add (int controller, const juce::String& name, int palettePosition)
{
    CCAutomationLane lane;
    lane.laneId = nextLaneId++;
    lane.controller = controller;
    lane.name = name;
    lane.channel = 1;
    lane.defaultValue = 0.5;
    // Read before the lane is pushed, the size is the new lane's own position, so the first and
    // the ninth lane share a colour.
    lane.colour = laneColour (palettePosition < 0 ? (int) ccLanes.size() : palettePosition);
    ccLanes.push_back (std::move (lane));
    return ccLanes.back().laneId;
}

void CCLaneStore::setAll (LaneList lanes)
{
    ccLanes = std::move (lanes);
    // The counter never goes back: at 4, ids 2 and 9 make it 10, while ids 1 and 2 leave it at 4.
    // The largest int is passed over, as adding 1 would overflow.
    for (const auto& lane : ccLanes)
        if (lane.laneId < std::numeric_limits<int>::max())
            nextLaneId = std::max (nextLaneId, lane.laneId + 1);
}

CCLaneStore::LaneList CCLaneStore::exchangeAll (LaneList lanes) noexcept
{
    // After the swap the parameter holds the former lanes and the loop below walks the new ones.
    // Exchanging back does not turn the id counter back.
    std::swap (ccLanes, lanes);
    for (const auto& lane : ccLanes)
        if (lane.laneId < std::numeric_limits<int>::max())
            nextLaneId = std::max (nextLaneId, lane.laneId + 1);
    return lanes;
}

bool CCLaneStore::remove (int laneId)
{
    const auto before = ccLanes.size();
    // Every lane with the id goes, not just the first one that find would return.
    ccLanes.erase (std::remove_if (ccLanes.begin(), ccLanes.end(), [laneId] (const CCAutomationLane& l) { return l.laneId == laneId; }),
                   ccLanes.end());
    return ccLanes.size() != before;
}

bool CCLaneStore::rename (int laneId, const juce::String& name)
{
    auto* lane = find (laneId);
    if (lane == nullptr)
        return false;
    lane->name = name;
    return true;
}

//==============================================================================
bool CCLaneStore::setPoints (int laneId, const std::vector<AutomationPoint>& newPoints)
{
    auto* lane = find (laneId);
    if (lane == nullptr)
        return false;

    // A reference, not a copy: reanchor reads the old times through it, so the new points may be
    // stored only after all LFOs are done.
    const auto& old = lane->points;
    // Takes the first new point within 1e-6 of the anchored point's old time. With old times 0, 1,
    // 2 and new times 0, 2, an LFO anchored at 0 and 2 moves to 0 and 1, and one at 0 and 1 is
    // dropped.
    auto reanchor = [&] (int anchor)
    {
        if (anchor < 0 || anchor >= (int) old.size())
            return -1;
        const double t = old[(size_t) anchor].time;
        for (size_t i = 0; i < newPoints.size(); ++i)
            if (std::abs (newPoints[i].time - t) <= 1e-6)
                return (int) i;
        return -1;
    };

    for (int i = (int) lane->lfos.size() - 1; i >= 0; --i)
    {
        auto& lfo = lane->lfos[(size_t) i];
        const int start = reanchor (lfo.startAnchor);
        const int end = reanchor (lfo.endAnchor);
        if (start < 0 || end < 0)
        {
            lane->lfos.erase (lane->lfos.begin() + i);
            continue;
        }
        lfo.startAnchor = start;
        lfo.endAnchor = end;
    }

    lane->points = newPoints;
    return true;
}

bool CCLaneStore::appendPoints (int laneId, const std::vector<AutomationPoint>& added)
{
    if (added.empty())
        return false;

    auto* lane = find (laneId);
    if (lane == nullptr)
        return false;

    // An anchored point keeps its place among the old points and moves past every appended point
    // that sorts before it (appended points of equal time sort after it: the sort is stable).
    const bool hadPoints = ! lane->points.empty();
    if (hadPoints)
    {
        const auto& old = lane->points;
        // With old times 1 and 3 and added times 2 and 3, anchor 1 has one added point before it
        // and becomes 2 in the merged 1, 2, 3, 3. This counts on the old points being in time
        // order.
        auto shifted = [&] (int anchor)
        {
            if (anchor < 0 || anchor >= (int) old.size())
                return anchor;
            const double t = old[(size_t) anchor].time;
            const auto before = std::count_if (added.begin(), added.end(), [t] (const AutomationPoint& p) { return p.time < t; });
            return std::min (anchor + (int) before, (int) (old.size() + added.size()) - 1);
        };
        for (auto& lfo : lane->lfos)
        {
            lfo.startAnchor = shifted (lfo.startAnchor);
            lfo.endAnchor = shifted (lfo.endAnchor);
        }
    }

    lane->points.insert (lane->points.end(), added.begin(), added.end());
    std::stable_sort (lane->points.begin(), lane->points.end(),
                      [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; });
    return true;
}

std::vector<CCLanePointRef> CCLaneStore::findPointsInRange (int laneId, double from, double to) const
{
    std::vector<CCLanePointRef> refs;
    for (const auto& lane : ccLanes)
    {
        if (lane.laneId != laneId)
            continue;
        for (size_t i = 0; i < lane.points.size(); ++i)
        {
            const double t = lane.points[i].time;
            // Both ends belong to the range. The stored index is good only until the lane's points
            // change.
            if (from <= t && t <= to)
                refs.push_back ({ (int) i, t });
        }
        break;
    }
    return refs;
}

bool CCLaneStore::movePointsInTime (int laneId, const std::vector<CCLanePointRef>& refs, double applied, double newOffset)
{
    auto* lane = find (laneId);
    if (lane == nullptr)
        return false;

    auto& points = lane->points;
    for (const auto& ref : refs)
    {
        // The reference keeps the time from before any offset, so the point is looked for where
        // the last call left it: time 2 with 0.5 applied and a new offset of 0.75 is found at 2.5
        // and put at 2.75.
        const double current = ref.time + applied;
        const auto found = std::find_if (points.begin(), points.end(),
                                         [current] (const AutomationPoint& p) { return std::abs (p.time - current) <= timeMatchTolerance; });
        if (found == points.end())
            continue;
        const double moved = ref.time + newOffset;
        found->time = moved > 0.0 ? moved : 0.0;
    }

    std::sort (points.begin(), points.end(), [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; });

    // LFO times have no reference holding their first value, so they move by the difference from
    // the last call, 0.25 in the example above.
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

            if (startSelected)
                lfo.startTime = shift (lfo.startTime);
            if (endSelected)
                lfo.endTime = shift (lfo.endTime);
            for (auto& p : lfo.generatedPoints)
                p.time = shift (p.time);
        }
    }

    return true;
}

std::vector<CCLanePointRef> CCLaneStore::duplicatePointsInRange (int laneId, double from, double to)
{
    std::vector<CCLanePointRef> refs;
    auto* lane = find (laneId);
    if (lane == nullptr)
        return refs;

    auto& points = lane->points;
    // Fixed before the loop, so the copies it appends are not copied in turn.
    const size_t original = points.size();
    int copies = 0;
    for (size_t i = 0; i < original; ++i)
    {
        if (! (from <= points[i].time && points[i].time <= to))
            continue;
        auto copy = points[i];
        // The step grows with each copy, so copies of points at one time still differ: points at 1
        // and 2 give 1.0000001 and 2.0000002. Appending at the end leaves the indexes of the
        // existing points alone.
        copy.time = points[i].time + (++copies) * 1e-7;
        points.push_back (copy);
        refs.push_back ({ (int) points.size() - 1, copy.time });
    }

    return refs;
}

bool CCLaneStore::addPoint (int laneId, double time, double value)
{
    auto* lane = find (laneId);
    if (lane == nullptr)
        return false;

    AutomationPoint point;
    point.time = time;
    point.value = clampFinite (value, 0.0, 1.0, 0.0);

    auto& points = lane->points;
    // A new point goes before one of equal time, the reverse of appendPoints. Its index is worked
    // out before the insert, which invalidates the iterator.
    const auto at = std::find_if (points.begin(), points.end(), [time] (const AutomationPoint& p) { return ! (p.time < time); });
    const int index = (int) (at - points.begin());
    points.insert (at, point);

    for (auto& lfo : lane->lfos)
    {
        // Adding time 1 to points at 0, 1, 2 gives index 1: anchor 1 becomes 2, while anchor 0 or
        // a negative one stays.
        if (lfo.startAnchor >= index)
            ++lfo.startAnchor;
        if (lfo.endAnchor >= index)
            ++lfo.endAnchor;
    }
    return true;
}

bool CCLaneStore::removePoint (int laneId, int index)
{
    auto* lane = find (laneId);
    if (lane == nullptr || index < 0 || index >= (int) lane->points.size())
        return false;

    lane->points.erase (lane->points.begin() + index);
    dropAnchorsAt (lane->lfos, index);
    return true;
}

bool CCLaneStore::setPoint (int laneId, int index, double time, double value)
{
    auto* lane = find (laneId);
    if (lane == nullptr || index < 0 || index >= (int) lane->points.size())
        return false;

    auto& point = lane->points[(size_t) index];
    // The point keeps its index and handles, so no anchor changes. The list is not sorted here:
    // time order holds only while the new time stays between its neighbours'.
    point.time = time;
    point.value = clampFinite (value, 0.0, 1.0, 0.0);
    return true;
}

bool CCLaneStore::mapTimes (const std::function<double (double)>& map, double factor)
{
    // No sort follows, so points stay in time order only if the map never decreases. An empty
    // std::function throws at the first time to be mapped.
    for (auto& lane : ccLanes)
    {
        for (auto& p : lane.points)
        {
            p.time = map (p.time);
            // A handle's x is an offset from its point, not a time, so it is scaled instead of
            // mapped: with a doubling map and factor 2, a point at 1.5 with handle 0.25 goes to 3
            // and 0.5.
            p.handleInX *= factor;
            p.handleOutX *= factor;
        }
        for (auto& lfo : lane.lfos)
        {
            lfo.startTime = map (lfo.startTime);
            lfo.endTime = map (lfo.endTime);
            for (auto& p : lfo.generatedPoints)
            {
                p.time = map (p.time);
                p.handleInX *= factor;
                p.handleOutX *= factor;
            }
        }
    }

    return ! ccLanes.empty();
}

} // namespace glimmerkey::model
