/*
 * Reads the held snapshot's notes, or a shared empty list once release() has let go.
 */
#include "model/sequence/NoteSnapshotReader.h"

namespace glimmerkey::model
{
namespace
{
const PublishedNoteList emptyNoteList;
}

const PublishedNoteList& NoteSnapshotReader::notes() const noexcept
{
    return snapshot != nullptr ? snapshot->notes() : emptyNoteList;
}

void NoteSnapshotReader::release() noexcept
{
    if (inUse != nullptr)
        inUse->store (nullptr, std::memory_order_seq_cst);
    // Forgotten so that a later release(), such as the destructor's, cannot clear the mark again.
    inUse = nullptr;
    snapshot = nullptr;
}

} // namespace glimmerkey::model
