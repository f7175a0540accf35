#pragma once

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The note menu's clean-up of a sung or played take: steady vibrato captured as pitch LFOs, and
    the strong polish of a curve. Each is one undo step over the notes it is given and says what it
    did in a toast. */
namespace takecleanup
{
/** The notes a clean-up works on: the selection (ascending) when it holds the clicked note, else
    the clicked note alone. */
std::vector<int> targetIds (const RollContext& context, int clicked);

/** Captures steady vibrato on each note as pitch LFOs riding on its centre line; when nothing is
    captured the toast says why, from the clicked note's search. The number of LFOs captured. */
int convertVibratoToLfo (const RollContext& context, const std::vector<int>& ids, int clicked);

/** Snaps each curve's levels to the pitch grid, lets glides run through short stalls and joins
    points; the note's pitch LFOs are kept and re-anchored. The number of notes changed. */
int polishTake (const RollContext& context, const std::vector<int>& ids);
} // namespace takecleanup
} // namespace glimmerkey::pianoroll
