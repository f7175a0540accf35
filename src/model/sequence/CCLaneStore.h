#pragma once

#include "model/CCAutomationLane.h"
#include "model/CCLaneTypes.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace glimmerkey::model
{

/** The CC automation lanes of a sequence, their id counter and every edit of them. Edits change
    the lanes only; publishing them is the caller's. Not thread-safe: the sequence's mutex guards
    it. */
class CCLaneStore
{
public:
    using LaneList = std::vector<CCAutomationLane>;

    const LaneList& lanes() const noexcept { return ccLanes; }
    CCAutomationLane* find (int laneId) noexcept;
    const CCAutomationLane* find (int laneId) const noexcept;

    /** Palette colour for a lane position (modulo 8). */
    static uint32_t laneColour (int position) noexcept;
    /** Display name of a MIDI controller number ("CC<n>" for unnamed numbers). */
    static juce::String midiControllerName (int number);

    /** New lane (channel 1, default value 0.5, palette colour; a negative position means the
        current number of lanes); returns its id. */
    int add (int controller, const juce::String& name, int palettePosition);
    /** Replaces every lane; the id counter moves past them. */
    void setAll (LaneList lanes);
    /** The lanes become `lanes`, and the ones there are handed back: a caller that may have to go
        back keeps them, and going back asks for no memory. */
    LaneList exchangeAll (LaneList lanes) noexcept;
    /** Removes a lane; false when there is none with the id. */
    bool remove (int laneId);
    bool rename (int laneId, const juce::String& name);

    /** Replaces a lane's points, re-anchoring its LFOs to the new points (unmatched LFOs go). */
    bool setPoints (int laneId, const std::vector<AutomationPoint>& points);
    /** Appends points, sorts the lane by time and keeps its LFO anchors on their points. */
    bool appendPoints (int laneId, const std::vector<AutomationPoint>& points);
    std::vector<CCLanePointRef> findPointsInRange (int laneId, double from, double to) const;
    bool movePointsInTime (int laneId, const std::vector<CCLanePointRef>& refs, double appliedOffset, double newOffset);
    /** Copies the points in the range just after themselves; returns the copies. */
    std::vector<CCLanePointRef> duplicatePointsInRange (int laneId, double from, double to);
    bool addPoint (int laneId, double time, double value);
    bool removePoint (int laneId, int index);
    bool setPoint (int laneId, int index, double time, double value);

    /** Maps every point and LFO time through `map` (handle x offsets scale by `factor`); false
        when there are no lanes. */
    bool mapTimes (const std::function<double (double)>& map, double factor);

private:
    LaneList ccLanes;
    int nextLaneId = 1;
};

} // namespace glimmerkey::model
