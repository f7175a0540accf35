#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** Fills the roll's registries: each folder's registration, once, in the folders' order. */
void registerRollFolders (RollRegistries& registries);

/** Declares, once per process, what the roll's folders add to the process-wide registries (their
    saved view keys): the window's parts registration calls it before any state is read. */
void registerRollParts();
} // namespace glimmerkey::pianoroll
