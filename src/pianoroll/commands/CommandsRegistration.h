#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The note commands: the note menu and its commands, the right press that opens it, the
    multi-note menu's clipboard and ghost sections. */
void registerCommands (RollRegistries& r);
} // namespace glimmerkey::pianoroll
