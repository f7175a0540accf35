#include "model/NoteSequence.h"

#include <algorithm>
#include <new>
#include <utility>

namespace glimmerkey::model
{

//==============================================================================
NoteSequence::UndoSnapshot NoteSequence::makeUndoEntryLocked()
{
    UndoSnapshot entry;
    entry.notes = store.cells();
    // Every lane change moves the lane version on, so an unchanged version means unchanged lanes
    // (a lane handed out for editing in place is dirty until published: taken afresh). Taken
    // afresh, the lanes an edit left alone keep their cells.
    const auto laneVersion = lanePublisher.version();
    if (laneCopy == nullptr || laneCopyVersion != laneVersion || lanePublisher.isDirty())
    {
        laneCopy = laneCellsOf (lanes.lanes(), laneCopy);
        laneCopyVersion = laneVersion;
    }
    entry.ccLanes = laneCopy;
    entry.groove = grooveValues;
    entry.states = states.list();
    entry.currentStateId = states.current();
    entry.nextStateId = states.next();
    return entry;
}

void NoteSequence::pushUndoState()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    pushUndoStateLocked();
}

void NoteSequence::pushUndoStateLocked()
{
    // An open transaction records one step for everything done inside it, when it commits.
    if (! openTransactions.empty())
        return;
    // Beside open dialogs' previews the step holds the content without them; the edits that
    // follow it are carried onto that content at the next look.
    const auto now = makeUndoEntryLocked();
    withoutPreviews.follow (now);
    history.pushBefore (withoutPreviews.recorded (now));
}

void NoteSequence::undo()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (history.canUndo())
        stepHistoryLocked (true);
}

void NoteSequence::redo()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (history.canRedo())
        stepHistoryLocked (false);
}

void NoteSequence::stepHistoryLocked (bool backwards)
{
    // The history steps whole or not at all. Its step is finished here (the rest of the content
    // put back, what plays published) before the stacks move, keeping what it replaces: a finish
    // that runs short goes back without asking for more, as the memory may stay short.
    const auto current = makeUndoEntryLocked();
    const auto statesBefore = states;
    const auto grooveBefore = grooveValues;
    CCLaneStore::LaneList lanesBefore;
    bool lanesSwapped = false;
    const UndoHistory::Finish finish = [&] (const UndoSnapshot& stepped) {
        if (stepped.ccLanes != current.ccLanes)
        {
            lanesBefore = lanes.exchangeAll (lanesOf (stepped.ccLanes));
            lanesSwapped = true;
        }
        bool lanesPublished = false;
        try
        {
            grooveValues = stepped.groove;
            restoreStatesFromUndo (stepped);
            republishCCLanesLocked();
            lanesPublished = true;
            publishNotes();
        }
        catch (const std::bad_alloc&)
        {
            if (lanesSwapped)
                lanes.exchangeAll (std::move (lanesBefore));
            grooveValues = grooveBefore;
            states = statesBefore;
            if (lanesPublished)
            {
                try
                {
                    republishCCLanesLocked();
                }
                catch (const std::bad_alloc&)
                {
                    // The lanes as they were reach the audio thread at the next publish of dirty
                    // lanes, once there is room.
                    lanePublisher.markDirty();
                }
            }
            throw;
        }
    };
    if (backwards)
        history.undo (current, store, finish);
    else
        history.redo (current, store, finish);
}

bool NoteSequence::canUndo() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.canUndo();
}

bool NoteSequence::canRedo() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.canRedo();
}

int NoteSequence::undoDepth() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.undoDepth();
}

std::uint64_t NoteSequence::lastEditStep() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.lastEditStep();
}

int NoteSequence::redoDepth() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.redoDepth();
}

void NoteSequence::clearHistory()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    history.clear();
}

std::size_t NoteSequence::undoBytes() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.bytes();
}

void NoteSequence::setUndoByteBudget (std::size_t bytes)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    history.setByteBudget (bytes);
}

std::size_t NoteSequence::undoByteBudget() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.byteBudget();
}

std::uint64_t NoteSequence::undoStepsDroppedForMemory() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return history.stepsDroppedForMemory();
}

