#pragma once

#include "model/CCAutomationLane.h"
#include "model/sequence/NoteStore.h"
#include "model/sequence/SequenceGroove.h"
#include "model/sequence/SequenceStates.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** One step of the undo history: the whole content of a sequence. Notes are shared cells, so an
    entry costs a pointer per note and a copy only of what later edits change. */
struct UndoSnapshot
{
    NoteStore::SharedCells notes;
    std::shared_ptr<const std::vector<CCAutomationLane>> ccLanes;
    SequenceGroove groove;
    SequenceStates::SharedStates states;
    int currentStateId = 0;
    int nextStateId = 1;
};

/** The undo and redo stacks of a sequence, at most 100 steps each. Not thread-safe: the
    sequence's mutex guards it. */
class UndoHistory
{
public:
    static constexpr int maxSteps = 100;

    /** A new step: the oldest goes past 100, the redo stack empties. */
    void push (UndoSnapshot entry);
    /** Takes the newest undo step, leaving `current` on the redo stack. Only when canUndo(). */
    UndoSnapshot undo (UndoSnapshot current);
    /** Takes the newest redo step, leaving `current` on the undo stack. Only when canRedo(). */
    UndoSnapshot redo (UndoSnapshot current);

    /** The newest undo step, or null. */
    const UndoSnapshot* newest() const noexcept { return undoStack.empty() ? nullptr : &undoStack.back(); }
    bool canUndo() const noexcept { return ! undoStack.empty(); }
    bool canRedo() const noexcept { return ! redoStack.empty(); }
    int undoDepth() const noexcept { return (int) undoStack.size(); }
    int redoDepth() const noexcept { return (int) redoStack.size(); }
    /** A number for the step the newest edit recorded, while that edit is the history's last
        event (every step gets a new one); 0 once an undo, a redo or clear() has come after it.
        Whoever follows edits up in the content (and lets the follow-up ride in their step) tells
        by it that an edit, not a step back or forth, changed the content. */
    std::uint64_t lastEditStep() const noexcept { return lastEdit; }
    void clear();

private:
    static void pushCapped (std::deque<UndoSnapshot>& stack, UndoSnapshot entry);

    std::deque<UndoSnapshot> undoStack, redoStack;
    std::uint64_t stepsRecorded = 0, lastEdit = 0;
};

} // namespace glimmerkey::model
