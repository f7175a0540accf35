#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** One poll of the held modifier keys while the cut tool shows its tip: hands a changed set of
    Shift, Ctrl and Alt (`lastHeld`, -1 none yet) to the tip. Returns false, after clearing the tip,
    once the pointer has left the roll and no cut drag runs: the poll stops then. */
bool pollModifierTip (RollContext& context, bool pointerOverRoll, int& lastHeld);
} // namespace glimmerkey::pianoroll
