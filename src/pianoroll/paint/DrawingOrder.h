#pragma once

#include "model/NoteData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The order the notes pass draws a list of notes in: by start, then by note number, the longer of
    two alike first, notes alike in all three in the list's order; a start or length that is not a
    number comes after every number. A crowded view sorts hundreds of
    thousands of notes for each paint, and most paints (a hover, the playhead, a wheel step, a time
    move of the whole selection by one amount) find them in the order the last one did: the last
    order is kept and tried first, in one pass over the list, and the list is sorted only when it
    no longer holds. */
class DrawingOrder
{
public:
    /** Puts `list` (in the model's order) into drawing order. */
    void sort (std::vector<const model::NoteData*>& list);

    /** How many times a list was sorted rather than found in the last order, since this was made. */
    std::size_t sortCount() const noexcept { return sorts; }

private:
    /** Whether the last order, applied to `list`, is its drawing order; leaves it in `scratch`. */
    bool lastOrderHolds (const std::vector<const model::NoteData*>& list);

    /** Place k of the last drawn list held the note at place order[k] of the list it was given. */
    std::vector<std::uint32_t> order;
    std::vector<const model::NoteData*> scratch;
    std::size_t sorts = 0;
};
} // namespace glimmerkey::pianoroll
