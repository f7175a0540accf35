#pragma once

#include "pianoroll/transform/FreeTransformState.h"
#include "pianoroll/transform/QuickDetuneState.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The free transform's mesh and gesture, kept by the transform folder (the open flag the other
    families read is the roll's `panels.freeTransformOpen`). */
FreeTransformState& freeTransformOf (const RollContext& context);

/** The quick-detune rail, kept by the transform folder. */
QuickDetuneState& quickDetuneOf (const RollContext& context);
} // namespace glimmerkey::pianoroll
