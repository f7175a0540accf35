#pragma once

#include "model/NoteData.h"

#include <utility>
#include <vector>

namespace glimmerkey::engines
{
/** Remaps every note-relative time of a note (curve points, LFO ranges and their baked points, the chop
    range, slices and rhythm slices) through the piecewise-linear map from (0, 0) over the knots (x, y)
    to (1, 1). Handles are left as they are. */
void warpNoteTimes (model::NoteData& note, const std::vector<std::pair<double, double>>& knots);
} // namespace glimmerkey::engines
