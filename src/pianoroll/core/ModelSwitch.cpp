/*
 * Moves the roll from one note model to another and, separately, picks up changes within the model
 * it shows. A switch runs in a fixed order: edit sessions close on the old model, the transient
 * state goes, and only then are the new notes taken and measured. Folders join that first step by
 * chaining onto the cancelEditSessions hook.
 */
#include "pianoroll/core/ModelSwitch.h"

#include "model/NoteSequence.h"

#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/FoldMaintenance.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/core/RollGestureSlot.h"

namespace glimmerkey::pianoroll::modelswitch
{
void endTransientEdits (const RollContext& context)
{
    context.gestures.cancel (context);
    context.state.gesture.clearTransient();
    context.state.hover.hoveredNoteId = -1;
    context.state.layoutStale = true;
}

void showModel (const RollContext& context, FoldMaintenance& fold, model::NoteSequence* model, bool originMoved)
{
    // Open edit sessions write their notes back into the model they opened on, while it is shown.
    if (model != context.model.model() || originMoved)
        context.hooks.cancelEditSessions();
    endTransientEdits (context);
    context.state.selection = {};
    context.model.setModel (model);
    context.model.syncNotes();
    fold.invalidate();
    // At least one beat, so an empty model still leaves the view a length above zero.
    context.state.view.contentBeats = juce::jmax (1, timeline::songEndBeat (context));
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void alsoOnModelSwitch (const RollContext& context, std::function<void (const RollContext&)> step)
{
    // The hook keeps this pointer, so the context must outlive it. Each new step runs before those
    // chained earlier, and the original hook runs last.
    const RollContext* ctx = &context;
    auto previous = context.hooks.cancelEditSessions;
    context.hooks.cancelEditSessions = [ctx, step = std::move (step), previous] {
        step (*ctx);
        if (previous)
            previous();
    };
}

bool syncSnapshot (const RollContext& context, FoldMaintenance& fold)
{
    // Both results go into locals so that both syncs run; joined directly with ||, a change in the
    // notes would skip the lanes.
    const bool notesMoved = context.model.syncNotes();
    const bool lanesMoved = context.model.syncLanes();
    bool told = false;
    if (const auto parts = context.model.takeNewRefusal(); parts > 0)
    {
        noteLimit::tellRefused (context, parts, true);
        told = true;
    }
    if (context.model.takeNewMemoryRefusal())
    {
        context.state.panels.warning.show (fixedwarnings::outOfMemory);
        told = true;
    }
    if (context.model.takeUndoTrim())
    {
        // Shifts round down: 1.5 MB reads "1 MB", while 512 KB stays below the first threshold and
        // reads in KB.
        const auto bytes = context.model.model()->undoByteBudget();
        const auto budget = bytes >= (std::size_t { 1 } << 20) ? juce::String ((juce::int64) (bytes >> 20)) + " MB"
                                                               : juce::String ((juce::int64) (bytes >> 10)) + " KB";
        context.state.panels.warning.show ("Older undo steps let go",
                                           "Undo keeps at most " + budget + " for this sketch: the oldest steps went to make room.");
        told = true;
    }
    // The fold update stands first, as || would skip it whenever an earlier flag was true.
    return fold.update (context) || notesMoved || lanesMoved || told;
}
} // namespace glimmerkey::pianoroll::modelswitch
