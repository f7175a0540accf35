/*
 * Replaces a sequence's notes with a copy of the given list, saving the undo state before the
 * change.
 */
#include "files/notes/NotesImport.h"

namespace glimmerkey::files
{
bool NotesImport::replaceNotes (model::NoteSequence& sequence, const std::vector<model::NoteData>& notes)
{
    if (notes.empty())
        return false;
    sequence.pushUndoState();
    auto copy = notes;
    sequence.replaceAllNotesWithNewIds (std::move (copy));
    return true;
}
} // namespace glimmerkey::files
