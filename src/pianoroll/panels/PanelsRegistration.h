#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The panels folder's modal records. */
void registerPanels (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
