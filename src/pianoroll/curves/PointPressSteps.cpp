/*
 * Prepares a press on a pitch point for dragging: one function writes the shown values into the
 * selected automatic points, the other starts the sound and records its key.
 */
#include "pianoroll/curves/PointPressSteps.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/NoteAudition.h"

#include <cmath>

namespace glimmerkey::pianoroll::pointPress
{
void fixSelectedOriginPoints (const RollContext& context)
{
    auto* seq = context.model.model();
    if (seq == nullptr)
        return;
    bool changed = false;
    for (const auto& [noteId, index] : context.state.selection.points)
    {
        const auto* note = context.model.notes().findById (noteId);
        if (note == nullptr || index < 0 || index >= (int) note->pitchPoints.size() || ! note->pitchPoints[(size_t) index].original)
            continue;
        // Values are read from the roll's notes and written to the sequence. The sync waits until
        // the loop is over, so the notes being read are not refreshed halfway through.
        seq->setPitchPointValue (noteId, index, model::evaluatePitchCurve (note->pitchPoints, note->pitchPoints[(size_t) index].time));
        changed = true;
    }
    if (changed)
        context.model.syncNotes();
}

void auditionPoint (const RollContext& context, const model::NoteData& note, double value)
{
    // The micro pitch goes into the bend but not into the key remembered below: value 1.6 on note
    // 60 is key 62, whatever the micro pitch.
    noteAudition::startWithNoteExpression (context, note, note.noteNumber,
                                           noteAudition::bendFor (context, value + note.microPitch));
    // The key the point lies on: a drag into another key sounds that key afresh.
    if (noteAudition::sounding (context) >= 0)
        context.state.audition.dragAuditionBentPitch = (int) std::lround (note.noteNumber + value);
}
} // namespace glimmerkey::pianoroll::pointPress
