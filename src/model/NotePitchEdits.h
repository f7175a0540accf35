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

/** Puts point `index` at (time held to 0..1, value), keeping the points in time order (the
    anchors of LFOs and the chop range follow a point that moves past another) and what hangs on
    the points following them; returns the point's index afterwards. The index must be valid. */
int movePitchPoint (NoteData& note, int index, double time, double value);

/** Adds a point at (time, value) before the first point at or after that time, moving the anchors
    at and after it on; returns its index. */
int insertPitchPoint (NoteData& note, double time, double value);

/** Reorders pitch points by time (stable) and returns the old-to-new index map. */
std::vector<int> sortPitchPointsStable (std::vector<PitchPoint>& points);

/** Adds a pitch LFO to the note, replacing every one whose time range overlaps it. */
void addPitchLfo (NoteData& note, const PitchLfo& lfo);
void addPitchLfo (NoteData& note, PitchLfo&& lfo);
} // namespace glimmerkey::model::pitchedits
