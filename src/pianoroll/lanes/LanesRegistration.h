#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The lanes folder's presses, paint pass, hover and gesture kinds. */
void registerLanes (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
