/*
 * Flips the overlay's runner flag, then calls the reset hook before the repaint request, whichever
 * way the flag went, and reports the key as used.
 */
#include "pianoroll/keys/RunnerKey.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll
{
bool toggleRunner (const RollContext& context)
{
    auto& overlays = context.state.overlays;
    overlays.runner = ! overlays.runner;
    context.hooks.resetRunner();
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
