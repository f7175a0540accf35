#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The window's hint strip sits at the grid's foot, and the roll's own tick moves that foot (the
    expression panel sliding, the band growing with the scale). A step after those tells the window
    the strip's new place in that same tick (RollHooks::hintStripMoved): left to the window's timer,
    the strip trails the sliding panel by a frame and lies over the panel's bar meanwhile. */
void registerHintStripFollow (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
