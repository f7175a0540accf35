#include "pianoroll/keys/NoteClipboard.h"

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
    // The ids of a sketch count up from its first note, so a flag per id between the smallest and
    // the largest answers each note in one step; a tree search per note over a whole-sketch
    // selection would cost a cache miss at every level.
    const int lowest = *ids.begin(), highest = *ids.rbegin();
    const auto span = (std::size_t) ((long long) highest - (long long) lowest + 1);
    if (span > 8 * (notes.size() + ids.size()))
    {
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (ids.count (notes[i].id) > 0)
                chosen.push_back ((*list)[i]);
    }
    else
    {
        std::vector<bool> flagged (span, false);
        for (const int id : ids)
            flagged[(std::size_t) (id - lowest)] = true;
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (const int id = notes[i].id; id >= lowest && id <= highest && flagged[(std::size_t) (id - lowest)])
                chosen.push_back ((*list)[i]);
    }
    double earliest = std::numeric_limits<double>::max();
    for (const auto& cell : chosen)
        earliest = std::min (earliest, cell->startBeat);
    cells = std::move (chosen);
    origin = fromOrigin.value_or (earliest);
}

model::NoteData NoteClipboard::pasteCopy (std::size_t index, double at) const
{
    auto copy = *cells[index];
    copy.startBeat = startFromOrigin (index) + at;
    copy.groupId = 0;
    return copy;
}
} // namespace glimmerkey::pianoroll
