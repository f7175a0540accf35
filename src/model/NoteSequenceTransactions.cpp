#include "model/NoteSequence.h"

#include <new>
#include <utility>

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
    try
    {
        // The put-back of an edit refused for lack of memory finds its room made here: the
        // notes it hands back to their cells take it as shared cells do.
        if (openTransactions.empty())
            store.reserveForSharedCells (store.size());
        auto before = makeUndoEntryLocked();
        // Beside open dialogs' previews, what changed since the last look is an edit, carried
        // before the step starts from the content without them.
        if (openTransactions.empty())
            withoutPreviews.follow (before);
        openTransactions.push_back ({ std::move (before), states, lanePublisher.version(),
                                      openTransactions.empty() ? withoutPreviews : ContentWithoutPreviews {} });
    }
    catch (const std::bad_alloc&)
    {
        // Refused before it began: a step its caller recorded for it goes too.
        if (openTransactions.empty())
            history.withdrawBefore();
        throw;
    }
    ++batchDepth;
    // The notes the step puts back as they were share the cells the step holds of them.
    if (openTransactions.size() == 1)
        store.shareEqualCellsOf (openTransactions.back().before.notes);
}

void NoteSequence::endTransaction (bool keep, bool failed)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (openTransactions.empty())
        return;
    auto transaction = std::move (openTransactions.back());
    openTransactions.pop_back();
    const auto& before = transaction.before;
    const auto lanesVersionBefore = transaction.lanesVersionBefore;
    const auto changedSince = [&] {
        struct Changed
        {
            bool notes, lanes, groove, states;
        };
        return Changed { ! sameCells (before.notes, store.cells()), lanePublisher.version() != lanesVersionBefore,
                         ! sameGroove (before.groove, grooveValues),
                         states.list() != before.states || states.current() != before.currentStateId
                             || states.next() != before.nextStateId };
    };

    // Kept, the edit is published and its undo step recorded; without the memory for either it is
    // put back whole, as a cancelled one is, so that no edit stays in the sketch that undo cannot
    // take back (and the caller hears of it below).
    bool outOfMemory = false, unplayable = false;
    if (keep)
    {
        try
        {
            // The outermost step is recorded, then published, inside a batch too. Until the
            // publish settles it the step can be withdrawn: an edit refused there (too many
            // chopped parts to play, or no memory to publish) is put back and records nothing,
            // and what plays stays what the sketch goes back to.
            const auto changed = changedSince();
            bool recorded = false;
            if (openTransactions.empty() && (changed.notes || changed.lanes || changed.groove || changed.states))
            {
                // Beside open dialogs' previews the step goes from the content without them
                // before the edit to the same with the edit carried onto it: it holds no preview.
                // A refusal below puts that content back with the notes.
                const auto& withoutBefore = transaction.withoutPreviewsBefore;
                const bool besidePreviews = withoutBefore.isFollowing() && withoutPreviews.isFollowing();
                auto after = makeUndoEntryLocked();
                if (besidePreviews)
                    withoutPreviews.follow (after);
                const auto recordedBefore = besidePreviews ? withoutBefore.recorded (before) : before;
                // A caller that recorded the step itself just before the transaction gets no second one.
                if (! history.newestHolds (recordedBefore))
                {
                    const auto recordedAfter = besidePreviews ? withoutPreviews.recorded (after) : after;
                    // A bake's step worked out by its job, when it goes between the very lists
                    // the job saw (the content before it holding the same cells).
                    const bool changeKnown = changeAhead.has_value() && recordedAfter.notes == changeAhead->after
                                             && recordedBefore.notes != nullptr && changeAhead->before != nullptr
                                             && (recordedBefore.notes == changeAhead->before || *recordedBefore.notes == *changeAhead->before);
                    if (changeKnown)
                        history.pushEdit (recordedBefore, recordedAfter, std::move (changeAhead->back));
                    else
                        history.pushEdit (recordedBefore, recordedAfter);
                    recorded = true;
                }
            }
            if (openTransactions.empty() && publishPending)
            {
                publishPending = false;
                unplayable = ! publishNowLocked();
            }
            // Nothing to publish (lanes alone, or the notes published already): the step stays.
            if (recorded && ! unplayable)
                history.settle();
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory = true;
            keep = false;
            ++memoryRefusals;
        }
    }

    // Refused as unplayable, the notes are already back to what plays; the rest of the edit (lanes,
    // groove, states) goes back below as a cancelled one does.
    if (unplayable)
        keep = false;
    if (! keep)
    {
        // After a refusal (a step without memory, or an edit cut short by its exception) the
        // notes are put back unasked: asking would freeze a list of the edited notes, with
        // memory that is not there.
        const auto notesDiffer = [&] {
            // Comparing may have to make the cells of notes edited in place; without the memory
            // for them the notes are put back unasked, which is what a refusal does.
            try
            {
                return ! sameCells (before.notes, store.cells());
            }
            catch (const std::bad_alloc&)
            {
                return true;
            }
        };
        const bool notesChanged = ! unplayable && (outOfMemory || failed || notesDiffer());
        const bool lanesChanged = lanePublisher.version() != lanesVersionBefore;
        if (notesChanged)
            store.restore (before.notes);
        if (lanesChanged)
        {
            lanes.setAll (lanesOf (before.ccLanes));
            republishCCLanesLocked();
        }
        grooveValues = before.groove;
        const bool queueChanged = states.pendingNotes() != transaction.statesBefore.pendingNotes();
        states = std::move (transaction.statesBefore);
        if (notesChanged || queueChanged)
            publishPending = true;
        // The content is back to where the transaction began, and so is what it is without the
        // previews (an edit carried onto it would otherwise stay there after its refusal).
        if (openTransactions.empty() && transaction.withoutPreviewsBefore.isFollowing() && withoutPreviews.isFollowing())
            withoutPreviews = std::move (transaction.withoutPreviewsBefore);
        // A step its caller recorded just before a refused edit goes too: nothing of it played.
        if ((outOfMemory || unplayable || failed) && openTransactions.empty())
            history.withdrawBefore();
    }

    if (--batchDepth <= 0)
    {
        batchDepth = 0;
        if (publishPending)
        {
            publishPending = false;
            try
            {
                publishNotes();
            }
            catch (const std::bad_alloc&)
            {
                // The next publish carries it. Not thrown on: a cancel runs while an exception
                // unwinds, where a second one would end the app.
                publishPending = true;
            }
        }
    }
    if (openTransactions.empty())
    {
        store.shareEqualCellsOf (nullptr);
        changeAhead.reset();
    }
    if (outOfMemory)
        throw std::bad_alloc();
}

std::uint64_t NoteSequence::editsRefusedForMemory() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return memoryRefusals;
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
