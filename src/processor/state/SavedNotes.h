#pragma once

#include "model/NoteSequence.h"

#include <cstddef>
#include <utility>

namespace glimmerkey::processor::state
{
/** The notes a save writes, in order: the main sequence's own immutable cells, shared rather
    than copied (a copy of tens of thousands of notes with curves, and freeing it again, was a
    tenth of a big save), or a list of their own. */
class SavedNotes
{
public:
    SavedNotes() = default;
    explicit SavedNotes (model::NoteSequence::NoteList ownNotes) : own (std::move (ownNotes)) {}
    explicit SavedNotes (model::NoteSequence::SharedNoteCells sharedCells) : cells (std::move (sharedCells)) {}

    std::size_t size() const noexcept { return cells != nullptr ? cells->size() : own.size(); }
    bool empty() const noexcept { return size() == 0; }
    const model::NoteData& operator[] (std::size_t index) const noexcept { return cells != nullptr ? *(*cells)[index] : own[index]; }

    /** The main sequence's cells when the notes are shared as it holds them, else null. */
    const model::NoteCellList* sharedCells() const noexcept { return cells.get(); }

    /** The notes as a list (made once from the shared cells, when they are shared). */
    const model::NoteSequence::NoteList& asList() const
    {
        if (cells != nullptr && own.size() != cells->size())
        {
            own.clear();
            own.reserve (cells->size());
            for (const auto& cell : *cells)
                own.push_back (*cell);
        }
        return own;
    }

private:
    mutable model::NoteSequence::NoteList own; ///< the notes, or the copy asList() made of the cells
    model::NoteSequence::SharedNoteCells cells;
};
} // namespace glimmerkey::processor::state
