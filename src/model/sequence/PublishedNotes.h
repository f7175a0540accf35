#pragma once

#include "model/sequence/PublishedNoteList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** One published note snapshot of a sequence: what the audio thread reads. Immutable once
    published. */
struct PublishedNotes
{
    using NoteList = std::vector<NoteData>;

    uint64_t version = 0;
    /** The notes that play, read from the sequence's cells as they were at publication: chopped
        notes expanded into their parts, which carry ids from ExpandedNoteIds. */
    PublishedNoteList playing;
    /** Notes of the state queued to play next, null when none is queued. */
    std::shared_ptr<const NoteList> pendingStateNotes;
    /** pendingStateNotes as they play (null when none is queued). */
    std::shared_ptr<const PublishedNoteList> pendingStatePlaybackNotes;

    const PublishedNoteList& notes() const noexcept { return playing; }
    /** The playing note with that id, or null. O(log n), allocation-free. */
    const NoteData* findById (int id) const noexcept { return playing.findById (id); }
};

} // namespace glimmerkey::model
