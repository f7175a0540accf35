#pragma once

#include "model/CCAutomationLane.h"
#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** One saved alternative of a pattern (at most 8 per sequence). */
struct SequenceState
{
    int id = 0;
    juce::String name;
    std::shared_ptr<const std::vector<NoteData>> notes;          ///< null = the state holds nothing yet
    std::shared_ptr<const std::vector<CCAutomationLane>> ccLanes; ///< null = the state leaves the lanes alone
    bool userCreated = true;
};

/** The sequence states of a sequence: the list, which one is current, which one is queued to
    play next and the id counter. The list is never changed in place: every change makes a new
    list and swaps the pointer, so lists held by undo entries, snapshots and readers stay valid.
    Not thread-safe: the sequence's mutex guards it. */
class SequenceStates
{
public:
    using NoteList = std::vector<NoteData>;
    using LaneList = std::vector<CCAutomationLane>;
    using StateList = std::vector<SequenceState>;
    using SharedStates = std::shared_ptr<const StateList>;

    static constexpr int maxStates = 8;

    SequenceStates();

    const SharedStates& list() const noexcept { return states; }
    int current() const noexcept { return currentState; }
    int next() const noexcept { return nextState; }
    int pending() const noexcept { return pendingState; }
    /** Notes of the queued state, null when none is queued. */
    const std::shared_ptr<const NoteList>& pendingNotes() const noexcept { return pendingStateNotes; }
    /** The id of the state the last switch made to keep the user's notes, 0 when none. */
    int kept() const noexcept { return keptState; }
    bool isFull() const noexcept { return (int) states->size() >= maxStates; }
    const SequenceState* find (int id) const noexcept;

    /** Default name of a state at a position: "A".."Z", then "S27", "S28"... */
    static juce::String label (int position);
    /** A mutable copy of a state list; each copy shares its state's note and lane lists. */
    static std::shared_ptr<StateList> copy (const SharedStates& states);

    //==============================================================================
    /** Queues a state to play next (the current one clears the queue). False, changing nothing,
        when there is no such state or it holds nothing. */
    bool queue (int id);
    /** Empties the queue; returns whether anything was queued. */
    bool clearQueue() noexcept;

    /** Whether a switch to the state can be made: it exists and holds notes. */
    bool canSwitchTo (int id) const noexcept;
    /** Keeps the sequence's content, which a switch from no state would lose, as a new state that
        the switch made itself (not user-created); reported by kept(). */
    void keepAsAutomaticState (const NoteList& notes, const LaneList& lanes);
    void forgetKeptState() noexcept { keptState = 0; }
    /** Makes a state current: the state being left gets the sequence's content, the queue empties.
        Returns the state's notes and lanes (null lanes: the state leaves the lanes alone). */
    std::pair<std::shared_ptr<const NoteList>, std::shared_ptr<const LaneList>>
        makeCurrent (int id, const NoteList& notes, const LaneList& lanes);

    /** A new current state holding the content; 0 when 8 states exist. */
    int addCurrent (const juce::String& name, const NoteList& notes, const LaneList& lanes);
    /** Removes a state (present); returns nothing, the queue empties when it was queued. */
    void remove (int id);
    /** Drops every state but the one with the id; with `notes`, it first takes that content. */
    void keepOnly (int id, const NoteList* notes, const LaneList* lanes);

    /** The list of an undo entry comes back; states the user made after the entry stay, the queue
        empties. */
    void restoreFromUndo (const SharedStates& entryStates, int entryCurrent, int entryNext);
    /** Installs a list read from a saved form, with fresh note ids from `takeNoteId`; returns
        whether a state was queued (the queue empties). */
    bool install (const StateList& list, int currentId, int nextId, const std::function<int()>& takeNoteId);
    /** Shares another sequence's list and ids; returns whether a state was queued. */
    bool share (const SharedStates& list, int currentId, int nextId);

private:
    SequenceState* findIn (StateList& list, int id) noexcept;

    int keptState = 0;
    SharedStates states;
    int currentState = 0;
    int nextState = 1;
    std::shared_ptr<const NoteList> pendingStateNotes;
    int pendingState = 0;
};

} // namespace glimmerkey::model
