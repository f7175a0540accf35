#include "model/NoteSequence.h"

#include "model/sequence/LateRelease.h"

#include <algorithm>
#include <new>

namespace glimmerkey::model
{

//==============================================================================
NoteSequence::NoteSequence() = default;

NoteSequence::~NoteSequence() = default;

void NoteSequence::publishNotes()
{
    if (batchDepth > 0)
    {
        publishPending = true;
        return;
    }
    publishNowLocked();
}

bool NoteSequence::publishNowLocked()
{
    // What plays once published, for a refused publish to go back to (the roll's next look at the
    // notes shares the same list): made first, so that running short of memory for it leaves
    // nothing published that the store could not go back to.
    auto cells = store.cells();
    if (publisher.publish (store, states.pendingNotes()))
    {
        publishedCells = std::move (cells);
        publishedPendingNotes = states.pendingNotes();
        history.settle(); // a step recorded before the edit now holds an edit that plays
        roundsAtRest = 0;
        return true;
    }
    // The edits since the last publish would chop more parts than can play: the notes go back to
    // what plays, a state queued since leaves the queue, and a step recorded for them goes too.
    store.restore (publishedCells);
    if (states.pendingNotes() != publishedPendingNotes)
        states.clearQueue();
    history.withdrawBefore();
    refusals.partsAskedFor = publisher.partsRefused();
    ++refusals.count;
    return false;
}

void NoteSequence::releaseRetiredNotes()
{
    publisher.releaseRetired (store);
    // After an edit of every note of a big sketch the store keeps the replaced cells, a whole
    // copy of its notes, for the next step to refill instead of allocating: worth it while a drag
    // or a held key goes on, dead weight once the sketch rests.
    if (! openTransactions.empty() || batchDepth > 0)
    {
        roundsAtRest = 0;
        return;
    }
    if (roundsAtRest < idleRoundsBeforeSpareCellsGo)
    {
        ++roundsAtRest;
        return;
    }
    store.letReusableCellsGo(); // without the memory to hand them over, tried again next round
}

void NoteSequence::readSnapshotForAudio (NoteSnapshotReader& reader) noexcept
{
    publisher.read (reader);
}

//==============================================================================
int NoteSequence::addNote (NoteData note)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    note.id = store.takeNoteId();
    // A note read from a file keeps its group: the next new group must not reuse that number.
    store.raiseGroupCounterPast (note.groupId);
    note.fillDefaultExpressionCurves();
    const int id = store.append (std::move (note)).id;
    publishNotes();
    return id;
}

void NoteSequence::replaceAllNotes (const NoteList& list)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.assign (list); // assigned over the notes there, reusing their storage
    store.raiseCountersPast (store.notes());
    publishNotes();
}

void NoteSequence::replaceAllNotes (NoteList&& list)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.assign (std::move (list));
    store.raiseCountersPast (store.notes());
    publishNotes();
}

void NoteSequence::setNotesWithNewIds (const NoteList& list)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.rewrite ([&] (NoteList& notes) {
        notes.clear();
        notes.reserve (list.size());
        for (const auto& n : list)
        {
            notes.push_back (n);
            notes.back().id = store.takeNoteId();
            store.raiseGroupCounterPast (n.groupId);
        }
    });
    publishNotes();
}

void NoteSequence::replaceAllNotesWithNewIds (NoteList&& list)
{
    NoteList replaced;
    {
        std::lock_guard<std::mutex> lock (sequenceMutex);
        store.rewrite ([&] (NoteList& notes) {
            replaced.swap (notes);
            notes = std::move (list);
            for (auto& n : notes)
            {
                n.id = store.takeNoteId();
                n.fillDefaultExpressionCurves();
                store.raiseGroupCounterPast (n.groupId);
            }
        });
        publishNotes();
    }
    // A restore or import over thousands of notes lets go of as many notes' curves: the release
    // thread frees them while this thread goes on (a few notes are freed here, sooner).
    constexpr std::size_t worthHandingOver = 1024;
    if (replaced.size() >= worthHandingOver)
        LateRelease::shared().release (std::move (replaced));
}

void NoteSequence::clearNotes()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.removeIf ([] (const NoteData&) { return true; });
    publishNotes();
}

void NoteSequence::copyNotes (NoteList& out) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    out = store.notes();
}

NoteSequence::NoteList NoteSequence::copyNotes() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return store.notes();
}

int NoteSequence::noteCount() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return (int) store.size();
}

int NoteSequence::countSoloNotes() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const auto& notes = store.notes();
    return (int) std::count_if (notes.begin(), notes.end(), [] (const NoteData& n) { return n.solo; });
}

std::optional<NoteData> NoteSequence::findNote (int id) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (const auto* n = store.find (id))
        return *n;
    return std::nullopt;
}

NoteSequence::SharedNoteCells NoteSequence::shareNoteCells()
{
    // The store copies only the notes written since its last list, so a reader that compares
    // cells sees which notes changed without copying any.
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return store.cells();
}

//==============================================================================
void NoteSequence::beginBatch()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    ++batchDepth;
}

void NoteSequence::endBatch()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (batchDepth <= 0)
        return;
    if (--batchDepth == 0 && publishPending)
    {
        publishPending = false;
        try
        {
            publishNotes();
        }
        catch (const std::bad_alloc&)
        {
            // A batch records no undo step to go back to: it goes back to what plays, as a
            // publish refused for too many parts does, so that what is shown is what is heard.
            store.restore (publishedCells);
            if (states.pendingNotes() != publishedPendingNotes)
                states.clearQueue();
            history.withdrawBefore();
            ++memoryRefusals;
            throw;
        }
    }
}

//==============================================================================
SequenceGroove NoteSequence::groove() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return grooveValues;
}

void NoteSequence::setGroove (const SequenceGroove& values)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    grooveValues = values;
}

} // namespace glimmerkey::model
