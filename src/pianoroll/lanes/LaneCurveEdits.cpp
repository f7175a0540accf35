#include "pianoroll/lanes/LaneCurveEdits.h"

#include "model/NoteSequence.h"

namespace glimmerkey::pianoroll::lanecurves
{
void setPoints (model::NoteSequence& sequence, int noteId, int kind, const std::vector<model::AutomationPoint>& points)
{
    if (kind == 0)
        sequence.setPressurePoints (noteId, points);
    else if (kind == 1)
        sequence.setSlidePoints (noteId, points);
    else
        sequence.setPanPoints (noteId, points);
}

void removePoint (model::NoteSequence& sequence, int noteId, int kind, int index)
{
    if (kind == 0)
        sequence.removePressurePoint (noteId, index);
    else if (kind == 1)
        sequence.removeSlidePoint (noteId, index);
    else
        sequence.removePanPoint (noteId, index);
}
} // namespace glimmerkey::pianoroll::lanecurves
