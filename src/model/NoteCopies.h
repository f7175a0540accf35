#pragma once

#include "model/NoteData.h"

namespace glimmerkey::model
{
/** Equal in every field but the id: a copy of the note, drawn and played as it is. */
bool sameApartFromId (const NoteData& a, const NoteData& b) noexcept;
} // namespace glimmerkey::model
