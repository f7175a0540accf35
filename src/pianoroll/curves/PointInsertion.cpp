/*
 * Adds points to a note's pitch curve, and works out the note time and the pitch offset such a
 * point takes. insertPitchPointAt is the complete edit around addPitchPoint: the LFOs are
 * re-anchored before the commit, so that they belong to the same undo step, and the roll syncs and
 * repaints after it.
 */
#include "pianoroll/curves/PointInsertion.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <cmath>

namespace glimmerkey::pianoroll::curvePoints
{
int addPitchPoint (model::NoteSequence& seq, int noteId, double t, double offset)
{
    const auto before = seq.findNote (noteId);
    if (! before)
        return -1;
    const bool wasEmpty = before->pitchPoints.empty();
    // On an empty curve a point at 0.5 ends up between points at 0 and 1. Within 0.01 of either
    // end the new point serves as that end itself.
    if (wasEmpty && t > 0.01)
        seq.insertPitchPoint (noteId, 0.0, 0.0);
    const int added = seq.insertPitchPoint (noteId, t, offset);
    if (wasEmpty && t < 0.99)
    {
        const int end = seq.insertPitchPoint (noteId, 1.0, offset);
        if (const auto after = seq.findNote (noteId); after && end >= 0 && end < (int) after->pitchPoints.size())
        {
            // The flag is set on a copy of the points, so the whole list has to be written back.
            auto points = after->pitchPoints;
            points[(size_t) end].original = true;
            seq.setPitchPoints (noteId, points);
        }
    }
    return added;
}

void insertPitchPointAt (const RollContext& context, int noteId, double t, double offset)
{
    auto* seq = context.model.model();
    if (seq == nullptr || ! seq->findNote (noteId))
        return;
    model::EditTransaction add (*seq);
    addPitchPoint (*seq, noteId, t, offset);
    context.hooks.reanchorNoteLfos (noteId);
    add.commit();
    context.model.syncNotes();
    context.host.repaintRoll();
}

double timeUnderPointer (const RollContext& context, const model::NoteData& note, float x, bool snap)
{
    const auto screen = hits::noteScreen (context.surface.geometry(), note);
    double t = screen.width > 0.0f ? juce::jlimit (0.0, 1.0, (double) (x - screen.x) / screen.width) : 0.0;
    // For a note at beat 4 of length 2, t = 0.3 is beat 4.6; snapped to 4.5 it becomes 0.25. A
    // grid line outside the note is held to its nearer end.
    if (snap && note.lengthBeats > 0.0)
        t = juce::jlimit (0.0, 1.0, (snapBeat (context, note.startBeat + t * note.lengthBeats, false) - note.startBeat) / note.lengthBeats);
    return t;
}

double offsetOnScale (const RollContext& context, const model::NoteData& note, double offset)
{
    const auto& scale = context.state.scale;
    const PitchGrid pitchGrid (context.state.grid, scale);
    // The offset is rounded to a whole key first: 1.4 on note 60 asks for key 61, and if the scale
    // answers 62 the offset becomes 2.
    if (scale.highlight && scale.lock && ! pitchGrid.usesEdoGrid())
        return pitchGrid.snapToScale ((int) std::lround (offset) + note.noteNumber) - note.noteNumber;
    return offset;
}
} // namespace glimmerkey::pianoroll::curvePoints
