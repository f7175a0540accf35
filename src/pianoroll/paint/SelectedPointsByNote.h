#pragma once

#include "pianoroll/core/PointSelection.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The selected points of each note, as a flat list of their indices: a paint asks for the
    selected points of every note in view that shows marks, and the point selection's ordered set
    answered each with a search through a tree as deep as the selection is large (a click on a
    point of a crowd of hundreds of thousands of selected notes selects one of each). Made again
    only when the point selection changes (its change stamp). The notes' ids, where a slot for
    each would sensibly fit, find their points in one read; a selection of a few far-flung ids is
    searched in the flat list instead. */
class SelectedPointsByNote
{
public:
    /** The selected indices of a note, ascending: [first, last). */
    using Span = std::pair<const int*, const int*>;

    /** Follows `points`, before they are asked about. */
    void refresh (const PointSelection& points);

    /** The selected points of note `noteId`, as refresh last saw them (empty when none). */
    Span ofNote (int noteId) const noexcept;

    /** How many times the list was made again, since this was made. */
    std::size_t rebuildCount() const noexcept { return rebuilds; }

private:
    std::uint64_t stamp = 0;
    std::size_t count = 0;
    bool made = false, bySlot = false;
    std::vector<int> noteIds, indices;  ///< the entries in order, split in two lists
    std::vector<std::uint32_t> firstOf; ///< by slot: where each id's indices start (id + 1: end)
    std::size_t rebuilds = 0;
};
} // namespace glimmerkey::pianoroll
