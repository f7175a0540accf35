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
} // namespace glimmerkey::pianoroll::lanecurves
