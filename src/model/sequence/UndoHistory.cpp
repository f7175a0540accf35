#include "model/sequence/UndoHistory.h"

#include "model/sequence/LateRelease.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

namespace glimmerkey::model
{
namespace
{
/** About how many bytes the notes of the states of `states` that `other` does not share take (a
    step that holds a state deleted since keeps its notes). */
std::size_t stateBytesBeyond (const SequenceStates::SharedStates& states, const SequenceStates::SharedStates& other)
{
    if (states == nullptr || states == other)
        return 0;
    std::size_t bytes = 0;
    for (const auto& state : *states)
    {
        if (state.notes == nullptr)
            continue;
        const bool shared = other != nullptr
                            && std::any_of (other->begin(), other->end(), [&] (const SequenceState& s) { return s.notes == state.notes; });
        if (! shared)
            for (const auto& note : *state.notes)
                bytes += NoteFieldChanges::bytesOf (note);
    }
    return bytes;
}

bool sameGroove (const SequenceGroove& a, const SequenceGroove& b) noexcept
{
    return a.swing == b.swing && a.curve == b.curve && a.stepsPerBeat == b.stepsPerBeat && a.active == b.active;
}

/** Whether two note lists hold the same notes: the same list, or cells that differ in no bit. */
bool sameNotes (const NoteStore::SharedCells& a, const NoteStore::SharedCells& b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return NoteListChange::between (*a, *b).empty();
}

/** What the step `newest` changes, as a change from `state`, when it holds its notes otherwise
    (recorded before its edit, or the notes changed outside every step since `base`); worked out
    apart from the step, so that running out of memory leaves it as it was. */
template <typename Step>
std::optional<NoteListChange> rebasedNotesOf (const Step& newest, const NoteStore::SharedCells& base, const UndoSnapshot& state)
{
    if (state.notes == nullptr)
        return std::nullopt;
    // Recorded before its edit: the edit is done, so the step becomes what it changed.
    if (newest.content.notes != nullptr)
        return NoteListChange::between (*state.notes, *newest.content.notes);
    // The notes changed outside every step since the history last saw them: the step's own
    // notes, taken from where they were recorded, as a change from the notes now.
    if (base != nullptr && ! sameNotes (base, state.notes))
        return NoteListChange::between (*state.notes, *newest.notes.applyTo (*base));
    return std::nullopt;
}

/** Puts what rebasedNotesOf() worked out into the step; takes no memory. */
template <typename Step>
void commitRebase (Step& newest, std::optional<NoteListChange> notes) noexcept
{
    if (! notes.has_value())
        return;
    newest.notes = std::move (*notes);
    newest.content.notes.reset();
}

/** What dropping a step of this size costs the editing thread: past it, the release thread
    frees the step (an undone delete of thousands of notes holds tens of thousands of blocks). */
constexpr std::size_t worthHandingOver = std::size_t { 1 } << 20;
} // namespace

void UndoHistory::count (Step& step, const UndoSnapshot& newer)
{
    step.bytes = sizeof (Step) + step.notes.bytes()
                 + (step.content.notes != nullptr ? step.content.notes->chunkCount() * sizeof (void*) * 2 : 0)
                 + laneBytesBeyond (step.content.ccLanes, newer.ccLanes) + stateBytesBeyond (step.content.states, newer.states);
    heldBytes += step.bytes;
}

void UndoHistory::pushBefore (UndoSnapshot before)
{
    settle();
    // Everything that takes memory first: the newest step's change from the content now, and
    // the room for the new step. A step without the memory for it leaves the history as it was.
    std::optional<NoteListChange> rebased;
    if (! undoStack.empty() && before.notes != nullptr)
        rebased = rebasedNotesOf (undoStack.back(), base, before);
    Step step;
    step.content = std::move (before);
    undoStack.emplace_back();

    // From here on nothing takes memory. What the step changes or makes go is kept until it
    // settles: an edit refused before any of it plays takes the step back, and the history is as
    // it was.
    withdrawable.open = true;
    withdrawable.lastEdit = lastEdit;
    withdrawable.base = base;
    withdrawable.rebased = rebased.has_value();
    if (rebased.has_value())
    {
        auto& newest = undoStack[undoStack.size() - 2];
        withdrawable.newestBytes = newest.bytes;
        withdrawable.newestContentNotes = std::move (newest.content.notes);
        newest.content.notes.reset();
        std::swap (newest.notes, *rebased);
        withdrawable.newestNotes = std::move (*rebased);
        heldBytes -= newest.bytes;
        count (newest, step.content);
    }
    std::swap (redoStack, withdrawable.redo);
    for (const auto& redo : withdrawable.redo)
        heldBytes -= redo.bytes;
    lastEdit = ++stepsRecorded;
    base = step.content.notes;
    count (step, step.content);
    undoStack.back() = std::move (step);
}

void UndoHistory::withdrawBefore() noexcept
{
    if (! withdrawable.open)
        return;
    withdrawable.open = false;
    heldBytes -= undoStack.back().bytes;
    undoStack.pop_back();
    if (withdrawable.rebased)
    {
        auto& newest = undoStack.back();
        std::swap (newest.notes, withdrawable.newestNotes);
        newest.content.notes = std::move (withdrawable.newestContentNotes);
        heldBytes -= newest.bytes;
        newest.bytes = withdrawable.newestBytes;
        heldBytes += newest.bytes;
    }
    withdrawable.newestNotes = {};
    withdrawable.newestContentNotes.reset();
    std::swap (redoStack, withdrawable.redo);
    for (const auto& redo : redoStack)
        heldBytes += redo.bytes;
    base = std::move (withdrawable.base);
    lastEdit = withdrawable.lastEdit;
}

void UndoHistory::settle() noexcept
{
    if (! withdrawable.open)
        return;
    withdrawable.open = false;
    withdrawable.base.reset();
    withdrawable.newestNotes = {};
    withdrawable.newestContentNotes.reset();
    for (const auto& redo : withdrawable.redo)
        heldBytes += redo.bytes; // dropped below, which counts them out
    while (! withdrawable.redo.empty())
        drop (withdrawable.redo);
    // The oldest steps go once the newest has settled, so that a withdrawn one leaves them.
    trim (undoStack);
}

void UndoHistory::pushEdit (const UndoSnapshot& before, const UndoSnapshot& after)
{
    // Everything that takes memory first: the change that takes the content now back to
    // `before`, then the step as one recorded before its edit, which without the room for it
    // leaves the history as it was, redo steps and all.
    auto notes = NoteListChange::between (after.notes != nullptr ? *after.notes : NoteCellList(),
                                          before.notes != nullptr ? *before.notes : NoteCellList());
    pushEdit (before, after, std::move (notes));
}

void UndoHistory::pushEdit (const UndoSnapshot& before, const UndoSnapshot& after, NoteListChange&& back)
{
    auto notes = std::move (back);
    pushBefore (before);

    // From here on nothing takes memory. The step becomes the change its edit made, as the next
    // event would make it; until it settles (its edit plays) it can still be withdrawn.
    auto& step = undoStack.back();
    step.notes = std::move (notes);
    step.content.notes.reset();
    heldBytes -= step.bytes;
    count (step, after);
    base = after.notes;
}

UndoSnapshot UndoHistory::stepBack (Stack& from, Stack& to, const UndoSnapshot& current, NoteStore& store, const Finish& finish)
{
    // Everything that takes memory comes while both stacks, the store and the base are as they
    // were; the store changes last, and what follows it takes no memory. An undo that runs out of
    // memory is refused whole: its step stays where it was, to be taken back once there is room.
    std::optional<NoteListChange> rebased;
    if (! to.empty())
        rebased = rebasedNotesOf (to.back(), base, current);
    const Step& step = from.back();
    UndoSnapshot result = step.content;
    Step forth; // what brings the content now back
    forth.content = current;
    forth.content.notes.reset();
    to.emplace_back(); // the room forth goes into
    bool inPlace = false;
    try
    {
        // The way back, should the store's change or what follows it run short, takes the room
        // for the cells it hands back from here: the memory may still be short then. The step
        // drops at most a cell per note, the way back as many, and each drop keeps room for
        // every note's cell once more beyond it.
        store.reserveForSharedCells (3 * store.size() + 1);
        const NoteCellList none;
        const bool mayGoInPlace = step.content.notes == nullptr && current.notes != nullptr && sameNotes (base, current.notes);
        // A change of the list's shape comes out of the store as its opposite, and applying that
        // back would ask for new lists: the way back then puts the notes back from their cells,
        // and the step gets its change back from this copy.
        std::optional<NoteListChange> changeAsRecorded;
        if (mayGoInPlace && ! from.back().notes.keepsShape())
            changeAsRecorded = from.back().notes;
        // The change written into the store comes out as the change that takes it forth again.
        inPlace = mayGoInPlace && store.applyChange (from.back().notes);
        if (! inPlace)
        {
            const auto target = step.content.notes != nullptr ? step.content.notes : step.notes.applyTo (base != nullptr ? *base : none);
            forth.notes = NoteListChange::between (*target, current.notes != nullptr ? *current.notes : none);
            try
            {
                store.restore (target);
            }
            catch (...)
            {
                // A restore copies note by note into room it has: one cut short goes back the
                // same way, as a refused edit does.
                store.restore (current.notes);
                throw;
            }
        }
        try
        {
            result.notes = store.cells();
            if (finish)
                finish (result);
        }
        catch (...)
        {
            // Taken back the way it went: the in-place change of fields is a swap of fields and
            // cells that needs no more room than it freed.
            if (inPlace && ! changeAsRecorded.has_value())
                store.applyChange (from.back().notes);
            else
                store.restore (current.notes);
            if (inPlace && changeAsRecorded.has_value())
                from.back().notes = std::move (*changeAsRecorded);
            throw;
        }
    }
    catch (...)
    {
        to.pop_back();
        throw;
    }

    // From here on nothing takes memory.
    lastEdit = 0;
    // The step pushed onto `to` holds the content now: its newest step becomes a change from it.
    if (to.size() > 1 && current.notes != nullptr)
    {
        auto& newest = to[to.size() - 2];
        commitRebase (newest, std::move (rebased));
        heldBytes -= newest.bytes;
        count (newest, current);
    }
    if (inPlace)
        forth.notes = std::move (from.back().notes);
    heldBytes -= from.back().bytes;
    from.pop_back();
    base = result.notes;
    count (forth, result);
    to.back() = std::move (forth);
    trim (to);
    return result;
}

UndoSnapshot UndoHistory::undo (const UndoSnapshot& current, NoteStore& store, const Finish& finish)
{
    settle();
    return stepBack (undoStack, redoStack, current, store, finish);
}

UndoSnapshot UndoHistory::redo (const UndoSnapshot& current, NoteStore& store, const Finish& finish)
{
    settle();
    return stepBack (redoStack, undoStack, current, store, finish);
}

bool UndoHistory::newestHolds (const UndoSnapshot& content) const noexcept
{
    if (undoStack.empty())
        return false;
    const auto& newest = undoStack.back().content;
    return newest.notes != nullptr && newest.notes == content.notes && newest.ccLanes == content.ccLanes
           && sameGroove (newest.groove, content.groove) && newest.states == content.states
           && newest.currentStateId == content.currentStateId && newest.nextStateId == content.nextStateId;
}

void UndoHistory::trim (Stack& stack)
{
    while ((int) stack.size() > maxSteps)
        drop (stack);
    while (heldBytes > budget && stack.size() > 1)
    {
        drop (stack);
        ++droppedForMemory;
    }
}

void UndoHistory::drop (Stack& stack)
{
    auto& oldest = stack.front();
    heldBytes -= oldest.bytes;
    if (oldest.bytes >= worthHandingOver)
    {
        // Handing over takes a little memory; without it the step is freed here, late or not.
        LateRelease::releaseOrDestroy (std::move (oldest));
    }
    stack.pop_front();
}

void UndoHistory::setByteBudget (std::size_t bytes)
{
    settle();
    budget = bytes;
    trim (undoStack);
    trim (redoStack);
}

void UndoHistory::clear()
{
    settle();
    lastEdit = 0;
    while (! undoStack.empty())
        drop (undoStack);
    while (! redoStack.empty())
        drop (redoStack);
    heldBytes = 0;
    base.reset();
}

} // namespace glimmerkey::model
