/*
 * Hands out references to the free transform's and the quick-detune rail's state, which sit in the
 * context's folder registry rather than here.
 */
#include "pianoroll/transform/TransformStates.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"

namespace glimmerkey::pianoroll
{
FreeTransformState& freeTransformOf (const RollContext& context)
{
    return context.registries.folderStates.get<FreeTransformState>();
}

QuickDetuneState& quickDetuneOf (const RollContext& context)
{
    return context.registries.folderStates.get<QuickDetuneState>();
}
} // namespace glimmerkey::pianoroll
