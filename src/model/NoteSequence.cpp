#include "model/NoteSequence.h"

#include "model/NoteExpansion.h"

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
    const NoteSequence::NoteList emptyNoteList;
}

//==============================================================================
const NoteData* NoteSequence::PublishedNotes::findById (int id) const noexcept
{
    const auto it = std::lower_bound (idIndex.begin(), idIndex.end(), id,
                                      [] (const IdIndexEntry& e, int wanted) { return e.id < wanted; });
    if (it == idIndex.end() || it->id != id)
        return nullptr;
    return &(*playbackNotes)[(size_t) it->index];
}

//==============================================================================
NoteSequence::NoteSequence()
    : states (std::make_shared<const StateList>())
{
    auto initial = std::make_shared<PublishedNotes>();
    initial->version = 0;
    initial->sourceNotes = std::make_shared<NoteList>();
    initial->playbackNotes = initial->sourceNotes;
    currentSnapshot = initial;
    audioSnapshot.store (initial.get());
}

NoteSequence::~NoteSequence()
{
    audioSnapshot.store (nullptr);
}

//==============================================================================
void NoteSequence::buildPlaybackLists (PublishedNotes& snapshot)
{
    // A recycled snapshot may bring an expanded list of its own to reuse.
    auto spareExpanded = std::const_pointer_cast<NoteList> (std::move (snapshot.playbackNotes));
    snapshot.pendingStatePlaybackNotes.reset();

    expandedIds.beginPass();
    if (containsChoppedNotes (*snapshot.sourceNotes))
    {
        auto expanded = spareExpanded != nullptr ? std::move (spareExpanded) : std::make_shared<NoteList>();
        expandNotesForExport (*snapshot.sourceNotes, *expanded, expandedIds);
        snapshot.playbackNotes = std::move (expanded);
    }
    else
    {
        snapshot.playbackNotes = snapshot.sourceNotes;
    }

    if (snapshot.pendingStateNotes != nullptr)
    {
        if (containsChoppedNotes (*snapshot.pendingStateNotes))
        {
            auto expanded = std::make_shared<NoteList>();
            expandNotesForExport (*snapshot.pendingStateNotes, *expanded, expandedIds);
            snapshot.pendingStatePlaybackNotes = std::move (expanded);
        }
        else
        {
            snapshot.pendingStatePlaybackNotes = snapshot.pendingStateNotes;
        }
    }
    expandedIds.endPass();

    const auto& playing = *snapshot.playbackNotes;
    snapshot.idIndex.resize (playing.size());
    for (size_t i = 0; i < playing.size(); ++i)
        snapshot.idIndex[i] = { playing[i].id, (int) i };
    const auto byIdThenIndex = [] (const IdIndexEntry& a, const IdIndexEntry& b) { return a.id != b.id ? a.id < b.id : a.index < b.index; };
    // Lists usually keep their ids in order (flattened notes always do): skip the sort then.
    if (! std::is_sorted (snapshot.idIndex.begin(), snapshot.idIndex.end(), byIdThenIndex))
        std::sort (snapshot.idIndex.begin(), snapshot.idIndex.end(), byIdThenIndex);
}

std::shared_ptr<NoteSequence::PublishedNotes> NoteSequence::takeSpareSnapshot()
{
    if (spareSnapshots.empty())
        return std::make_shared<PublishedNotes>();
    auto spare = std::move (spareSnapshots.back());
    spareSnapshots.pop_back();
    return spare;
}

void NoteSequence::recycleSnapshot (std::shared_ptr<PublishedNotes>&& retired)
{
    // Only this sequence ever holds a snapshot; the audio thread reads through a raw pointer,
    // which the caller has checked against the hazard slot. Anything else sharing it: let go.
    if (retired == nullptr || retired.use_count() != 1 || spareSnapshots.size() >= maxSpareSnapshots)
        return;

    auto& spare = *retired;
    spare.pendingStateNotes.reset();
    spare.pendingStatePlaybackNotes.reset();
    if (spare.playbackNotes == spare.sourceNotes)
        spare.playbackNotes.reset();
    // A list is refilled only when this snapshot is its one holder (a state, an undo entry or a
    // reader on the message thread may share a note list: such a list is never written again).
    if (spare.sourceNotes.use_count() != 1)
        spare.sourceNotes.reset();
    if (spare.playbackNotes.use_count() != 1)
        spare.playbackNotes.reset();
    spareSnapshots.push_back (std::move (retired));
}

