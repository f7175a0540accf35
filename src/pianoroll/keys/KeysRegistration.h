#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The keys folder's command rows. */
void registerKeys (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
