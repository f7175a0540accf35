#pragma once

#include "pianoroll/stamps/StampPattern.h"

#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The notes a pattern becomes when stamped at `startBeat` with its lowest key on `key` (keys held
    to 0..127; pitch points in time order with their handles; stored expression curves replace the
    defaults and count as edited by hand). */
std::vector<model::NoteData> patternNotesAt (const Stamp& stamp, double startBeat, int key);

/** Places the pattern in one undo step (design, row colours and Tuning Snap applied) and returns
    the new notes' ids; the selection is left as it was. Nothing for a pattern without notes. */
std::vector<int> placePattern (const RollContext& context, const Stamp& stamp, double startBeat, int key);
} // namespace glimmerkey::pianoroll
