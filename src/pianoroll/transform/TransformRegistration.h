#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The free transform (its mesh, keys, gestures and drawing) and the quick-detune rail. */
void registerTransform (RollRegistries& r);
} // namespace glimmerkey::pianoroll
