#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** Cuts a chopped note into the notes it is drawn as: a lead-in before the chop range, one slice
    per interval (explicit ranges, then consecutive cut times) shortened by the gap, and a tail
    after the range. Slices follow the parent's pitch (sampled into straight points) and take its
    look. Returns false, leaving `slices` empty, when the settings give no interval. At most
    `maxIntervals` intervals are cut (a hostile file cannot make the roll build millions). */
bool buildChopSlices (const model::NoteData& parent, std::vector<model::NoteData>& slices);

constexpr int maxChopIntervals = 2048;

/** The sample count of a stretch of normalized length f: 16..1024, at least 16 x the LFO density. */
int chopSampleCount (double f, double lfoDensity) noexcept;
} // namespace glimmerkey::pianoroll
