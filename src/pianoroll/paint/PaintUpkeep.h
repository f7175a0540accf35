#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The few state changes that belong to drawing a frame (slide animations closing, spans kept in
    step with the selection, panels clamped into view). Runs before the layout is read for a paint
    and marks the layout stale when it changes anything. */
void paintUpkeep (const RollContext& context);
} // namespace glimmerkey::pianoroll
