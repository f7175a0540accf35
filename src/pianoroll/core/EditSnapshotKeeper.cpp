#include "pianoroll/core/EditSnapshotKeeper.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll::editsnapshots
{
namespace
{
void take (RollContext& context, std::optional<std::vector<model::NoteData>>& into)
{
    if (auto* model = context.model.model())
        into = model->copyNotes();
}

/** Each saved note overwrites the note with its id; notes made since the dialog opened stay, and
    notes deleted since stay deleted. One publish for all of them. */
void putBack (RollContext& context, std::optional<std::vector<model::NoteData>>& held)
{
    if (! held)
        return;
    if (auto* model = context.model.model())
    {
        model::NoteSequence::BatchScope batch (*model);
        for (const auto& note : *held)
            model->replaceNote (note.id, note);
    }
    held.reset();
}
} // namespace

void takeQuantize (RollContext& context)
{
    take (context, context.state.snapshots.quantize);
}

void takeGroove (RollContext& context)
{
    take (context, context.state.snapshots.groove);
    auto& groove = context.state.groove;
    groove.atDialogOpen = groove.current;
    groove.dialogOpen = true;
}

void restoreQuantize (RollContext& context)
{
    putBack (context, context.state.snapshots.quantize);
}

void restoreGroove (RollContext& context)
{
    putBack (context, context.state.snapshots.groove);
    auto& groove = context.state.groove;
    if (groove.dialogOpen)
    {
        groove.dialogOpen = false;
        // Published too: the sequence plays the groove of before the dialog again.
        grooveLink::setGroove (context, groove.atDialogOpen);
    }
}
} // namespace glimmerkey::pianoroll::editsnapshots
