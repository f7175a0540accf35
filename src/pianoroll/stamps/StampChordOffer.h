#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The notes of the chord the Stamp tool offers now on the Chords tab (its root note's chord, or
    its ghost chord at the pointer); empty on the Patterns tab and while another gesture runs. */
std::vector<model::NoteData> stampOfferedChord (const RollContext& context);
} // namespace glimmerkey::pianoroll