void NoteSequence::publishNotes()
{
    if (batchDepth > 0)
    {
        publishPending = true;
        return;
    }

    auto snapshot = takeSpareSnapshot();
    snapshot->version = publishedVersion.load() + 1;

    // Every list a snapshot holds was made as a mutable NoteList, so a recycled one may be refilled;
    // assigning over its notes reuses their storage instead of allocating each curve anew.
    auto source = std::const_pointer_cast<NoteList> (std::move (snapshot->sourceNotes));
    if (source != nullptr && source->capacity() > 2 * notes.size() + 256)
        source.reset(); // far too big for what it holds now: give the memory back
    if (source != nullptr)
        *source = notes;
    else
        source = std::make_shared<NoteList> (notes);
    snapshot->sourceNotes = std::move (source);
    snapshot->pendingStateNotes = pendingStateNotes;
    buildPlaybackLists (*snapshot);

    if (currentSnapshot != nullptr)
        retiredSnapshots.push_back (std::move (currentSnapshot));
    currentSnapshot = snapshot;
    audioSnapshot.exchange (snapshot.get(), std::memory_order_seq_cst);
    publishedVersion.store (snapshot->version);
    releaseRetiredNotes();
}

void NoteSequence::releaseRetiredNotes()
{
    // The audio thread marks the snapshot it reads before checking that it is still current, so a
    // retired snapshot it does not mark now is one it can no longer reach.
    const auto* inUse = audioInUse.load (std::memory_order_seq_cst);
    size_t kept = 0;
    for (size_t i = 0; i < retiredSnapshots.size(); ++i)
    {
        auto retired = std::move (retiredSnapshots[i]);
        if (retired.get() == inUse)
            retiredSnapshots[kept++] = std::move (retired);
        else
            recycleSnapshot (std::move (retired));
    }
    retiredSnapshots.resize (kept);
}

void NoteSequence::readSnapshotForAudio (NoteSnapshotReader& reader) noexcept
{
    reader.release();
    const PublishedNotes* marked = nullptr;
    for (;;)
    {
        marked = audioSnapshot.load (std::memory_order_seq_cst);
        audioInUse.exchange (marked, std::memory_order_seq_cst);
        if (audioSnapshot.load (std::memory_order_seq_cst) == marked)
            break;
    }
    reader.sequence = this;
    reader.snapshot = marked;
}

const NoteSequence::NoteList& NoteSnapshotReader::notes() const noexcept
{
    return snapshot != nullptr ? snapshot->notes() : emptyNoteList;
}

void NoteSnapshotReader::release() noexcept
{
    if (sequence != nullptr)
        sequence->audioInUse.store (nullptr, std::memory_order_seq_cst);
    sequence = nullptr;
    snapshot = nullptr;
}

//==============================================================================
void NoteSequence::raiseCountersPast (const NoteList& list)
{
    for (const auto& n : list)
    {
        nextNoteId = std::max (nextNoteId, n.id + 1);
        nextGroupId = std::max (nextGroupId, n.groupId + 1);
    }
}

int NoteSequence::addNote (NoteData note)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    note.id = nextNoteId++;
    // A note read from a file keeps its group: the next new group must not reuse that number.
    nextGroupId = std::max (nextGroupId, note.groupId + 1);
    note.fillDefaultExpressionCurves();
    notes.push_back (std::move (note));
    publishNotes();
    return notes.back().id;
}

void NoteSequence::replaceAllNotes (const NoteList& list)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    notes = list; // assigned over the notes there, reusing their storage
    raiseCountersPast (notes);
    publishNotes();
}

void NoteSequence::replaceAllNotes (NoteList&& list)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    notes = std::move (list);
    raiseCountersPast (notes);
    publishNotes();
}

void NoteSequence::setNotesWithNewIds (const NoteList& list)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    notes.clear();
    notes.reserve (list.size());
    for (const auto& n : list)
    {
        notes.push_back (n);
        notes.back().id = nextNoteId++;
        nextGroupId = std::max (nextGroupId, n.groupId + 1);
    }
    publishNotes();
}

void NoteSequence::replaceAllNotesWithNewIds (NoteList&& list)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    notes = std::move (list);
    for (auto& n : notes)
    {
        n.id = nextNoteId++;
        n.fillDefaultExpressionCurves();
        nextGroupId = std::max (nextGroupId, n.groupId + 1);
    }
    publishNotes();
}

void NoteSequence::clearNotes()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    notes.clear();
    publishNotes();
}

void NoteSequence::copyNotes (NoteList& out) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    out = notes;
}

NoteSequence::NoteList NoteSequence::copyNotes() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return notes;
}

int NoteSequence::noteCount() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return (int) notes.size();
}

int NoteSequence::countSoloNotes() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return (int) std::count_if (notes.begin(), notes.end(), [] (const NoteData& n) { return n.solo; });
}

std::optional<NoteData> NoteSequence::findNote (int id) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    for (const auto& n : notes)
        if (n.id == id)
            return n;
    return std::nullopt;
}

NoteData* NoteSequence::findNoteLocked (int id) noexcept
{
    for (auto& n : notes)
        if (n.id == id)
            return &n;
    return nullptr;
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
        publishNotes();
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
