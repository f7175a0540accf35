#include "pianoroll/core/GroupUpkeep.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollGestureKind.h"

#include <cmath>

namespace glimmerkey::pianoroll::groupUpkeep
{
bool groupDiffers (const RollNotes& notes, const model::NoteData& from)
{
    if (from.groupId <= 0)
        return false;
    for (const auto& n : notes)
    {
        if (n.groupId != from.groupId || n.id == from.id)
            continue;
        if (n.lengthBeats != from.lengthBeats || ! (n.pitchPoints == from.pitchPoints)
            || ! (n.pressurePoints == from.pressurePoints) || ! (n.slidePoints == from.slidePoints)
            || ! (n.panPoints == from.panPoints) || n.pressureEdited != from.pressureEdited
            || n.slideEdited != from.slideEdited || n.panEdited != from.panEdited || ! (n.pitchLfos == from.pitchLfos)
            || ! (n.expressionLfos == from.expressionLfos) || n.chopOn != from.chopOn || ! (n.chop == from.chop))
            return true;
    }
    return false;
}

void rebaseAndPropagate (const RollContext& context, int noteId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    context.model.syncNotes();
    const auto* note = context.model.notes().findById (noteId);
    if (note == nullptr)
        return;
    if (! note->pitchPoints.empty() && std::round (note->pitchPoints.front().pitch) != 0.0)
    {
        sequence->rebasePitchToFirstPoint (noteId);
        context.model.syncNotes();
        note = context.model.notes().findById (noteId);
    }
    if (note != nullptr && groupDiffers (context.model.notes(), *note))
    {
        sequence->propagateToGroup (noteId);
        context.model.syncNotes();
    }
}

void followDuringDrag (const RollContext& context)
{
    const auto* kind = context.state.gesture.activeKind;
    auto* sequence = context.model.model();
    if (kind == nullptr || ! kind->followedBySmartCopies || sequence == nullptr)
        return;
    const int primary = context.state.selection.primaryId;
    if (const auto* note = context.model.notes().findById (primary);
        note != nullptr && note->groupId > 0 && groupDiffers (context.model.notes(), *note))
    {
        sequence->propagateToGroup (primary);
        context.model.syncNotes();
    }
}

void runPendingRebase (const RollContext& context)
{
    auto& gesture = context.state.gesture;
    if (gesture.pendingRebaseId < 0 || gesture.isDragging())
        return;
    const int id = gesture.pendingRebaseId;
    gesture.pendingRebaseId = -1;
    rebaseAndPropagate (context, id);
    context.host.repaintRoll();
}

void runAfterModelChange (const RollContext& context)
{
    auto* sequence = context.model.model();
    auto& gesture = context.state.gesture;
    if (sequence == nullptr || gesture.isDragging() || sequence->version() == gesture.upkeepVersion)
        return;
    // Only an edit the history has just recorded is followed up: the newest undo entry holds the
    // content from before it, so what the upkeep changes now undoes and redoes with that edit.
    // Content an undo or a redo brought back, a preview or a restore stays as it is: changed
    // here, it would be changed outside every step.
    const auto editStep = sequence->lastEditStep();
    if (editStep != 0 && editStep != gesture.upkeepEditStep)
    {
        if (sequence->dissolveSingleNoteGroups())
        {
            context.model.syncNotes();
            context.host.repaintRoll();
        }
        context.model.syncNotes();
        const int primary = context.state.selection.primaryId;
        if (const auto* note = context.model.notes().findById (primary); note != nullptr && note->groupId > 0)
            rebaseAndPropagate (context, primary);
    }
    gesture.upkeepEditStep = editStep;
    // The version after the upkeep's own edits: they must not count as a change next tick.
    gesture.upkeepVersion = sequence->version();
}
} // namespace glimmerkey::pianoroll::groupUpkeep
