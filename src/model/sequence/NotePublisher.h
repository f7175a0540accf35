#pragma once

#include "model/sequence/NoteSnapshotReader.h"
#include "model/sequence/PublishedNoteListBuilder.h"
#include "model/sequence/PublishedNotes.h"
#include "model/sequence/PublishTimings.h"

#include "rt/HazardSlot.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** Publishes a sequence's notes to the audio thread as immutable snapshots.

    The audio thread takes the current snapshot through a one-slot hazard pointer (read) and never
    locks, allocates or frees; the writer frees a replaced snapshot only once the audio thread no
    longer marks it. A snapshot reads the store's note cells through plain pointers, so publishing
    after an edit costs the changed notes and a walk over pointers, not a copy of every note. The
    cells the store lets go are kept here, tagged with the newest snapshot that may read them, until
    every snapshot that old is gone. All but read() run on the writer's side under the sequence's
    mutex. */
class NotePublisher
{
public:
    using NoteList = std::vector<NoteData>;

    NotePublisher();
    ~NotePublisher();

    NotePublisher (const NotePublisher&) = delete;
    NotePublisher& operator= (const NotePublisher&) = delete;

    /** Publishes the store's notes, and the queued state's notes (null when none), as the next
        version. False, publishing nothing (what plays stays), when they chop more parts than can
        play (partsRefused() then says how many they would). */
    bool publish (NoteStore& store, const std::shared_ptr<const NoteList>& pendingStateNotes);
    /** The chopped parts the last refused publish asked for. */
    size_t partsRefused() const noexcept { return refusedParts; }
    /** Frees replaced snapshots the audio thread no longer reads, and the cells only they read. */
    void releaseRetired (NoteStore& store);
    /** Version of the last published snapshot (any thread). */
    uint64_t version() const noexcept { return publishedVersion.load(); }

    /** The trace's figures of this publisher's rebuilds. */
    PublishTimings& timings() noexcept { return publishTimings; }

    /** Audio thread: marks the current snapshot as in use and hands it to the reader. One open
        reader per publisher. */
    void read (NoteSnapshotReader& reader) noexcept;

private:
    /** A snapshot to fill: a recycled one when the pool has one, else a new one. */
    std::shared_ptr<PublishedNotes> takeSpare();
    /** Keeps a retired snapshot nobody reads any more for the next publish (the pool is bounded). */
    void recycle (std::shared_ptr<PublishedNotes>&& retired);
    /** Takes the cells the store let go, which snapshots up to the current one may read. */
    void collectDroppedCells (NoteStore& store);
    /** Lets go of retired snapshots nobody reads and hands the dropped cells no snapshot can
        read any more back to the store, which refills the ones nobody else holds. */
    void releaseRetiredSnapshots (NoteStore& store);

    struct DroppedCells
    {
        uint64_t lastReader = 0; ///< the newest snapshot that may read them
        NoteStore::Cells cells;
    };

    std::atomic<uint64_t> publishedVersion { 0 };
    // Snapshots are created mutable so that a retired one can be refilled; once published they
    // are only read until they are retired and nobody reads them any more.
    std::shared_ptr<PublishedNotes> current;
    std::vector<std::shared_ptr<PublishedNotes>> retired;
    std::vector<std::shared_ptr<PublishedNotes>> spares;
    /** One spare is enough for back-to-back publishes (each retires the snapshot the next one
        refills). */
    static constexpr size_t maxSpares = 1;
    rt::HazardSlot<PublishedNotes> audioSlot;
    PublishedNoteListBuilder builder;
    PublishTimings publishTimings;
    std::deque<DroppedCells> droppedCells;
    NoteStore::Cells spareCellList;
    size_t refusedParts = 0;
};

} // namespace glimmerkey::model
