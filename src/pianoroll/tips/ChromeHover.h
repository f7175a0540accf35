#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The pointer's moves over the roll's chrome: the start of every move (timer, modifier tip), the
    quick-action bar, the header's tool pills, curve labels and controls, the side buttons and the
    panels they open, the link panel's rows, the synth card and the ruler band. Each sets the
    cursor and the status line's hint of what lies under the pointer. */
void registerChromeHover (RollRegistries& r);
} // namespace glimmerkey::pianoroll
