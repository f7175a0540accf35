#pragma once

#include "model/NotesDocument.h"
#include "model/XmlTextWriter.h"
#include "processor/state/SavedNotes.h"

namespace glimmerkey::processor::state
{
class NotesTextCache;

/** Writes the "Note" element of each note, in order, as children of the element open in `out`,
    and (when `hasher` is given) the same notes into the hashed notes document, which `out` must
    mirror to hasher->notesWriter() while they are written. Byte for byte what writing them one
    after the other gives; a long list is written in blocks on several threads (formatting the
    numbers is most of a big save's time), and this thread puts the blocks in order and hashes
    them while the others write. With a `cache`, the notes shared as the main sequence holds
    them are written once per chunk of unchanged notes, and taken from it while they stay so. */
void writeStateNotes (model::xml::XmlTextWriter& out, const SavedNotes& notes, model::NotesDocumentHasher* hasher,
                      NotesTextCache* cache = nullptr);
} // namespace glimmerkey::processor::state
