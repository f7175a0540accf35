#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The notes of the chord the Stamp tool offers now (its root note's chord, the chord on the note
    under the pointer, or its ghost chord at the pointer). Stand-in until the Stamp tool's preview
    is built: the tool offers no chord yet, so this is empty. */
std::vector<model::NoteData> stampOfferedChord (const RollContext& context);
} // namespace glimmerkey::pianoroll
