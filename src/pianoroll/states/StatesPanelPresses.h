#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** Presses, the row menu and the rename field of the sketch-states panel. */
namespace statesPanel
{
/** A press inside the open panel (true whether or not a control was hit; false outside it or
    while it is closed). An open rename field is committed first. */
bool statesPanelMouseDown (const RollContext& context, const RollPress& press);
/** The row menu: "Switch now", "Rename...", "Keep this one (drop the others)", "Delete". */
void showStateRowMenu (const RollContext& context, int stateId);
/** Opens the rename field over the state's row (any open one is dropped first). */
void beginStateRename (const RollContext& context, int stateId);
/** Closes the rename field, storing a non-blank name when `commit`. */
void commitStateRename (const RollContext& context, bool commit);
/** Hover over the open panel: the hand over its controls and rows, the tooltips of the "?" and
    the timing pills; true when the pointer is over the panel. */
bool hoverStatesPanel (const RollContext& context, const RollPress& pointer);
/** The roll's hooks the shared state menu calls, bound once the roll runs. */
void bindStateHooks (const RollContext& context);
} // namespace statesPanel
} // namespace glimmerkey::pianoroll
