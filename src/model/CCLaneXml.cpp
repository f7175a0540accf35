/*
 * Turns CC automation lanes into XML and back, with one lane writer behind both the single-lane
 * and the list form. Reading a lane clamps its values, sorts its points by time and then moves the
 * LFO anchors to the new indexes of their points. Reading a list also drops lanes with an invalid
 * controller, a check the single-lane reader leaves to its caller, and makes the ids of the kept
 * lanes positive and distinct. Points, LFOs and lanes are capped in number, and those past a cap
 * are ignored.
 */
#include "model/CCLaneXml.h"

#include "model/FiniteClamp.h"
#include "model/XmlTreeBuilder.h"
#include "model/XmlValues.h"

#include <algorithm>
#include <set>

namespace glimmerkey::model
{
namespace
{
using namespace xml;

// Reader and writer share these names, so a change here affects both, and elements saved under the
// former name are no longer found.
const XmlName idA ("id"), ccA ("cc"), chA ("ch"), nameA ("name"), colorA ("color"), defValA ("defVal"), laneAi0A ("ai0"), laneAi1A ("ai1"),
    laneT0A ("t0"), laneT1A ("t1"), laneV0A ("v0"), laneV1A ("v1");
const XmlName lanesTag ("CCLanes"), laneTag ("CCLane"), pointTag ("CCP"), laneLfoTag ("CCLFO"), shapeTag ("CSP"), depthTag ("CDP"),
    speedTag ("CEP"), generatedTag ("CGP");

constexpr int maxLanes = 1024;

template <typename List>
bool hasRoomForAnother (const List& list) { return (int) list.size() < maxListEntries; }

CCLaneLfo readLaneLfo (const juce::XmlElement& e, int pointCount)
{
    CCLaneLfo lfo;
    // Missing anchors are read as points 0 and 1 and then checked like stored ones: in a lane with
    // a single point, the end anchor 1 is out of range and becomes -1. The indexes still count
    // points in document order; the caller remaps them.
    lfo.startAnchor = e.getIntAttribute (laneAi0A, 0);
    lfo.endAnchor = e.getIntAttribute (laneAi1A, 1);
    if (lfo.startAnchor < -1 || lfo.startAnchor >= pointCount)
        lfo.startAnchor = -1;
    if (lfo.endAnchor < -1 || lfo.endAnchor >= pointCount)
        lfo.endAnchor = -1;
    lfo.startTime = juce::jmax (0.0, readReal (e, laneT0A, 0.0));
    lfo.endTime = juce::jmax (0.0, readReal (e, laneT1A, 0.0));
    lfo.startValue = clampFinite (readReal (e, laneV0A, 0.5), 0.0, 1.0, 0.5);
    lfo.endValue = clampFinite (readReal (e, laneV1A, 0.5), 0.0, 1.0, 0.5);
    readLfoMotion (e, lfo, 1.0);

    // The flag passed for each tag has to match the one the writer uses: true for shape points,
    // false for depth and speed points.
    for (auto* c : e.getChildWithTagNameIterator (shapeTag))
        if (hasRoomForAnother (lfo.shapePoints))
            lfo.shapePoints.push_back (readPitchShapedPoint (*c, true));
    for (auto* c : e.getChildWithTagNameIterator (depthTag))
        if (hasRoomForAnother (lfo.depthPoints))
            lfo.depthPoints.push_back (readPitchShapedPoint (*c, false));
    for (auto* c : e.getChildWithTagNameIterator (speedTag))
        if (hasRoomForAnother (lfo.speedPoints))
            lfo.speedPoints.push_back (readPitchShapedPoint (*c, false));
    for (auto* c : e.getChildWithTagNameIterator (generatedTag))
    {
        if (! hasRoomForAnother (lfo.generatedPoints))
            break;
        auto p = readAutomationPoint (*c, 0.0);
        p.time = juce::jmax (0.0, p.time);
        p.value = clampFinite (p.value, 0.0, 1.0, 0.0);
        lfo.generatedPoints.push_back (p);
    }
    // A stable sort keeps points at the same time in their stored order, so a jump keeps its
    // direction: values 0.2 then 0.9, both at beat 2, still step upwards.
    std::stable_sort (lfo.generatedPoints.begin(), lfo.generatedPoints.end(),
                      [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; });
    return lfo;
}
template <typename Points, typename WritePoint>
void writePoints (XmlTreeBuilder& out, const XmlName& tag, const Points& points, WritePoint writePoint)
{
    for (const auto& p : points)
    {
        out.open (tag);
        writePoint (p);
        out.close();
    }
}

void writeLane (XmlTreeBuilder& out, const CCAutomationLane& lane)
{
    out.open (laneTag);
    out.attribute (idA, lane.laneId);
    out.attribute (ccA, lane.controller);
    out.attribute (chA, lane.channel);
    out.attribute (nameA, lane.name);
    // The colour goes through a signed int and is cast back on reading, so 0xff22c55e is stored as
    // -14498466 and comes back unchanged.
    out.attribute (colorA, (int) lane.colour);
    out.attribute (defValA, lane.defaultValue);

    const auto automationPoint = [&out] (const AutomationPoint& p) { writeAutomationPoint (out, p); };
    const auto flaggedPoint = [&out] (const PitchPoint& p) { writePitchShapedPoint (out, p, true); };
    const auto plainPoint = [&out] (const PitchPoint& p) { writePitchShapedPoint (out, p, false); };
    writePoints (out, pointTag, lane.points, automationPoint);

    for (const auto& lfo : lane.lfos)
    {
        out.open (laneLfoTag);
        out.attribute (laneAi0A, lfo.startAnchor);
        out.attribute (laneAi1A, lfo.endAnchor);
        out.attribute (laneT0A, lfo.startTime);
        out.attribute (laneT1A, lfo.endTime);
        out.attribute (laneV0A, lfo.startValue);
        out.attribute (laneV1A, lfo.endValue);
        writeLfoMotion (out, lfo);

        writePoints (out, shapeTag, lfo.shapePoints, flaggedPoint);
        writePoints (out, depthTag, lfo.depthPoints, plainPoint);
        writePoints (out, speedTag, lfo.speedPoints, plainPoint);
        writePoints (out, generatedTag, lfo.generatedPoints, automationPoint);
        out.close();
    }
    out.close();
}
} // namespace

bool isValidLaneController (int controller) noexcept
{
    // Parameter k is stored as -1000 - k, so k runs from 0 to 127. The numbers from -3 to -999
    // belong to no kind of controller and are refused.
    return (controller >= 0 && controller <= 127) || controller == -1 || controller == -2
        || (controller <= -1000 && controller >= -1127);
}

std::unique_ptr<juce::XmlElement> writeCCLaneXml (const CCAutomationLane& lane)
{
    XmlTreeBuilder out;
    writeLane (out, lane);
    return out.take();
}

CCAutomationLane readCCLaneXml (const juce::XmlElement& e)
{
    CCAutomationLane lane;
    lane.laneId = e.getIntAttribute (idA, 1);
    lane.controller = e.getIntAttribute (ccA, 11);
    // 0 is kept because a channel below 1 means all 16 channels; -5 becomes 0 and 20 becomes 16.
    lane.channel = juce::jlimit (0, 16, e.getIntAttribute (chA, 1));
    lane.name = e.getStringAttribute (nameA);
    lane.colour = (uint32_t) e.getIntAttribute (colorA, (int) 0xff22c55e);
    lane.defaultValue = clampFinite (readReal (e, defValA, 0.5), 0.0, 1.0, 0.5);

    for (auto* c : e.getChildWithTagNameIterator (pointTag))
    {
        if (! hasRoomForAnother (lane.points))
            break;
        auto p = readAutomationPoint (*c, 0.0);
        // Times are clamped before the sort, so the order is worked out on the values the lane
        // keeps.
        p.time = juce::jmax (0.0, p.time);
        p.value = clampFinite (p.value, 0.0, 1.0, 0.0);
        lane.points.push_back (p);
    }

    // Points out of order would make the curve fold back; sort them and keep LFOs on their points.
    const auto oldToNew = sortByTimeWithMap (lane.points);
    const int pointCount = (int) lane.points.size();

    for (auto* c : e.getChildWithTagNameIterator (laneLfoTag))
    {
        if (! hasRoomForAnother (lane.lfos))
            break;
        auto lfo = readLaneLfo (*c, pointCount);
        // If the points were stored at beats 3, 1, 2, the point at index 0 moves to index 2, and
        // an anchor of 0 has to follow it.
        lfo.startAnchor = remapAnchor (lfo.startAnchor, oldToNew);
        lfo.endAnchor = remapAnchor (lfo.endAnchor, oldToNew);
        lane.lfos.push_back (std::move (lfo));
    }
    return lane;
}

std::vector<CCAutomationLane> readCCLanesXml (const juce::XmlElement& lanesElement)
{
    std::vector<CCAutomationLane> lanes;
    for (auto* c : lanesElement.getChildWithTagNameIterator (laneTag))
    {
        if ((int) lanes.size() >= maxLanes)
            break;
        auto lane = readCCLaneXml (*c);
        if (isValidLaneController (lane.controller))
            lanes.push_back (std::move (lane));
    }

    // Lanes are found by id: a lane whose id is not positive or already taken gets a fresh one.
    // Ids past 2^20 are renumbered too, so the lane counter can never overflow.
    constexpr int highestLaneId = 1 << 20;
    std::set<int> seenIds;
    int largest = 0;
    // The largest acceptable id is found before any lane is renumbered, so a fresh id cannot
    // collide with a lane further down. Ids 4, 4, 0, 9 become 4, 10, 11, 9.
    for (const auto& lane : lanes)
        if (lane.laneId > 0 && lane.laneId <= highestLaneId)
            largest = std::max (largest, lane.laneId);
    // The range tests run before the insertion, so an unacceptable id never enters the set. With
    // at most 1024 lanes, fresh ids stay within 2^20 + 1024.
    for (auto& lane : lanes)
        if (lane.laneId <= 0 || lane.laneId > highestLaneId || ! seenIds.insert (lane.laneId).second)
            seenIds.insert (lane.laneId = ++largest);
    return lanes;
}

std::unique_ptr<juce::XmlElement> writeCCLanesXml (const std::vector<CCAutomationLane>& lanes)
{
    XmlTreeBuilder out;
    out.open (lanesTag);
    for (const auto& lane : lanes)
        writeLane (out, lane);
    out.close();
    return out.take();
}
} // namespace glimmerkey::model
