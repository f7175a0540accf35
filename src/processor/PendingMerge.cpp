#include "processor/PendingMerge.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>
#include <unordered_set>

namespace glimmerkey::processor
{

namespace
{
void combine (uint64_t& h, uint64_t value) noexcept
{
    h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

uint64_t bitsOf (double value) noexcept
{
    if (value == 0.0)
        value = 0.0; // -0 and +0 hash alike
    uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

PendingMerge::PendingMerge (model::NoteSequence& merge, model::NoteSequence& main, model::NoteSequence& playlist,
                            const std::atomic<bool>& playsFromPlaylist)
    : mergeSequence (merge), mainSequence (main), playlistSequence (playlist), playlistPlays (playsFromPlaylist)
{
}

uint64_t PendingMerge::contentHash (const model::NoteData& note) noexcept
{
    uint64_t h = 0x5A17C0DEu;
    combine (h, (uint64_t) (int64_t) note.noteNumber);
    combine (h, bitsOf (note.microPitch));
    combine (h, bitsOf (note.startBeat));
    combine (h, bitsOf (note.lengthBeats));
    combine (h, (uint64_t) (int64_t) note.velocity);
    for (const auto& p : note.pitchPoints)
    {
        combine (h, bitsOf (p.time));
        combine (h, bitsOf (p.pitch));
    }
    return h;
}

void PendingMerge::setPendingNotes (const model::NoteSequence::NoteList& notes)
{
    // Copied whole before it is taken: a copy that runs short leaves the notes merged before.
    auto copy = notes;
    pending.swap (copy);
    follow (playlistPlays.load(), true);
}

void PendingMerge::refreshPendingMerge()
{
    if (! active.load())
        return;
    const bool fromPlaylist = playlistPlays.load();
    const bool retryDue = refreshesBeforeRetry > 0 && --refreshesBeforeRetry == 0;
    if (retryDue || fromPlaylist != sourceWasPlaylist || playingSource (fromPlaylist).version() != sourceVersion)
        follow (fromPlaylist, false);
}

void PendingMerge::clearPendingNotes()
{
    if (! active.exchange (false))
        return;
    pending.clear();
    hash = 0;
    refreshesBeforeRetry = 0;
    built.reset(); // the source's old notes are not kept alive for a merge that no longer plays
}

model::NoteSequence& PendingMerge::playingSource (bool fromPlaylist) noexcept
{
    return fromPlaylist ? playlistSequence : mainSequence;
}

uint64_t PendingMerge::hashOf (uint64_t pendingIds, bool fromPlaylist) const noexcept
{
    uint64_t running = pendingIds;
    combine (running, sourceVersion);
    combine (running, fromPlaylist ? 1u : 0u);
    return running;
}

void PendingMerge::follow (bool fromPlaylist, bool pendingChanged)
{
    auto& source = playingSource (fromPlaylist);
    const bool sameSource = fromPlaylist == sourceWasPlaylist;
    // Taken as tried before anything can fail: a version the memory did not suffice for is not
    // copied again on every tick of the window's timer, only once the source changes again.
    sourceWasPlaylist = fromPlaylist;
    sourceVersion = source.version(); // read first: an edit in between is merged on the next refresh
    try
    {
        const auto cells = source.shareNoteCells();
        if (pendingChanged || ! sameSource || ! active.load() || ! followChangedNotes (cells))
            rebuild (cells, fromPlaylist);
        refreshesBeforeRetry = 0;
    }
    catch (const std::bad_alloc&)
    {
        // What the merge's store holds may be half-way; the merge still plays its last publish,
        // and the next merge is made whole again.
        built.reset();
        ++memoryRefusals;
        refreshesBeforeRetry = retryAfterRefreshes;
        throw;
    }
}

bool PendingMerge::followChangedNotes (const SharedCells& cells)
{
    if (built == nullptr || cells == nullptr || cells->size() != built->size())
        return false;
    const auto& now = *cells;
    const auto& before = *built;

    std::vector<std::size_t> places;
    std::vector<model::NoteStore::Cell> changed;
    std::size_t solo = soloNotes;
    for (std::size_t c = 0; c < now.chunkCount(); ++c)
    {
        if (now.chunkAt (c) == before.chunkAt (c))
            continue; // the same chunk holds the same cells
        const std::size_t end = std::min (now.size(), (c + 1) * model::NoteCellList::chunkSize);
        for (std::size_t i = c * model::NoteCellList::chunkSize; i < end; ++i)
        {
            const auto& was = before[i];
            const auto& is = now[i];
            if (was == is)
                continue;
            if (was->id != is->id)
                return false; // the pending notes' ids stand above the source's: renumbered, they are chosen anew
            solo = solo - (was->solo ? 1 : 0) + (is->solo ? 1 : 0);
            places.push_back (i);
            changed.push_back (is);
        }
    }
    if ((solo > 0) != (soloNotes > 0))
        return false; // the pending notes follow the sketch's solo

    // The source's notes come first in the merge, at the places they hold in the source, and
    // play from the source's own cells: a drag of every note costs the merge a pointer per note,
    // not a copy of its curves.
    mergeSequence.shareCellsAt (places, changed);

    built = cells;
    soloNotes = solo;
    hash = hashOf (pendingIdsHash, sourceWasPlaylist);
    return true;
}

void PendingMerge::rebuild (const SharedCells& cells, bool fromPlaylist)
{
    // The merge holds these very cells at the source's places already (a new preview over a
    // source that has not changed since, a key typed in the dialog): only the pending notes after
    // them are replaced, and the source's notes are neither read nor copied nor compared.
    const bool sourceHeld = built != nullptr && built == cells;
    if (! sourceHeld)
    {
        int64_t largest = 0;
        std::size_t solo = 0;
        if (cells != nullptr)
            for (const auto& cell : *cells)
            {
                largest = std::max<int64_t> (largest, cell->id);
                solo += cell->solo ? 1 : 0;
            }
        pendingIdBase = std::max<int64_t> (largest + 1, idBase);
        soloNotes = solo;
    }

    // Every id from the base up lies above the source's, so the pending notes only need to keep
    // clear of each other.
    std::vector<int> ids;
    ids.reserve (pending.size());
    std::unordered_set<int64_t> used;
    used.reserve (pending.size());
    uint64_t pendingIds = 0;
    for (const auto& note : pending)
    {
        int64_t id = pendingIdBase + (int64_t) (contentHash (note) & 0x07FFFFFFu);
        while (used.count (id) != 0)
            ++id;
        if (id > std::numeric_limits<int>::max())
        {
            ids.push_back (-1); // no room left for a distinct id: the note is left out rather than aliased
            continue;
        }
        used.insert (id);
        ids.push_back ((int) id);
        combine (pendingIds, (uint64_t) id);
    }
    const auto running = hashOf (pendingIds, fromPlaylist);
    if (active.load() && sourceHeld && running == hash)
        return; // the same pending notes over the same source: nothing to republish

    model::NoteSequence::NoteList tail;
    tail.reserve (pending.size());
    for (std::size_t k = 0; k < pending.size(); ++k)
    {
        if (ids[k] < 0)
            continue;
        auto copy = pending[k];
        copy.id = ids[k];
        copy.groupId = 0;
        copy.ghosted = false;
        copy.solo = soloNotes > 0;
        tail.push_back (std::move (copy));
    }
    // The source's notes come first and play from the source's own cells, shared rather than
    // copied: a preview over a big sketch costs a pointer per source note at most, and what the
    // pending notes cost.
    if (sourceHeld)
        mergeSequence.replaceNotesFrom (cells->size(), std::move (tail));
    else
        mergeSequence.shareCellsThen (cells, std::move (tail));

    hash = running;
    pendingIdsHash = pendingIds;
    built = cells;
    active.store (true);
}

} // namespace glimmerkey::processor
