#pragma once

#include "model/NoteData.h"

#include <set>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
/** Notes taken out of a sequence with the place they held, so they can go back exactly: each
    remembers the id of the note just before it. */
struct PlacedNote
{
    model::NoteData note;
    int previousId = -1; ///< -1: the first note of the list
};

/** The notes of these ids as they are now, in list order, each with its place. */
std::vector<PlacedNote> placedNotes (const model::NoteSequence& sequence, const std::set<int>& ids);

/** Puts the notes back with their ids, each after the note it followed (at the end when that one
    is gone); notes whose id is already there are left alone. One publish. */
void putBack (model::NoteSequence& sequence, const std::vector<PlacedNote>& notes);
} // namespace glimmerkey::pianoroll
