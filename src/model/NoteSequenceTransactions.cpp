#include "model/NoteSequence.h"

namespace glimmerkey::model
{
namespace
{
/** Whether two note lists hold the same notes: shared cells, or, where an edit made a new cell,
    equal notes (a drag that ends where it began made new cells and changed nothing). */
bool sameCells (const NoteStore::SharedCells& a, const NoteStore::SharedCells& b) noexcept
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->size() != b->size())
        return false;
    for (size_t i = 0; i < a->size(); ++i)
    {
        const auto& x = (*a)[i];
        const auto& y = (*b)[i];
        if (x != y && (x == nullptr || y == nullptr || ! (*x == *y)))
            return false;
    }
    return true;
}

bool sameGroove (const SequenceGroove& a, const SequenceGroove& b) noexcept
{
    return a.swing == b.swing && a.curve == b.curve && a.stepsPerBeat == b.stepsPerBeat && a.active == b.active;
}
} // namespace

void NoteSequence::beginTransaction()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    openTransactions.push_back ({ makeUndoEntryLocked(), states, lanePublisher.version() });
    ++batchDepth;
}

void NoteSequence::endTransaction (bool keep)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (openTransactions.empty())
        return;
    auto transaction = std::move (openTransactions.back());
    openTransactions.pop_back();

    // The outermost step publishes before it is recorded, inside a batch too: an edit refused
    // there (too many chopped parts to play) is put back, and then records nothing.
    if (keep && openTransactions.empty() && publishPending)
    {
        publishPending = false;
        publishNowLocked();
    }
    const auto& before = transaction.before;
    const bool notesChanged = ! sameCells (before.notes, store.cells());
    const bool lanesChanged = lanePublisher.version() != transaction.lanesVersionBefore;
    const bool grooveChanged = ! sameGroove (before.groove, grooveValues);
    const bool statesChanged = states.list() != before.states || states.current() != before.currentStateId
                               || states.next() != before.nextStateId;

    if (! keep)
    {
        if (notesChanged)
            store.restore (before.notes);
        if (lanesChanged)
        {
            lanes.setAll (lanesOf (before.ccLanes));
            republishCCLanesLocked();
        }
        grooveValues = before.groove;
        const bool queueChanged = states.pendingNotes() != transaction.statesBefore.pendingNotes();
        states = transaction.statesBefore;
        if (notesChanged || queueChanged)
            publishPending = true;
    }
    else if (openTransactions.empty() && (notesChanged || lanesChanged || grooveChanged || statesChanged))
    {
        // A caller that recorded the step itself just before the transaction gets no second one.
        if (! history.newestHolds (before))
            history.pushEdit (before, makeUndoEntryLocked());
    }

    if (--batchDepth <= 0)
    {
        batchDepth = 0;
        if (publishPending)
        {
            publishPending = false;
            publishNotes();
        }
    }
}

void NoteSequence::publishTransactionStep()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (! publishPending)
        return;
    publishPending = false;
    publishNowLocked();
}

} // namespace glimmerkey::model
