#pragma once

#include "model/NoteSequence.h"

#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{

/** The notes an open generator dialog would create, heard together with the playing sketch: they
    are merged with the source's notes into the merge sequence, each under an id that does not
    collide with the sketch's and stays the same when the same note is merged again. Message thread. */
class PendingMerge
{
public:
    static constexpr int idBase = 0x10000000;

    /** `playsFromPlaylist`: the block plays the playlist sequence rather than the main one (the
        playlist with more than the main sequence in it, or a pattern of its own bound to the roll). */
    PendingMerge (model::NoteSequence& merge, model::NoteSequence& main, model::NoteSequence& playlist,
                  const std::atomic<bool>& playsFromPlaylist);

    void setPendingNotes (const model::NoteSequence::NoteList& notes);
    /** Rebuilds when the playing source or its version changed since the last merge. */
    void refreshPendingMerge();
    void clearPendingNotes();

    bool isActive() const noexcept { return active.load(); }
    uint64_t mergeHash() const noexcept { return hash; }

    /** A hash of what makes a note itself: number, pitch offset, start, length, velocity, pitch points. */
    static uint64_t contentHash (const model::NoteData& note) noexcept;

private:
    void rebuild();

    model::NoteSequence& mergeSequence;
    model::NoteSequence& mainSequence;
    model::NoteSequence& playlistSequence;
    const std::atomic<bool>& playlistPlays;
    model::NoteSequence::NoteList pending;
    std::atomic<bool> active { false };
    bool sourceWasPlaylist = false;
    uint64_t sourceVersion = 0;
    uint64_t hash = 0;
};

} // namespace glimmerkey::processor
