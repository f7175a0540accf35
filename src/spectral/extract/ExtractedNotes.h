#pragma once

#include "model/NoteData.h"
#include "spectral/ExtractionResult.h"

#include <vector>

namespace glimmerkey::extract
{
/** Sketch notes for extracted notes, their bends as pitch points (semitones from the note). */
std::vector<model::NoteData> extractedNotesToNoteData (const std::vector<ExtractedNote>& notes);
} // namespace glimmerkey::extract
