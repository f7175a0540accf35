#pragma once

#include "model/NoteData.h"

namespace glimmerkey::model
{
/** Makes `part` a part of the chopped note `source` from startBeat for lengthBeats at `velocity`:
    it takes the note's pitch, how it sounds (ghost, solo, output channel, release velocity, which
    expression curves were edited) and how it looks (colours, design, expression colouring, line
    width, opacity). The one list of what a part inherits, whether the part is played, baked,
    chopped quickly or drawn; its curves, id, group and chop settings are left to the caller. */
void inheritChoppedNote (NoteData& part, const NoteData& source, double startBeat, double lengthBeats, int velocity);

/** Whether every field inheritChoppedNote copies, beside the place and velocity, holds the same
    bits in `part` as in `source`. */
bool inheritsAlike (const NoteData& part, const NoteData& source) noexcept;

/** Bit for bit, as the parts' comparisons ask: -0 is not 0, and a NaN is itself. */
bool samePartBits (double a, double b) noexcept;

/** A new note made a part of `source` by inheritChoppedNote. */
NoteData choppedPartOf (const NoteData& source, double startBeat, double lengthBeats, int velocity);
} // namespace glimmerkey::model
