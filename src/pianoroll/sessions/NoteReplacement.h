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
    void takeSources (const model::NoteSequence& sequence, const std::set<int>& ids);
    /** Shows new notes in place of the sources (or of the notes shown before): one publish. */
    void show (model::NoteSequence& sequence, const std::vector<model::NoteData>& notes);
    /** The made notes out and the sources back, exactly. */
    void takeBack (model::NoteSequence& sequence);
    /** The sources out and the made notes back, with their ids. */
    void swapIn (model::NoteSequence& sequence);
};
} // namespace glimmerkey::pianoroll
