#pragma once

namespace glimmerkey::pianoroll
{
class RollSessions;
struct RollHooks;

/** The chop generator's commands: the chop key (the quick chop once a chop was saved, else the
    generator), Ctrl with it (always the generator) and "Save as Chop Rhythm". */
void registerChopGenerator (RollSessions& sessions, RollHooks& hooks);
} // namespace glimmerkey::pianoroll
