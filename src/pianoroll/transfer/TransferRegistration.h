#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** Files going in and out of the roll: the drop targets and the drag-out's gesture kind. */
void registerTransfer (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
