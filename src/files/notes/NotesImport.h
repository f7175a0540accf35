#pragma once

#include "model/NoteSequence.h"

namespace glimmerkey::files
{
/** The Import command's change to the sketch: the read notes replace all notes in one undo
    step and one publish. An empty list changes nothing (not even the undo history). */
struct NotesImport
{
    static bool replaceNotes (model::NoteSequence& sequence, const std::vector<model::NoteData>& notes);
};
} // namespace glimmerkey::files
