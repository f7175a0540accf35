/*
 * Carries out a choice from the sketch-state menu and wires an inline text field so that it
 * reports one outcome at most.
 */
#include "pianoroll/core/DeferredCallbacks.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

#include <cmath>

namespace glimmerkey::pianoroll::deferred
{
void runStateMenuItem (const RollContext& context, int item, int stateId)
{
    auto* sequence = context.model.model();
    switch (item)
    {
        case 1: context.hooks.switchToSketchState (stateId); return;
        case 2: context.hooks.openStateRename (stateId); return;
        case 3:
            if (sequence != nullptr)
                sequence->keepOnlyState (stateId);
            break;
        case 4:
            if (sequence != nullptr)
                sequence->deleteState (stateId);
            break;
        default: return;
    }
    // Reached by the two items that edit the sequence, even when there is none; items 1 and 2
    // leave their follow-up to the hooks they call.
    context.hooks.refreshStatesPanel();
}

void attachInlineField (juce::TextEditor& field, std::function<void (bool)> commit, bool commitOnFocusLoss)
{
    // Each handler holds its own copy of the lambda, so the flag is shared through a pointer.
    auto once = std::make_shared<bool> (false);
    auto fire = [commit, once] (bool keep) {
        if (*once || ! commit)
            return;
        *once = true;
        commit (keep);
    };
    field.onReturnKey = [fire] { fire (true); };
    field.onEscapeKey = [fire] { fire (false); };
    if (commitOnFocusLoss)
        field.onFocusLost = [fire] { fire (true); };
}
} // namespace glimmerkey::pianoroll::deferred
