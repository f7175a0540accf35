#pragma once

namespace glimmerkey::pianoroll
{
class RollSessions;
struct RollHooks;

/** The LFO generator's commands (the dialog, quick LFO), Escape while it is open and the hook
    that tells other edits which note the dialog works on. */
void registerLfoGenerator (RollSessions& sessions, RollHooks& hooks);
} // namespace glimmerkey::pianoroll
