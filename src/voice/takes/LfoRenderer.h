#pragma once

#include "model/NoteData.h"

#include <functional>
#include <vector>

namespace glimmerkey::voice
{
/** Most points one LFO renders; an LFO that would make more (a cycle count from a file, say)
    renders nothing rather than exhausting memory. */
constexpr size_t maxRenderedLfoPoints = 262144;

/** The pitch points one pitch LFO generates over its range: its shape repeated for its cycles, spaced
    by the speed envelope, scaled by depth and depth envelope, riding on `base` (note time to
    semitones) or, without it, on the line from the start to the end pitch (flat at the start pitch
    in perpendicular mode). Empty when the LFO is degenerate or too large to render. */
std::vector<model::PitchPoint> renderLfoToPitchPoints (const model::PitchLfo& lfo,
                                                       std::function<double (double)> base = {});
} // namespace glimmerkey::voice
