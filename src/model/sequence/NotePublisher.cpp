#include "model/sequence/NotePublisher.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <iterator>

namespace glimmerkey::model
{

NotePublisher::NotePublisher()
{
    auto initial = std::make_shared<PublishedNotes>();
    current = initial;
    audioSlot.publish (initial.get());
}

NotePublisher::~NotePublisher()
{
    audioSlot.publish (nullptr);
}

std::shared_ptr<PublishedNotes> NotePublisher::takeSpare()
{
    if (spares.empty())
        return std::make_shared<PublishedNotes>();
    auto spare = std::move (spares.back());
    spares.pop_back();
    return spare;
}

void NotePublisher::recycle (std::shared_ptr<PublishedNotes>&& old)
{
    // Only this publisher ever holds a snapshot; the audio thread reads through a raw pointer,
    // which the caller has checked against the hazard slot.
    if (old == nullptr || old.use_count() != 1 || spares.size() >= maxSpares)
        return;
    // What the snapshot shares goes now; its own lists keep their room for the next fill.
    old->pendingStateNotes.reset();
    old->pendingStatePlaybackNotes.reset();
    spares.push_back (std::move (old));
}

void NotePublisher::collectDroppedCells (NoteStore& store)
{
    store.takeDroppedCells (spareCellList);
    if (spareCellList.empty())
        return;
    const uint64_t lastReader = current->version;
    if (! droppedCells.empty() && droppedCells.back().lastReader == lastReader)
    {
        auto& batch = droppedCells.back().cells;
        std::move (spareCellList.begin(), spareCellList.end(), std::back_inserter (batch));
        spareCellList.clear();
        return;
    }
    droppedCells.push_back ({ lastReader, std::move (spareCellList) });
    spareCellList = {};
}

bool NotePublisher::publish (NoteStore& store, const std::shared_ptr<const NoteList>& pendingStateNotes)
{
    const auto& cells = store.currentCells();
    collectDroppedCells (store);

    auto snapshot = takeSpare();
    snapshot->version = publishedVersion.load() + 1;
    snapshot->pendingStateNotes = pendingStateNotes;

    const PublishedNotes* previous = current.get();
    const bool timed = publishTimings.enabled.load (std::memory_order_relaxed);
    const double startMs = timed ? juce::Time::getMillisecondCounterHiRes() : 0.0;
    builder.setTimingExpansions (timed);
    // Ids of parts the lists played before are handed out again only once a pass has ended
    // without them: a pass that runs out while they are still held ends, and the lists are
    // built once more. Only lists that need more ids than there are are refused.
    for (int attempt = 0;; ++attempt)
    {
        builder.begin();
        builder.build (snapshot->playing, cells, store.choppedFlags(), previous != nullptr ? &previous->playing : nullptr);
        snapshot->pendingStatePlaybackNotes.reset();
        if (pendingStateNotes != nullptr)
        {
            if (previous != nullptr && previous->pendingStateNotes == pendingStateNotes
                && previous->pendingStatePlaybackNotes != nullptr)
            {
                // The same state stays queued: it plays on as it was published.
                snapshot->pendingStatePlaybackNotes = previous->pendingStatePlaybackNotes;
                builder.keep (*snapshot->pendingStatePlaybackNotes);
            }
            else
            {
                auto pending = std::make_shared<PublishedNoteList>();
                builder.build (*pending, pendingStateNotes, nullptr);
                snapshot->pendingStatePlaybackNotes = std::move (pending);
            }
        }
        const bool ranOut = builder.ranOutOfIds();
        const size_t asked = builder.partsAskedFor();
        builder.finish();
        if (! ranOut)
            break;
        if (attempt > 0)
        {
            // Parts without an id of their own would sound as one another: the lists are not
            // played.
            refusedParts = asked;
            snapshot->pendingStateNotes.reset();
            snapshot->pendingStatePlaybackNotes.reset();
            recycle (std::move (snapshot));
            return false;
        }
    }
    if (timed)
        publishTimings.record ((float) (juce::Time::getMillisecondCounterHiRes() - startMs), (float) builder.expansionMs());

    if (current != nullptr)
        retired.push_back (std::move (current));
    current = snapshot;
    audioSlot.publish (snapshot.get());
    publishedVersion.store (snapshot->version);
    releaseRetiredSnapshots (store);
    return true;
}

void NotePublisher::releaseRetired (NoteStore& store)
{
    collectDroppedCells (store);
    releaseRetiredSnapshots (store);
}

void NotePublisher::releaseRetiredSnapshots (NoteStore& store)
{
    // The audio thread marks the snapshot it reads before checking that it is still current, so a
    // retired snapshot it does not mark now is one it can no longer reach.
    size_t kept = 0;
    for (size_t i = 0; i < retired.size(); ++i)
    {
        auto old = std::move (retired[i]);
        if (audioSlot.isInUse (old.get()))
            retired[kept++] = std::move (old);
        else
            recycle (std::move (old));
    }
    retired.resize (kept);

    // Dropped cells can go once every snapshot that may read them has gone.
    uint64_t oldestLive = current->version;
    for (const auto& r : retired)
        oldestLive = std::min (oldestLive, r->version);
    while (! droppedCells.empty() && droppedCells.front().lastReader < oldestLive)
    {
        store.keepForReuse (std::move (droppedCells.front().cells));
        droppedCells.pop_front();
    }
}

void NotePublisher::read (NoteSnapshotReader& reader) noexcept
{
    reader.release();
    reader.snapshot = audioSlot.acquire();
    reader.inUse = &audioSlot.inUseMark();
}

} // namespace glimmerkey::model
