#pragma once

#include "model/NoteData.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollNotes;

/** The roll's copied notes; never shared with the system clipboard.

    The notes are held as the roll's own immutable cells of them at the copy, shared with the
    store and the undo steps, with the copy's origin beside them: a copy of a whole big sketch
    costs a pointer a note instead of a second copy of every note's curves, which the clipboard
    would hold for the rest of the session. A note edited after the copy keeps its old cell
    alive here, so the clipboard never holds more than a copy of its notes did. */
class NoteClipboard
{
public:
    using Cell = std::shared_ptr<const model::NoteData>;

    bool empty() const noexcept { return cells.empty(); }
    std::size_t size() const noexcept { return cells.size(); }
    void clear() noexcept;

    /** The clipboard becomes the roll's notes whose ids are in `ids`, in the roll's order,
        their starts counted from the earliest of them (or from `fromOrigin`, when given).
        Throws std::bad_alloc, leaving the clipboard empty, without the memory for its
        pointers. */
    void fill (const RollNotes& notes, const std::set<int>& ids, std::optional<double> fromOrigin);

    /** The copied note as it was at the copy (its start the sketch's, not the copy's). */
    const model::NoteData& source (std::size_t index) const noexcept { return *cells[index]; }
    /** The copied note's start counted from the copy's origin. */
    double startFromOrigin (std::size_t index) const noexcept { return cells[index]->startBeat - origin; }
    /** A copy of the note to paste: its start counted from the copy's origin plus `at`, and in
        no group. */
    model::NoteData pasteCopy (std::size_t index, double at) const;

private:
    std::vector<Cell> cells;
    double origin = 0.0;
};
} // namespace glimmerkey::pianoroll
