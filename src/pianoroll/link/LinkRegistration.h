#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The link panel, its synth prompt, the ghost notes of other instances, the merge drag and the
    EDIT link's sync. */
void registerLink (RollRegistries& r);
} // namespace glimmerkey::pianoroll
