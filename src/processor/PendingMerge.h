#pragma once

#include "model/NoteSequence.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace glimmerkey::processor
{

/** The notes an open generator dialog would create, heard together with the playing sketch: they
    are merged with the source's notes into the merge sequence, each under an id that does not
    collide with the sketch's and stays the same when the same note is merged again. Message thread.

    The merge holds the source's notes first, place for place, then the pending ones. An edit of
    the source that keeps its notes where they were (a drag, a transpose) reaches the merge as the
    notes whose cells changed, which the merge then plays from the source's own cells, shared
    rather than copied (a drag of every note costs a pointer per note). An edit that adds,
    removes or renumbers notes, or a solo that comes or goes, has the merge take the source's
    cells anew, shared as well (a pointer per note, no note copied or compared); new pending notes
    over a source the merge already holds replace only the pending notes after it, at the cost of
    those notes alone (a key typed in a generator dialog over a sketch of hundreds of thousands).
    Without the memory for a merge, it goes on playing what it played; the edit is tried
    again once the source changes once more, or after retryAfterRefreshes refreshes (about a
    second of the timer's ticks), not on every tick, which would keep the machine as full. */
class PendingMerge
{
public:
    static constexpr int idBase = 0x10000000;
    /** The refreshes a merge refused for lack of memory waits before it is tried again. */
    static constexpr int retryAfterRefreshes = 30;

    /** `playsFromPlaylist`: the block plays the playlist sequence rather than the main one (the
        playlist with more than the main sequence in it, or a pattern of its own bound to the roll). */
    PendingMerge (model::NoteSequence& merge, model::NoteSequence& main, model::NoteSequence& playlist,
                  const std::atomic<bool>& playsFromPlaylist);

    /** Throws std::bad_alloc, the merge left as it played, without the memory to merge. */
    void setPendingNotes (const model::NoteSequence::NoteList& notes);
    /** Follows the playing source when it or its version changed since the last merge, or when
        a refused merge's wait is over. Throws std::bad_alloc, the merge left as it played,
        without the memory to follow it. */
    void refreshPendingMerge();
    void clearPendingNotes();

    bool isActive() const noexcept { return active.load(); }
    uint64_t mergeHash() const noexcept { return hash; }
    /** Merges given up for lack of memory since the merge was made. */
    uint64_t refusedForMemory() const noexcept { return memoryRefusals; }

    /** A hash of what makes a note itself: number, pitch offset, start, length, velocity, pitch points. */
    static uint64_t contentHash (const model::NoteData& note) noexcept;

private:
    using SharedCells = model::NoteSequence::SharedNoteCells;

    model::NoteSequence& playingSource (bool fromPlaylist) noexcept;
    /** Takes the source's notes as they are now into the merge, refusing for lack of memory. */
    void follow (bool fromPlaylist, bool pendingChanged);
    /** Carries over the notes whose cells changed since `built`; false when the edit moved,
        added, removed or renumbered notes, or a solo came or went, so that a rebuild must. */
    bool followChangedNotes (const SharedCells& cells);
    void rebuild (const SharedCells& cells, bool fromPlaylist);
    uint64_t hashOf (uint64_t pendingIds, bool fromPlaylist) const noexcept;

    model::NoteSequence& mergeSequence;
    model::NoteSequence& mainSequence;
    model::NoteSequence& playlistSequence;
    const std::atomic<bool>& playlistPlays;
    model::NoteSequence::NoteList pending;
    std::atomic<bool> active { false };
    bool sourceWasPlaylist = false;
    uint64_t sourceVersion = 0;
    uint64_t hash = 0;
    uint64_t pendingIdsHash = 0;
    /** The source's cells the merge holds, at their places; null when the merge must be rebuilt. */
    SharedCells built;
    std::size_t soloNotes = 0;
    /** Where the pending notes' ids start: above every id of `built`. */
    int64_t pendingIdBase = idBase;
    uint64_t memoryRefusals = 0;
    /** Refreshes left before a merge refused for lack of memory is tried again (0: none waits). */
    int refreshesBeforeRetry = 0;
};

} // namespace glimmerkey::processor
