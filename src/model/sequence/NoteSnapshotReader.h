#pragma once

#include "model/sequence/PublishedNotes.h"

#include <atomic>
#include <cstdint>

namespace glimmerkey::model
{

/** The audio thread's handle on one published note snapshot: the snapshot stays alive and
    unchanged until release(). */
class NoteSnapshotReader
{
public:
    NoteSnapshotReader() = default;
    ~NoteSnapshotReader() { release(); }
    NoteSnapshotReader (const NoteSnapshotReader&) = delete;
    NoteSnapshotReader& operator= (const NoteSnapshotReader&) = delete;

    /** The notes that play (empty when the reader holds nothing). */
    const PublishedNoteList& notes() const noexcept;
    uint64_t version() const noexcept { return snapshot != nullptr ? snapshot->version : 0; }
    const PublishedNotes* get() const noexcept { return snapshot; }
    bool isValid() const noexcept { return snapshot != nullptr; }
    /** Clears the in-use mark; the reader becomes empty. */
    void release() noexcept;

private:
    friend class NotePublisher;
    std::atomic<const PublishedNotes*>* inUse = nullptr;
    const PublishedNotes* snapshot = nullptr;
};

} // namespace glimmerkey::model
