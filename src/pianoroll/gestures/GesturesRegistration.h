#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The gestures folder's gesture kinds and wheel steps. */
void registerGestures (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
