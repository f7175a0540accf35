#pragma once

#include "model/NoteData.h"

#include <cstddef>
#include <vector>

namespace glimmerkey::model::pitchedits
{
/** The note's pitch curve becomes `points`, sorted by time; its LFOs and chop range are
    re-attached when the point count changed and then follow their points. The sequence's edit
    and the commands that work on copies off the message thread share it, so both give the same
    note. */
void setPitchCurve (NoteData& note, const std::vector<PitchPoint>& points);

/** As setPitchCurve, taking the points over, for a note whose curve had `previousCount` points
    before it was worked on. */
void takePitchCurve (NoteData& note, std::vector<PitchPoint>&& points, std::size_t previousCount);

/** Adds a pitch LFO to the note, replacing every one whose time range overlaps it. */
void addPitchLfo (NoteData& note, const PitchLfo& lfo);
void addPitchLfo (NoteData& note, PitchLfo&& lfo);
} // namespace glimmerkey::model::pitchedits
