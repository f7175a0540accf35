#pragma once

#include "model/NoteData.h"
#include "model/sequence/NoteCellList.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll::tuningsnap
{
/** The sequence's notes by time, kept from one snap to the next so that the snap after each step
    of a drag finds the notes around the dragged one without a pass over the sketch.

    Each refresh takes the sequence's cells as they are now. Cells are immutable and lists share
    the chunks of cells no edit touched, so only the changed chunks are compared, and only the
    notes whose cell changed move in the order by start and in the tree of latest ends over it: a
    drag step that changes one note costs a walk over the list's chunks and a few steps of the
    tree, not a copy, a sort or an index of every note. What it finds is always the sequence's
    present notes, whoever edited them since. Message thread. */
class SnapNeighbourhood
{
public:
    /** Catches up with the sequence's notes as they are now. */
    void refresh (model::NoteSequence& sequence);

    /** How many notes the sequence held at the last refresh. */
    std::size_t size() const noexcept { return cells != nullptr ? cells->size() : 0; }
    /** The note at a place of the sequence's list, as the last refresh saw it. */
    const model::NoteData& at (std::size_t place) const noexcept { return *(*cells)[place]; }
    /** The place of the first note with that id at the last refresh, or -1. */
    long placeOf (int id) const noexcept;
    /** The first note with that id at the last refresh, or null. */
    const model::NoteData* find (int id) const noexcept
    {
        const long place = placeOf (id);
        return place < 0 ? nullptr : &at ((std::size_t) place);
    }

    /** Appends to `into` the places of the notes of the last refresh that overlap [fromBeat,
        toBeat], ends included (in no particular order). */
    void overlapping (double fromBeat, double toBeat, std::vector<std::size_t>& into) const;

private:
    struct Entry
    {
        double start, end;
        std::size_t place;
    };
    using SharedCells = std::shared_ptr<const model::NoteCellList>;

    void rebuild();
    /** Takes the new times of the notes at `changedPlaces` (ids unchanged); false when too many
        changed for that to pay. */
    bool update (const std::vector<std::size_t>& changedPlaces);
    /** Recomputes the tree's leaves [from, to) of byStart and the nodes above them. */
    void refreshTree (std::size_t from, std::size_t to);
    void collect (std::size_t node, std::size_t nodeFrom, std::size_t nodeTo, std::size_t below, double fromBeat,
                  std::vector<std::size_t>& into) const;

    SharedCells cells;
    std::vector<Entry> byStart;
    std::vector<std::size_t> positionOf; ///< per list place, its entry's position in byStart
    /** The latest end under each node of a binary tree over byStart: node 1 spans all of it
        (rounded up to `leaves`), node k's halves are 2k and 2k + 1, position i is leaf leaves + i. */
    std::vector<double> latestEnd;
    std::size_t leaves = 1;
    std::vector<std::pair<int, std::size_t>> byId; ///< (id, place), sorted: the first of an id first
};
} // namespace glimmerkey::pianoroll::tuningsnap
