#include "model/NoteSequence.h"

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
    const NoteSequence::SequenceState* findState (const NoteSequence::StateList& list, int id) noexcept
    {
        for (const auto& s : list)
            if (s.id == id)
                return &s;
        return nullptr;
    }

    NoteSequence::SequenceState* findState (NoteSequence::StateList& list, int id) noexcept
    {
        for (auto& s : list)
            if (s.id == id)
                return &s;
        return nullptr;
    }
} // namespace

//==============================================================================
NoteSequence::SharedNoteCells NoteSequence::shareNoteCells()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return shareNoteCellsLocked();
}

NoteSequence::SharedNoteCells NoteSequence::shareNoteCellsLocked()
{
    auto cells = std::make_shared<NoteCells>();
    cells->reserve (notes.size());
    const NoteCells* previous = lastNoteCells.get();
    // Edits change a few notes, append or remove some: walk both lists with a running offset.
    std::ptrdiff_t offset = 0;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& note = notes[i];
        std::shared_ptr<const NoteData> reused;
        if (previous != nullptr)
        {
            for (std::ptrdiff_t delta : { (std::ptrdiff_t) 0, (std::ptrdiff_t) 1, (std::ptrdiff_t) -1 })
            {
                const std::ptrdiff_t j = (std::ptrdiff_t) i + offset + delta;
                if (j < 0 || j >= (std::ptrdiff_t) previous->size())
                    continue;
                const auto& candidate = (*previous)[(size_t) j];
                if (candidate->id == note.id && *candidate == note)
                {
                    reused = candidate;
                    offset += delta;
                    break;
                }
            }
        }
        cells->push_back (reused != nullptr ? std::move (reused) : std::make_shared<const NoteData> (note));
    }
    lastNoteCells = cells;
    return cells;
}

NoteSequence::UndoSnapshot NoteSequence::makeUndoEntryLocked()
{
    UndoSnapshot entry;
    entry.notes = shareNoteCellsLocked();
    entry.ccLanes = std::make_shared<const std::vector<CCAutomationLane>> (ccLanes);
    entry.groove = grooveValues;
    entry.states = states;
    entry.currentStateId = currentState;
    entry.nextStateId = nextState;
    return entry;
}

void NoteSequence::restoreUndoEntryLocked (const UndoSnapshot& entry)
{
    notes.clear();
    if (entry.notes != nullptr)
    {
        notes.reserve (entry.notes->size());
        for (const auto& cell : *entry.notes)
            notes.push_back (*cell);
    }
    if (entry.ccLanes != nullptr)
        ccLanes = *entry.ccLanes;
    else
        ccLanes.clear();
    grooveValues = entry.groove;
    restoreStatesFromUndo (entry);
}

void NoteSequence::pushUndoState()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    pushUndoStateLocked();
}

void NoteSequence::pushUndoStateLocked()
{
    undoStack.push_back (makeUndoEntryLocked());
    while ((int) undoStack.size() > maxUndoSteps)
        undoStack.pop_front();
    redoStack.clear();
}

void NoteSequence::undo()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (undoStack.empty())
        return;
    redoStack.push_back (makeUndoEntryLocked());
    while ((int) redoStack.size() > maxUndoSteps)
        redoStack.pop_front();
    restoreUndoEntryLocked (undoStack.back());
    undoStack.pop_back();
    republishCCLanesLocked();
    publishNotes();
}

void NoteSequence::redo()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (redoStack.empty())
        return;
    undoStack.push_back (makeUndoEntryLocked());
    while ((int) undoStack.size() > maxUndoSteps)
        undoStack.pop_front();
    restoreUndoEntryLocked (redoStack.back());
    redoStack.pop_back();
    republishCCLanesLocked();
    publishNotes();
}

bool NoteSequence::canUndo() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return ! undoStack.empty();
}

bool NoteSequence::canRedo() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return ! redoStack.empty();
}

int NoteSequence::undoDepth() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return (int) undoStack.size();
}

int NoteSequence::redoDepth() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return (int) redoStack.size();
}

void NoteSequence::clearHistory()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    undoStack.clear();
    redoStack.clear();
    lastNoteCells.reset();
}

void NoteSequence::restoreStatesFromUndo (const UndoSnapshot& entry)
{
    const SharedStates base = entry.states != nullptr ? entry.states : std::make_shared<const StateList>();
    std::shared_ptr<StateList> merged;
    if (states != nullptr)
    {
        for (const auto& s : *states)
        {
            // Keep what the user made after the entry; a state a switch made on its own goes.
            if (s.id < entry.nextStateId || ! s.userCreated)
                continue;
            if (findState (merged != nullptr ? *merged : *base, s.id) != nullptr)
                continue;
            if (merged == nullptr)
                merged = copyStates (base);
            if ((int) merged->size() < maxStates)
                merged->push_back (s);
        }
    }
    states = merged != nullptr ? SharedStates (merged) : base;
    currentState = findState (*states, entry.currentStateId) != nullptr ? entry.currentStateId : 0;
    clearQueueLocked();
}

//==============================================================================
NoteSequence::SharedStates NoteSequence::getStates() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return states;
}

int NoteSequence::currentStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return currentState;
}

int NoteSequence::pendingStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return pendingState;
}

int NoteSequence::nextStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return nextState;
}

int NoteSequence::keptStateId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return keptState;
}

juce::String NoteSequence::stateLabel (int position)
{
    if (position >= 0 && position < 26)
        return juce::String::charToString ((juce::juce_wchar) ('A' + position));
    return "S" + juce::String (position + 1);
}

std::shared_ptr<NoteSequence::StateList> NoteSequence::copyStates (const SharedStates& list)
{
    return list != nullptr ? std::make_shared<StateList> (*list) : std::make_shared<StateList>();
}

