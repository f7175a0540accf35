#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Cleans up a note the roll just recorded or drew: finds vibrato and captures it as pitch LFOs
    (when asked and the recording preferences allow), simplifies the curves and, at full strength,
    polishes them, then writes the note back. The number of LFOs captured (0 for an unknown id). */
int detectLfoOnNote (const RollContext& context, int noteId, bool strict, bool detect);
} // namespace glimmerkey::pianoroll
