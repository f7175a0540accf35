#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The lanes folder's presses, paint passes and steps (none yet). */
void registerLanes (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
