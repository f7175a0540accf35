#include "pianoroll/tuning/SnapNeighbourhood.h"

#include "model/NoteSequence.h"

namespace glimmerkey::pianoroll::tuningsnap
{
void SnapNeighbourhood::refresh (model::NoteSequence& sequence)
{
    notes.assign (sequence.shareNoteCells());
    byTime.refresh (notes, notes.changeStamp());
}

void SnapNeighbourhood::overlapping (double fromBeat, double toBeat, std::vector<const model::NoteData*>& into)
{
    byTime.query (notes, fromBeat, toBeat, found);
    into.insert (into.end(), found.begin(), found.end());
}

int SnapNeighbourhood::placeOf (const model::NoteData& note) const noexcept
{
    if (const int at = notes.indexOf (note.id); at >= 0 && &notes[(std::size_t) at] == &note)
        return at;
    // A second note with the same id (the index names only the first).
    const auto& all = notes.pointers();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == &note)
            return (int) i;
    return -1;
}
} // namespace glimmerkey::pianoroll::tuningsnap
