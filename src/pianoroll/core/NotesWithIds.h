#pragma once

#include "pianoroll/core/RollNotes.h"

#include <cstddef>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Calls `visit (place, note)` for each of the roll's notes whose id is in `ids`, in the roll's
    order. The ids of a sketch count up from its first note, so a flag per id between the smallest
    and the largest answers each note in one step; a tree search per note over a whole-sketch
    selection would cost a cache miss at every level. Ids spread far wider than the notes are
    looked up in the set. */
template <typename Visit>
void forEachNoteWithIdIn (const RollNotes& notes, const std::set<int>& ids, Visit&& visit)
{
    if (ids.empty() || notes.empty())
        return;
    const int lowest = *ids.begin(), highest = *ids.rbegin();
    const auto span = (std::size_t) ((long long) highest - (long long) lowest + 1);
    if (span > 8 * (notes.size() + ids.size()))
    {
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (ids.count (notes[i].id) > 0)
                visit (i, notes[i]);
        return;
    }
    std::vector<bool> flagged (span, false);
    for (const int id : ids)
        flagged[(std::size_t) (id - lowest)] = true;
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (const int id = notes[i].id; id >= lowest && id <= highest && flagged[(std::size_t) (id - lowest)])
            visit (i, notes[i]);
}
} // namespace glimmerkey::pianoroll
