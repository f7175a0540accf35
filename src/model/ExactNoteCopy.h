#pragma once

#include "model/NoteData.h"

#include <cstddef>

namespace glimmerkey::model
{

/** Copies for records that are never written after they are made (the store's cells): every list
    holds exactly its points, with no room to grow.

    A cell refilled from another note's cell would otherwise keep the larger room of whatever it
    held before, and a big sketch's cells are its biggest holder after the notes themselves.
    The copy comes in two halves so that the memory is asked for on one thread and the points
    copied on others: a helper thread that allocates fills an arena of its own, whose free
    memory only it can use again. */

/** Gives each list of `target` exactly the room `source`'s lists need (keeping its block where
    that room is already exactly there), so that the assignment `target = source` that follows
    asks for no memory and leaves no spare room. The values of `target` are left unspecified
    until then. */
void shapeForExactCopy (NoteData& target, const NoteData& source);

/** The heap bytes a new exact copy of `source` takes: the note itself and each of its lists (the
    allocator's own overhead left out). */
std::size_t exactCopyBytes (const NoteData& source) noexcept;

/** `target` becomes a copy of `source` holding no spare room. */
inline void assignNoteExactly (NoteData& target, const NoteData& source)
{
    if (&target == &source)
        return;
    shapeForExactCopy (target, source);
    target = source;
}

} // namespace glimmerkey::model
