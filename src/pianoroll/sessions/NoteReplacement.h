#pragma once

#include "model/NoteData.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
/** Notes taken out of a sequence with the place they held, so they can go back exactly: each
    remembers the id of the note just before it. The note is held in the sequence's own immutable
    cell, shared rather than copied: a session over a whole big selection would otherwise copy
    every note, curves and all, once more when it opens and at each preview. */
struct PlacedNote
{
    PlacedNote (std::shared_ptr<const model::NoteData> cell, int previous) : note (std::move (cell)), previousId (previous) {}

    std::shared_ptr<const model::NoteData> note; ///< never null
    int previousId = -1;                          ///< -1: the first note of the list
};

/** The notes of these ids as they are now, in list order, each with its place: read from the
    sequence's cells, copying none. */
std::vector<PlacedNote> placedNotes (model::NoteSequence& sequence, const std::set<int>& ids);

/** Puts the notes back with their ids, each after the note it followed (at the end when that one
    is gone); notes whose id is already there are left alone. One publish. */
void putBack (model::NoteSequence& sequence, const std::vector<PlacedNote>& notes);

/** The live part of a session whose result replaces its notes by new ones (an arpeggio, unison
    voices): the source notes go out and the made notes come in, and either can be swapped back
    exactly, ids and places kept. No step of it records undo. */
struct NoteReplacement
{
    std::vector<PlacedNote> sources, made;
    std::set<int> sourceIds, madeIds;
    std::vector<int> madeOrder; ///< the made notes' ids in the order they were made
    bool swapped = false;       ///< the sources are out and the made notes in

    /** Takes the sources (the notes with these ids, as they are now). */
    void takeSources (model::NoteSequence& sequence, const std::set<int>& ids);
    /** Shows new notes in place of the sources (or of the notes shown before): one publish. */
    void show (model::NoteSequence& sequence, const std::vector<model::NoteData>& notes);
    /** The made notes out and the sources back, exactly. */
    void takeBack (model::NoteSequence& sequence);
    /** The sources out and the made notes back, with their ids. */
    void swapIn (model::NoteSequence& sequence);
};
} // namespace glimmerkey::pianoroll
