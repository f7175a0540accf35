/*
 * Copying takes pointers to the roll's note cells and one origin beat; a note's data is duplicated
 * only when a paste asks for it.
 */
#include "pianoroll/keys/NoteClipboard.h"

#include "pianoroll/core/NotesWithIds.h"
#include "pianoroll/core/RollNotes.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace glimmerkey::pianoroll
{
void NoteClipboard::clear() noexcept
{
    cells.clear();
    origin = 0.0;
}

void NoteClipboard::fill (const RollNotes& notes, const std::set<int>& ids, std::optional<double> fromOrigin)
{
    clear();
    const auto& list = notes.sharedCells();
    if (ids.empty() || list == nullptr || notes.empty())
        return;
    std::vector<Cell> chosen;
    chosen.reserve (std::min (ids.size(), notes.size()));
    forEachNoteWithIdIn (notes, ids, [&] (std::size_t place, const model::NoteData&) { chosen.push_back ((*list)[place]); });
    double earliest = std::numeric_limits<double>::max();
    for (const auto& cell : chosen)
        earliest = std::min (earliest, cell->startBeat);
    // Filled aside and moved in last, so a failed allocation above leaves no partial list.
    cells = std::move (chosen);
    origin = fromOrigin.value_or (earliest);
}

model::NoteData NoteClipboard::pasteCopy (std::size_t index, double at) const
{
    auto copy = *cells[index];
    // With copied starts 4 and 6 and origin 4, pasting at 16 gives 16 and 18; origin 8 gives 12
    // and 14.
    copy.startBeat = startFromOrigin (index) + at;
    copy.groupId = 0;
    return copy;
}
} // namespace glimmerkey::pianoroll
