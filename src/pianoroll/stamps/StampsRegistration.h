#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The stamps folder's presses, keys and steps (none yet). */
void registerStamps (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
