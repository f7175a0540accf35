#include "pianoroll/curves/PointInsertion.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"

namespace glimmerkey::pianoroll::curvePoints
{
void insertPitchPointAt (const RollContext& context, int noteId, double t, double offset)
{
    auto* seq = context.model.model();
    if (seq == nullptr)
        return;
    const auto before = seq->findNote (noteId);
    if (! before)
        return;
    model::EditTransaction add (*seq);
    const bool wasEmpty = before->pitchPoints.empty();
    if (wasEmpty && t > 0.01)
        seq->insertPitchPoint (noteId, 0.0, 0.0);
    seq->insertPitchPoint (noteId, t, offset);
    if (wasEmpty && t < 0.99)
    {
        const int end = seq->insertPitchPoint (noteId, 1.0, offset);
        if (const auto after = seq->findNote (noteId); after && end >= 0 && end < (int) after->pitchPoints.size())
        {
            auto points = after->pitchPoints;
            points[(size_t) end].original = true;
            seq->setPitchPoints (noteId, points);
        }
    }
    context.hooks.reanchorNoteLfos (noteId);
    add.commit();
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::curvePoints