void NoteSequence::clearQueueLocked() noexcept
{
    pendingStateNotes.reset();
    pendingState = 0;
}

bool NoteSequence::queueState (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const auto* state = findState (*states, id);
    if (state == nullptr || state->notes == nullptr)
        return false;
    if (id == currentState)
    {
        clearQueueLocked();
    }
    else
    {
        pendingStateNotes = state->notes;
        pendingState = id;
    }
    publishNotes();
    return true;
}

void NoteSequence::cancelQueuedState()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (pendingState == 0 && pendingStateNotes == nullptr)
        return;
    clearQueueLocked();
    publishNotes();
}

bool NoteSequence::applyQueuedState()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (pendingState == 0)
        return false;
    return switchToState (pendingState);
}

bool NoteSequence::switchToState (int id)
{
    const auto* target = findState (*states, id);
    if (target == nullptr || target->notes == nullptr)
        return false;

    keptState = 0;
    if (currentState > 0 || notes.empty())
    {
        pushUndoStateLocked();
    }
    else
    {
        // No state is current and the user has notes the switch would lose: keep them as a state.
        if ((int) states->size() >= maxStates)
            return false;
        pushUndoStateLocked();
        auto withKept = copyStates (states);
        SequenceState kept;
        kept.id = nextState++;
        kept.name = stateLabel ((int) withKept->size());
        kept.notes = std::make_shared<const NoteList> (notes);
        kept.ccLanes = std::make_shared<const std::vector<CCAutomationLane>> (ccLanes);
        kept.userCreated = false;
        withKept->push_back (std::move (kept));
        states = withKept;
        keptState = states->back().id;
    }

    auto updated = copyStates (states);
    if (currentState > 0 && currentState != id)
        storeIntoState (*updated, currentState);

    const auto* chosen = findState (*updated, id);
    const SharedNotes targetNotes = chosen->notes;
    const SharedLanes targetLanes = chosen->ccLanes;
    states = updated;
    currentState = id;
    clearQueueLocked();

    notes = *targetNotes;
    raiseCountersPast (notes);

    if (targetLanes != nullptr)
    {
        ccLanes = *targetLanes;
        for (const auto& lane : ccLanes)
            nextLaneId = std::max (nextLaneId, lane.laneId + 1);
        republishCCLanesLocked();
    }
    publishNotes();
    return true;
}

void NoteSequence::storeIntoState (StateList& list, int id) const
{
    if (auto* state = findState (list, id))
    {
        state->notes = std::make_shared<const NoteList> (notes);
        state->ccLanes = std::make_shared<const std::vector<CCAutomationLane>> (ccLanes);
    }
}

void NoteSequence::setStates (const StateList& list, int currentId, int nextId)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // A saved form is outside input: at most 8 states, each with its own positive id.
    auto installed = std::make_shared<StateList>();
    int largestId = 0;
    for (const auto& given : list)
    {
        if ((int) installed->size() >= maxStates)
            break;
        if (given.id <= 0 || findState (*installed, given.id) != nullptr)
            continue;
        SequenceState state = given;
        if (state.notes != nullptr)
        {
            auto renumbered = std::make_shared<NoteList> (*state.notes);
            for (auto& n : *renumbered)
                n.id = nextNoteId++;
            state.notes = std::move (renumbered);
        }
        largestId = std::max (largestId, state.id);
        installed->push_back (std::move (state));
    }

    states = installed;
    currentState = findState (*installed, currentId) != nullptr ? currentId : 0;
    nextState = std::max (nextId, largestId + 1);
    const bool wasQueued = pendingState != 0 || pendingStateNotes != nullptr;
    clearQueueLocked();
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
        otherStates = other.states;
        otherCurrent = other.currentState;
        otherNext = other.nextState;
    }
    std::lock_guard<std::mutex> lock (sequenceMutex);
    states = otherStates;
    currentState = otherCurrent;
    nextState = otherNext;
    const bool wasQueued = pendingState != 0 || pendingStateNotes != nullptr;
    clearQueueLocked();
    if (wasQueued)
        publishNotes();
}

//==============================================================================
int NoteSequence::logCurrentAsState (const juce::String& name)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if ((int) states->size() >= maxStates)
        return 0;
    auto updated = copyStates (states);
    SequenceState state;
    state.id = nextState++;
    state.name = name.isNotEmpty() ? name : stateLabel ((int) updated->size());
    state.notes = std::make_shared<const NoteList> (notes);
    state.ccLanes = std::make_shared<const std::vector<CCAutomationLane>> (ccLanes);
    state.userCreated = true;
    updated->push_back (std::move (state));
    states = updated;
    currentState = states->back().id;
    clearQueueLocked();
    publishNotes();
    return currentState;
}

bool NoteSequence::deleteState (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (findState (*states, id) == nullptr)
        return false;
    pushUndoStateLocked();
    auto updated = std::make_shared<StateList>();
    for (const auto& s : *states)
        if (s.id != id)
            updated->push_back (s);
    states = updated;
    if (currentState == id)
        currentState = 0;
    if (pendingState == id)
        clearQueueLocked();
    publishNotes();
    return true;
}

bool NoteSequence::keepOnlyState (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (findState (*states, id) == nullptr)
        return false;
    const bool wasCurrent = id == currentState;
    if (wasCurrent)
        pushUndoStateLocked();
    else if (! switchToState (id))
        return false;

    auto kept = std::make_shared<StateList>();
    for (const auto& s : *states)
        if (s.id == id)
            kept->push_back (s);
    if (wasCurrent)
        storeIntoState (*kept, id);
    states = kept;
    return true;
}

} // namespace glimmerkey::model
