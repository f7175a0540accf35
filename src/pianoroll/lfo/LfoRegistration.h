#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The pitch LFOs edited in place: their presses and drags. */
void registerLfo (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
