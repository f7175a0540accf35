#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The sketch-states panel: its presses (through the side buttons' hook), its paint pass and
    layout, and the timer step that watches state switches. */
void registerStates (RollRegistries& r);
} // namespace glimmerkey::pianoroll
