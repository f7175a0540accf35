/*
 * Plugs the core's behaviour into the roll's registries: its tick steps, a step of every drag, the
 * hover slots that clear the tip, and the saving and restoring of view values.
 */
#include "pianoroll/core/CoreRegistration.h"

#include "pianoroll/core/CorePointerSlots.h"
#include "pianoroll/core/CoreTimerSteps.h"
#include "pianoroll/core/GroupUpkeep.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollViewKeys.h"
#include "pianoroll/core/RollDragRouter.h"

namespace glimmerkey::pianoroll
{
void registerCore (RollRegistries& r)
{
    registerCoreTimerSteps (r.timerSteps);
    // Smart copies follow a reshaping drag live; the step never takes the event.
    r.drags.bind ("smartCopy", [] (const RollContext& c, const RollPress&) {
        groupUpkeep::followDuringDrag (c);
        return DragOutcome::goOn;
    });
    r.hover.bindMove ("tipDismissal", coreSlots::dismissTipOffItsAnchor);
    r.hover.bindExit ("hoverTip", coreSlots::clearTipOnExit);
    viewkeys::declare();
    // apply fits the registry as it is; store needs only the roll state, so the lambda takes that
    // out of the context.
    r.viewKeys.add ("core", viewkeys::apply,
                    [] (const RollContext& c, processor::state::ViewStateValues& m) { viewkeys::store (c.state, m); });
}
} // namespace glimmerkey::pianoroll
