/*
 * Wraps a key command's note changes in one model transaction, then refreshes what the roll shows.
 */
#include "pianoroll/keys/KeyEdits.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollGestureSlot.h"

namespace glimmerkey::pianoroll::keyedits
{
model::NoteSequence* sequenceOf (const RollContext& context) noexcept
{
    return context.model.model();
}

bool heldByDrag (const RollContext& context) noexcept
{
    return context.gestures.isActive();
}

bool asOneStep (const RollContext& context, const std::function<bool (model::NoteSequence&)>& edit)
{
    auto* sequence = sequenceOf (context);
    if (sequence == nullptr)
        return false;
    bool changed = false;
    {
        // The inner scope ends the transaction before the notes are synced, so the roll copies the
        // finished edit.
        model::EditTransaction transaction (*sequence);
        changed = edit (*sequence);
        // Commit runs whatever `edit` returned; its result only tells the caller whether something
        // changed.
        transaction.commit();
    }
    context.model.syncNotes();
    context.host.repaintRoll();
    return changed;
}
} // namespace glimmerkey::pianoroll::keyedits
