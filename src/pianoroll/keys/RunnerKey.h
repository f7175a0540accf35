#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Switches the running figure on or off and starts it afresh: nothing of where it was drawn is
    kept, so it reappears at the playhead instead of being repainted from its old place. Always
    takes the key. */
bool toggleRunner (const RollContext& context);
} // namespace glimmerkey::pianoroll
