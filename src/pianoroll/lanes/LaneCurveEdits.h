#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll::lanecurves
{
/** Replaces a note's pressure (0), slide (1) or pan (2) curve. */
void setPoints (model::NoteSequence& sequence, int noteId, int kind, const std::vector<model::AutomationPoint>& points);
/** Removes one point of that curve. */
void removePoint (model::NoteSequence& sequence, int noteId, int kind, int index);
/** Moves the points of a CC lane (the same points, in the same order, at new places): an LFO
    anchored at a point moves its end to the point's new time and value. Another count of points
    replaces them (LFOs whose anchor time is gone are dropped). */
void moveCcPoints (model::NoteSequence& sequence, int laneId, const std::vector<model::AutomationPoint>& points);
} // namespace glimmerkey::pianoroll::lanecurves
