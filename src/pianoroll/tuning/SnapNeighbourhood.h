#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/core/RollNotes.h"

#include <cstddef>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll::tuningsnap
{
/** The sequence's notes by time, kept from one snap to the next so that the snap after each step
    of a drag finds the notes around the dragged one without a pass over the sketch.

    Each refresh takes the sequence's cells as they are now; only the notes whose cell changed
    since the last refresh are looked at again (a drag step changes one or a few), so a snap needs
    no copy of every note, no sort of them and no index built afresh. What it finds is always the
    sequence's present notes, whoever edited them since. Message thread. */
class SnapNeighbourhood
{
public:
    /** Catches up with the sequence's notes as they are now. */
    void refresh (model::NoteSequence& sequence);

    /** The first note with that id at the last refresh, or null. */
    const model::NoteData* find (int id) const noexcept { return notes.findById (id); }

    /** Appends to `into` the notes of the last refresh that overlap [fromBeat, toBeat], ends
        included, in list order. */
    void overlapping (double fromBeat, double toBeat, std::vector<const model::NoteData*>& into);

    /** Every note of the last refresh, in list order. */
    const std::vector<const model::NoteData*>& all() const noexcept { return notes.pointers(); }

    /** Where a note of the last refresh lies in the sequence's list (-1 when it is not one). */
    int placeOf (const model::NoteData& note) const noexcept;

private:
    RollNotes notes;
    NoteTimeIndex byTime;
    std::vector<const model::NoteData*> found;
};
} // namespace glimmerkey::pianoroll::tuningsnap
