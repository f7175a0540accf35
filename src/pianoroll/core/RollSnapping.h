#pragma once

#include "pianoroll/core/TimeGrid.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's time grid as it stands (grid settings, zoom, bar length, groove and density). */
TimeGrid timeGridOf (const RollContext& context);
/** A beat snapped to the roll's grid; unchanged with `bypass` (Alt) or with time snapping off. */
double snapBeat (const RollContext& context, double beat, bool bypass);
/** snapBeat, with 0 for any result that is not positive. */
double snapBeatNonNegative (const RollContext& context, double beat, bool bypass);
} // namespace glimmerkey::pianoroll
