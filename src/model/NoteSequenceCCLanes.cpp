/*
 * Guards the CC automation lanes with sequenceMutex and decides when an edit reaches the lane
 * publisher. Most edits change the lane store under the lock and republish the lane list only if
 * the store reports a change. changeCCLane marks the publisher dirty instead, and a later
 * publishDirtyCCLanes call sends such edits out. Readers get copies made under the same lock.
 * scaleTimes changes notes and lanes together in one locked step.
 */
#include "model/NoteSequence.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{

// Takes no lock itself, so the caller has to keep lane edits out while the store is read.
void NoteSequence::publishCCLanes (uint64_t laneVersion)
{
    lanePublisher.publish (lanes.lanes(), laneVersion);
}

// Call with sequenceMutex held. The mutex is not recursive, so locking here would deadlock
// addCCLane and the other edits that end in this call.
void NoteSequence::republishCCLanesLocked()
{
    lanePublisher.republish (lanes.lanes());
}

void NoteSequence::releaseRetiredCCLanes()
{
    lanePublisher.releaseRetired();
}

void NoteSequence::publishDirtyCCLanes()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    lanePublisher.publishIfDirty (lanes.lanes());
    // Retired notes and lanes are released on each call, whether or not a lane was dirty.
    releaseRetiredNotes();
    lanePublisher.releaseRetired();
}

bool NoteSequence::areLanesDirty() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return lanePublisher.isDirty();
}

uint32_t NoteSequence::laneColour (int position) noexcept
{
    return CCLaneStore::laneColour (position);
}

juce::String NoteSequence::midiControllerName (int number)
{
    return CCLaneStore::midiControllerName (number);
}

//==============================================================================
int NoteSequence::addCCLane (int controller, const juce::String& name, int palettePosition)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const int id = lanes.add (controller, name, palettePosition);
    republishCCLanesLocked();
    return id;
}

// The callback runs with sequenceMutex held, so it must not call a method of this class that
// locks. With an unknown id it is not run and the result is false.
bool NoteSequence::changeCCLane (int laneId, const std::function<void (CCAutomationLane&)>& change)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = lanes.find (laneId);
    if (lane == nullptr)
        return false;
    change (*lane);
    // Not published here: several changes in a row can share one publishDirtyCCLanes call.
    lanePublisher.markDirty();
    return true;
}

std::optional<CCAutomationLane> NoteSequence::findCCLane (int laneId) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // Handing out a copy keeps the result usable after the lock is gone, while the pointer is only
    // good under it.
    if (const auto* lane = lanes.find (laneId))
        return *lane;
    return std::nullopt;
}

void NoteSequence::setCCLanePoints (int laneId, const std::vector<AutomationPoint>& points)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.setPoints (laneId, points))
        republishCCLanesLocked();
}

void NoteSequence::appendCCLanePoints (int laneId, const std::vector<AutomationPoint>& points)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.appendPoints (laneId, points))
        republishCCLanesLocked();
}

void NoteSequence::setCCLanes (std::vector<CCAutomationLane> newLanes)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    lanes.setAll (std::move (newLanes));
    republishCCLanesLocked();
}

void NoteSequence::copyCCLanes (std::vector<CCAutomationLane>& out) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    out = lanes.lanes();
}

std::vector<CCAutomationLane> NoteSequence::copyCCLanes() const
{
    std::vector<CCAutomationLane> out;
    // The overload takes the lock; locking here as well would deadlock.
    copyCCLanes (out);
    return out;
}

int NoteSequence::ccLaneCount() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return (int) lanes.lanes().size();
}

std::vector<CCLanePointRef> NoteSequence::findCCLanePointsInRange (int laneId, double from, double to) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return lanes.findPointsInRange (laneId, from, to);
}

void NoteSequence::moveCCLanePointsInTime (int laneId, const std::vector<CCLanePointRef>& refs, double applied, double newOffset)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.movePointsInTime (laneId, refs, applied, newOffset))
        republishCCLanesLocked();
}

void NoteSequence::removeCCLane (int laneId)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.remove (laneId))
        republishCCLanesLocked();
}

void NoteSequence::renameCCLane (int laneId, const juce::String& name)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.rename (laneId, name))
        republishCCLanesLocked();
}

std::vector<CCLanePointRef> NoteSequence::duplicateCCLanePointsInRange (int laneId, double from, double to)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto refs = lanes.duplicatePointsInRange (laneId, from, to);
    // An empty result means nothing was duplicated, so there is nothing to publish.
    if (! refs.empty())
        republishCCLanesLocked();
    return refs;
}

void NoteSequence::addCCLanePoint (int laneId, double time, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.addPoint (laneId, time, value))
        republishCCLanesLocked();
}

void NoteSequence::removeCCLanePoint (int laneId, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.removePoint (laneId, index))
        republishCCLanesLocked();
}

void NoteSequence::setCCLanePoint (int laneId, int index, double time, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanes.setPoint (laneId, index, time, value))
        republishCCLanesLocked();
}

//==============================================================================
void NoteSequence::scaleTimes (double anchorBeat, double factor)
{
    // Written as a negated test so that NaN is turned away along with zero and negative factors.
    if (! (factor > 0.0) || std::abs (factor - 1.0) < 1e-12)
        return;

    // With anchor 4 and factor 2, beat 6 goes to 8, and beat 1 would go to -2 and is held at 0.
    const auto map = [anchorBeat, factor] (double t) { return std::max (0.0, (t - anchorBeat) * factor + anchorBeat); };

    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.editEach ([&] (NoteData& note) {
        note.startBeat = map (note.startBeat);
        // A length is a distance, so it is scaled without the anchor.
        note.lengthBeats = std::max (NoteData::minimumLength, factor * note.lengthBeats);
        // A negative origin stays as it is: map never returns less than 0, so mapping it would
        // turn it into a real beat.
        if (note.curveOriginBeat >= 0.0)
            note.curveOriginBeat = map (note.curveOriginBeat);
        // A playback end is an absolute beat as well; left alone it would cut the scaled note.
        if (note.soundEndBeat > 0.0)
            note.soundEndBeat = map (note.soundEndBeat);
        return true;
    });

    if (lanes.mapTimes (map, factor))
        republishCCLanesLocked();
    publishNotes();
}

} // namespace glimmerkey::model
