/*
 * Keeps the alternatives of a sequence as a shared, read-only list, with the current id, the
 * queued id and the next id beside it. A change builds a private list, edits that and only then
 * assigns it to the shared pointer, so whoever holds the former list goes on reading it unchanged.
 * A switch asks canSwitchTo first, may store stateless content with keepAsAutomaticState, and ends
 * in makeCurrent, which hands back the content to play. Id 0 means no state, both for the current
 * and for the queued one.
 */
#include "model/sequence/SequenceStates.h"

#include <algorithm>

namespace glimmerkey::model
{

SequenceStates::SequenceStates()
    : states (std::make_shared<const StateList>())
{
}

// The pointer leads into the current list, so it must not be used after a change swaps that list
// out, unless the caller holds the list.
const SequenceState* SequenceStates::find (int id) const noexcept
{
    for (const auto& s : *states)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Gives write access, so it is meant for a list still being built, before it is assigned to
// states.
SequenceState* SequenceStates::findIn (StateList& list, int id) noexcept
{
    for (auto& s : list)
        if (s.id == id)
            return &s;
    return nullptr;
}

juce::String SequenceStates::label (int position)
{
    if (position >= 0 && position < 26)
        return juce::String::charToString ((juce::juce_wchar) ('A' + position));
    return "S" + juce::String (position + 1);
}

std::shared_ptr<SequenceStates::StateList> SequenceStates::copy (const SharedStates& list)
{
    return list != nullptr ? std::make_shared<StateList> (*list) : std::make_shared<StateList>();
}

//==============================================================================
bool SequenceStates::queue (int id)
{
    const auto* state = find (id);
    if (state == nullptr || state->notes == nullptr)
        return false;
    // The current state already plays, so queueing it amounts to cancelling whatever waits.
    if (id == currentState)
    {
        clearQueue();
    }
    else
    {
        // Notes and id are set together and cleared together by clearQueue(). The queue shares the
        // note list, so it stays alive even if the state is dropped from the list.
        pendingStateNotes = state->notes;
        pendingState = id;
    }
    return true;
}

bool SequenceStates::clearQueue() noexcept
{
    const bool wasQueued = pendingState != 0 || pendingStateNotes != nullptr;
    pendingStateNotes.reset();
    pendingState = 0;
    return wasQueued;
}

bool SequenceStates::canSwitchTo (int id) const noexcept
{
    const auto* target = find (id);
    return target != nullptr && target->notes != nullptr;
}

void SequenceStates::keepAsAutomaticState (const NoteList& notes, const LaneList& lanes)
{
    // currentState is left alone here; the switch itself follows in makeCurrent().
    auto withKept = copy (states);
    SequenceState kept;
    kept.id = nextState++;
    kept.name = label ((int) withKept->size());
    kept.notes = std::make_shared<const NoteList> (notes);
    kept.ccLanes = std::make_shared<const LaneList> (lanes);
    kept.userCreated = false;
    withKept->push_back (std::move (kept));
    states = withKept;
    keptState = states->back().id;
}

// The id must be in the list, as the state found is read without a null check.
std::pair<std::shared_ptr<const SequenceStates::NoteList>, std::shared_ptr<const SequenceStates::LaneList>>
    SequenceStates::makeCurrent (int id, const NoteList& notes, const LaneList& lanes)
{
    auto updated = copy (states);
    // Choosing the state that is already current skips the write-back, so its stored notes are
    // returned and the content passed in is not saved. With no current state (0) there is nowhere
    // to write it.
    if (currentState > 0 && currentState != id)
    {
        if (auto* left = findIn (*updated, currentState))
        {
            left->notes = std::make_shared<const NoteList> (notes);
            left->ccLanes = std::make_shared<const LaneList> (lanes);
        }
    }

    const auto* chosen = findIn (*updated, id);
    auto result = std::make_pair (chosen->notes, chosen->ccLanes);
    states = updated;
    currentState = id;
    clearQueue();
    return result;
}

int SequenceStates::addCurrent (const juce::String& name, const NoteList& notes, const LaneList& lanes)
{
    if (isFull())
        return 0;
    auto updated = copy (states);
    SequenceState state;
    state.id = nextState++;
    // The default name follows the number of states: with two present, the new one is called "C".
    state.name = name.isNotEmpty() ? name : label ((int) updated->size());
    state.notes = std::make_shared<const NoteList> (notes);
    state.ccLanes = std::make_shared<const LaneList> (lanes);
    state.userCreated = true;
    updated->push_back (std::move (state));
    states = updated;
    currentState = states->back().id;
    clearQueue();
    return currentState;
}

void SequenceStates::remove (int id)
{
    auto updated = std::make_shared<StateList>();
    for (const auto& s : *states)
        if (s.id != id)
            updated->push_back (s);
    states = updated;
    // With currentState at 0, a later makeCurrent() does not look for the removed state to write
    // content into.
    if (currentState == id)
        currentState = 0;
    if (pendingState == id)
        clearQueue();
}

void SequenceStates::keepOnly (int id, const NoteList* notes, const LaneList* lanes)
{
    auto kept = std::make_shared<StateList>();
    for (const auto& s : *states)
        if (s.id == id)
            kept->push_back (s);
    // The content is taken only when both pointers are given; with one of them null the state
    // keeps what it has.
    if (notes != nullptr && lanes != nullptr)
    {
        if (auto* state = findIn (*kept, id))
        {
            state->notes = std::make_shared<const NoteList> (*notes);
            state->ccLanes = std::make_shared<const LaneList> (*lanes);
        }
    }
    states = kept;
}

//==============================================================================
void SequenceStates::restoreFromUndo (const SharedStates& entryStates, int entryCurrent, int entryNext)
{
    const SharedStates base = entryStates != nullptr ? entryStates : std::make_shared<const StateList>();
    std::shared_ptr<StateList> merged;
    if (states != nullptr)
    {
        // With entryNext 4, a state 3 comes back only if the entry lists it, an automatic state 4
        // goes, and a user's state 5 is added to the entry's list. nextState is not wound back, so
        // the ids of kept states are not handed out again.
        for (const auto& s : *states)
        {
            // Keep what the user made after the entry; a state a switch made on its own goes.
            if (s.id < entryNext || ! s.userCreated)
                continue;
            const auto& sofar = merged != nullptr ? *merged : *base;
            if (std::any_of (sofar.begin(), sofar.end(), [&s] (const SequenceState& other) { return other.id == s.id; }))
                continue;
            // Copied only once there is a state to add; otherwise the entry's own list is shared
            // again, and UndoHistory, which compares these lists by pointer, sees them as the
            // same.
            if (merged == nullptr)
                merged = copy (base);
            if ((int) merged->size() < maxStates)
                merged->push_back (s);
        }
    }
    states = merged != nullptr ? SharedStates (merged) : base;
    currentState = find (entryCurrent) != nullptr ? entryCurrent : 0;
    clearQueue();
}

bool SequenceStates::install (const StateList& list, int currentId, int nextId, const std::function<int()>& takeNoteId)
{
    // A saved form is outside input: at most 8 states, each with its own positive id.
    auto installed = std::make_shared<StateList>();
    int largestId = 0;
    for (const auto& given : list)
    {
        if ((int) installed->size() >= maxStates)
            break;
        // The first state with an id wins. Skipped entries take up none of the 8 places, since
        // only installed ones are counted.
        if (given.id <= 0 || findIn (*installed, given.id) != nullptr)
            continue;
        SequenceState state = given;
        if (state.notes != nullptr)
        {
            // The given notes are shared and const, so the new ids go into a copy.
            auto renumbered = std::make_shared<NoteList> (*state.notes);
            for (auto& n : *renumbered)
                n.id = takeNoteId();
            state.notes = std::move (renumbered);
        }
        largestId = std::max (largestId, state.id);
        installed->push_back (std::move (state));
    }

    states = installed;
    currentState = find (currentId) != nullptr ? currentId : 0;
    // The counter must lie beyond every installed id, whatever the saved one says: ids 3 and 7
    // with a nextId of 5 give 8.
    nextState = std::max (nextId, largestId + 1);
    return clearQueue();
}

bool SequenceStates::share (const SharedStates& list, int currentId, int nextId)
{
    // The list is taken as it is, without the checks or new note ids of install(); two sequences
    // can hold it because changes replace a list instead of editing it.
    states = list;
    currentState = currentId;
    nextState = nextId;
    return clearQueue();
}

} // namespace glimmerkey::model
