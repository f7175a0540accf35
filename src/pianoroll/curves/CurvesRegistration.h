#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The pitch-curve presses and drags: points, handles, segments. */
void registerCurves (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
