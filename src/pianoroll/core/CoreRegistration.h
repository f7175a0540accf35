#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The core folder's timer steps, saved view values and its drop and pointer slots. */
void registerCore (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
