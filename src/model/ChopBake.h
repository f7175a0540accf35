#pragma once

#include "model/NoteData.h"

#include <optional>
#include <vector>

namespace glimmerkey::model
{

/** The ordinary notes a chopped note bakes into: the part before the chop range, one note per
    sounding slice and the part after the range, each with curves cut from the source. Returns
    nothing when the note is not chopped or its slice list cannot make slices; an empty list when
    every part is silent. Ids are left 0 for the caller to assign. */
std::optional<std::vector<NoteData>> bakeChopParts (const NoteData& source);

/** Number of pitch samples for a span of note time, raised for fast pitch LFOs (8..1024). */
int pitchSampleCount (const NoteData& source, double span);

/** Samples an expression curve (with its LFO override) over [x0, x1] into a 0..1 curve. */
std::vector<AutomationPoint> sampleExpressionSpan (const NoteData& source, int type, double x0, double x1);

} // namespace glimmerkey::model