void NoteSequence::restoreStatesFromUndo (const UndoSnapshot& entry)
{
    states.restoreFromUndo (entry.states, entry.currentStateId, entry.nextStateId);
}

//==============================================================================
NoteSequence::SharedStates NoteSequence::getStates() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return states.list();
}

int NoteSequence::currentStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return states.current();
}

int NoteSequence::pendingStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return states.pending();
}

int NoteSequence::nextStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return states.next();
}

int NoteSequence::keptStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return states.kept();
}

juce::String NoteSequence::stateLabel (int position)
{
    return SequenceStates::label (position);
}

std::shared_ptr<NoteSequence::StateList> NoteSequence::copyStates (const SharedStates& list)
{
    return SequenceStates::copy (list);
}

bool NoteSequence::queueState (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (! states.queue (id))
        return false;
    publishNotes();
    return true;
}

void NoteSequence::cancelQueuedState()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (states.clearQueue())
        publishNotes();
}

bool NoteSequence::applyQueuedState()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (states.pending() == 0)
        return false;
    return switchToState (states.pending());
}

bool NoteSequence::switchToState (int id)
{
    if (! states.canSwitchTo (id))
        return false;

    states.forgetKeptState();
    // With no state current, the user's notes would be lost: they are kept as a state first.
    const bool keepUserNotes = states.current() == 0 && ! store.empty();
    if (keepUserNotes && states.isFull())
        return false;
    pushUndoStateLocked();
    if (keepUserNotes)
        states.keepAsAutomaticState (store.notes(), lanes.lanes());

    const auto [targetNotes, targetLanes] = states.makeCurrent (id, store.notes(), lanes.lanes());
    store.assign (*targetNotes);
    store.raiseCountersPast (store.notes());
    if (targetLanes != nullptr)
    {
        lanes.setAll (*targetLanes);
        republishCCLanesLocked();
    }
    publishNotes();
    return true;
}

void NoteSequence::storeIntoState (StateList& list, int id) const
{
    for (auto& state : list)
    {
        if (state.id != id)
            continue;
        state.notes = std::make_shared<const NoteList> (store.notes());
        state.ccLanes = std::make_shared<const std::vector<CCAutomationLane>> (lanes.lanes());
        return;
    }
}

void NoteSequence::setStates (const StateList& list, int currentId, int nextId)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const bool wasQueued = states.install (list, currentId, nextId, [this] { return store.takeNoteId(); });
    // Applying a state later brings its groups into the sequence: new groups start above them.
    if (const auto& installed = states.list())
        for (const auto& state : *installed)
            if (state.notes != nullptr)
                for (const auto& n : *state.notes)
                    store.raiseGroupCounterPast (n.groupId);
    if (wasQueued)
        publishNotes(); // the audio thread must not change over to a state that is gone
}

void NoteSequence::shareStatesFrom (NoteSequence& other)
{
    if (&other == this)
        return;
    SharedStates otherStates;
    int otherCurrent = 0, otherNext = 1;
    {
        std::lock_guard<std::mutex> lock (other.sequenceMutex);
        otherStates = other.states.list();
        otherCurrent = other.states.current();
        otherNext = other.states.next();
    }
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (states.share (otherStates, otherCurrent, otherNext))
        publishNotes();
}

//==============================================================================
int NoteSequence::logCurrentAsState (const juce::String& name)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const int id = states.addCurrent (name, store.notes(), lanes.lanes());
    if (id != 0)
        publishNotes();
    return id;
}

bool NoteSequence::deleteState (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (states.find (id) == nullptr)
        return false;
    pushUndoStateLocked();
    states.remove (id);
    publishNotes();
    return true;
}

bool NoteSequence::keepOnlyState (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (states.find (id) == nullptr)
        return false;
    const bool wasCurrent = id == states.current();
    if (wasCurrent)
        pushUndoStateLocked();
    else if (! switchToState (id))
        return false;

    if (wasCurrent)
        states.keepOnly (id, &store.notes(), &lanes.lanes());
    else
        states.keepOnly (id, nullptr, nullptr);
    return true;
}

} // namespace glimmerkey::model
