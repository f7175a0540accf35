#include "processor/PendingMerge.h"

#include <algorithm>
#include <cstring>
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
    pending = notes;
    rebuild();
}

void PendingMerge::refreshPendingMerge()
{
    if (! active.load())
        return;
    const bool fromPlaylist = playlistPlays.load();
    const auto& source = fromPlaylist ? playlistSequence : mainSequence;
    if (fromPlaylist != sourceWasPlaylist || source.version() != sourceVersion)
        rebuild();
}

void PendingMerge::clearPendingNotes()
{
    if (! active.exchange (false))
        return;
    pending.clear();
    hash = 0;
}

void PendingMerge::rebuild()
{
    const bool fromPlaylist = playlistPlays.load();
    auto& source = fromPlaylist ? playlistSequence : mainSequence;
    sourceWasPlaylist = fromPlaylist;

    model::NoteSequence::NoteList merged;
    {
        const std::lock_guard<std::mutex> lock (source.mutex());
        source.copyNotesLocked (merged);
        sourceVersion = source.version();
    }

    int64_t largest = 0;
    bool anySolo = false;
    std::unordered_set<int64_t> used;
    used.reserve (merged.size() + pending.size());
    for (const auto& note : merged)
    {
        largest = std::max<int64_t> (largest, note.id);
        anySolo = anySolo || note.solo;
        used.insert (note.id);
    }
    const int64_t base = std::max<int64_t> (largest + 1, idBase);

    uint64_t running = 0;
    merged.reserve (merged.size() + pending.size());
    for (const auto& note : pending)
    {
        int64_t id = base + (int64_t) (contentHash (note) & 0x07FFFFFFu);
        while (used.count (id) != 0)
            ++id;
        if (id > std::numeric_limits<int>::max())
            continue; // no room left for a distinct id: the note is left out rather than aliased
        used.insert (id);
        auto copy = note;
        copy.id = (int) id;
        copy.groupId = 0;
        copy.ghosted = false;
        copy.solo = anySolo;
        merged.push_back (std::move (copy));
        combine (running, (uint64_t) id);
    }
    combine (running, sourceVersion);
    combine (running, fromPlaylist ? 1u : 0u);

    if (! active.load() || running != hash)
    {
        hash = running;
        mergeSequence.replaceAllNotes (merged);
        active.store (true);
    }
}

} // namespace glimmerkey::processor
