#pragma once

#include "model/sequence/LaneCells.h"
#include "model/sequence/NoteListChange.h"
#include "model/sequence/NoteStore.h"
#include "model/sequence/SequenceGroove.h"
#include "model/sequence/SequenceStates.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace glimmerkey::model
{

/** The whole content of a sequence as the history takes it and gives it back: its notes (shared
    cells), CC lanes (a cell per lane), groove values and states. Taking one costs a pointer per
    chunk of notes and per lane; the content it shares with the sequence is not copied. */
struct UndoSnapshot
{
    NoteStore::SharedCells notes;
    SharedLaneCells ccLanes;
    SequenceGroove groove;
    SequenceStates::SharedStates states;
    int currentStateId = 0;
    int nextStateId = 1;
};

/** The undo and redo stacks of a sequence, at most 100 steps each and about byteBudget() bytes
    together.

    A step keeps what its edit changed, not the content: of the notes, a NoteListChange from the
    content of the step above it (the newest step: from the content the history last saw, its
    `base`) to the step's own; the lanes, groove values and states as they were (shared, and
    small beside the notes). An undo writes the newest step's change into the note store in
    place, and the change that comes out of it (what takes the notes forward again) is the redo
    step; a redo the same the other way.

    Content that changed without a step since the history last saw it (edits outside every
    transaction after an undo) is handled as whole snapshots are: an undo goes back to the step
    as it was recorded, and the redo step brings back the content as it was before the undo.

    Past the budget the oldest steps go, however few remain: a single step bigger than the
    budget is kept, as the only one. Not thread-safe: the sequence's mutex guards it. */
class UndoHistory
{
public:
    static constexpr int maxSteps = 100;
    static constexpr std::size_t defaultByteBudget = std::size_t { 256 } << 20;

    /** A step recorded before its edit: `before` is the content now, and whatever changes until
        the next step, undo or redo is part of the step. The redo stack empties; until settle()
        or the next event of the history, withdrawBefore() can still bring it back. */
    void pushBefore (UndoSnapshot before);
    /** The step pushBefore() recorded is taken back, with the redo steps it made go and the step
        beneath as it was, when nothing has settled it since: its edit was refused before anything of it
        played. Takes no memory. */
    void withdrawBefore() noexcept;
    /** The step pushBefore() recorded stays: what it made go is let go. */
    void settle() noexcept;
    /** A step recorded after its edit: from `before` to `after`, the content now. The redo stack
        empties. */
    void pushEdit (const UndoSnapshot& before, const UndoSnapshot& after);
    /** The same with `back`, the change that takes `after`'s notes to `before`'s, worked out
        already (away from the message thread): it is moved into the step. */
    void pushEdit (const UndoSnapshot& before, const UndoSnapshot& after, NoteListChange&& back);

    /** What the caller does with a step's content once the store holds its notes and before the
        stacks move (the rest of the content put back, what plays published). Should it throw, it
        has put back what it changed; the store goes back and the step stays where it was. */
    using Finish = std::function<void (const UndoSnapshot& stepped)>;

    /** Takes the newest undo step back: the store's notes become the step's, and the rest of its
        content is returned for the caller to put back (its notes as the store now holds them),
        or handed to `finish` first. `current` is the content now, its notes the store's current
        cells. Only when canUndo(). An undo without the memory for it, `finish`'s included, is
        refused whole, and its way back asks for none. */
    UndoSnapshot undo (const UndoSnapshot& current, NoteStore& store, const Finish& finish = {});
    /** The same for the newest redo step. Only when canRedo(). */
    UndoSnapshot redo (const UndoSnapshot& current, NoteStore& store, const Finish& finish = {});

    /** Whether the newest step was recorded before its edit with exactly this content, shared
        (a transaction that starts where such a step left off records no second one). */
    bool newestHolds (const UndoSnapshot& content) const noexcept;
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

    /** About how many bytes the steps hold beyond the content they share with the sequence. */
    std::size_t bytes() const noexcept { return heldBytes; }
    std::size_t byteBudget() const noexcept { return budget; }
    /** A budget of its own (a test of the limit, with steps of kilobytes). */
    void setByteBudget (std::size_t bytes);
    /** How many steps have gone to keep the history within its budget, since it was made. */
    std::uint64_t stepsDroppedForMemory() const noexcept { return droppedForMemory; }

private:
    struct Step
    {
        /** The step's notes: from the content of the step above it (or the base). */
        NoteListChange notes;
        /** The step's content; its notes only for a step recorded before its edit, until the
            next event turns them into a change. */
        UndoSnapshot content;
        std::size_t bytes = 0;
    };
    using Stack = std::deque<Step>;

    /** Takes the newest step of `from` back into the store, leaving what brings the content
        forward again on `to`. */
    UndoSnapshot stepBack (Stack& from, Stack& to, const UndoSnapshot& current, NoteStore& store, const Finish& finish);
    void count (Step& step, const UndoSnapshot& newer);
    /** The oldest steps of `stack` go while it holds more than 100, or the history is over its
        budget and `stack` holds more than one. */
    void trim (Stack& stack);
    void drop (Stack& stack);

    Stack undoStack, redoStack;
    /** What the newest pushBefore() made go, kept until it settles: its edit may still be refused. */
    struct Withdrawable
    {
        bool open = false;
        Stack redo; ///< the redo steps
        NoteStore::SharedCells base;
        /** The step beneath as it was, when the new one changed it (its change from `base`). */
        bool rebased = false;
        NoteListChange newestNotes;
        NoteStore::SharedCells newestContentNotes;
        std::size_t newestBytes = 0;
        std::uint64_t lastEdit = 0;
    } withdrawable;
    /** The notes the newest steps' changes start from: the content as the last push, undo or
        redo left it. */
    NoteStore::SharedCells base;
    std::size_t heldBytes = 0, budget = defaultByteBudget;
    std::uint64_t stepsRecorded = 0, lastEdit = 0, droppedForMemory = 0;
};

} // namespace glimmerkey::model
