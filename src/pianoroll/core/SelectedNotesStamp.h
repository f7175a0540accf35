#pragma once

#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSelection.h"

#include <cstddef>
#include <cstdint>

namespace glimmerkey::pianoroll
{
/** What a measure of the selected notes depends on: the note list's and the selected set's change
    stamps, their sizes (a list emptied by a move keeps its stamp) and the primary note. A measure
    that walks every selected note at each paint or pointer move keeps its answer while this
    stays equal. */
struct SelectedNotesStamp
{
    std::uint64_t notesStamp = 0, selectedStamp = 0;
    std::size_t noteCount = 0, selectedCount = 0;
    int primaryId = -1;

    static SelectedNotesStamp of (const RollNotes& notes, const RollSelection& selection) noexcept
    {
        return { notes.changeStamp(), selection.notes.changeStamp(), notes.size(), selection.notes.size(), selection.primaryId };
    }

    bool operator== (const SelectedNotesStamp& o) const noexcept
    {
        return notesStamp == o.notesStamp && selectedStamp == o.selectedStamp && noteCount == o.noteCount
            && selectedCount == o.selectedCount && primaryId == o.primaryId;
    }
    bool operator!= (const SelectedNotesStamp& o) const noexcept { return ! (*this == o); }
};
} // namespace glimmerkey::pianoroll
