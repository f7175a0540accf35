#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** Binds the Design panel: its modal record (open flag, presses, keys, paint pass), its wheel
    step, its hover repaint and its gesture kinds. */
void registerDesign (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
