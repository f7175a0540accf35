#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** Typed pitches: the Set Pitch panel. */
void registerPitchText (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
