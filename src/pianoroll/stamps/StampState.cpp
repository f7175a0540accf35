/*
 * Looks the Stamp state up in the roll's folder states, so callers share one instance.
 */
#include "pianoroll/stamps/StampState.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"

namespace glimmerkey::pianoroll
{
StampState& stampStateOf (const RollContext& context)
{
    return context.registries.folderStates.get<StampState>();
}
} // namespace glimmerkey::pianoroll
