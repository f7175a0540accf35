#pragma once

namespace glimmerkey::pianoroll
{
class RollSessions;
struct RollHooks;

/** Hooks the roll's edit-dialog sessions into the moments of the roll that reach them: another
    model shown (every session cancelled) and an undo or redo from outside (previews stepped aside
    for it). The roll itself closes them first thing when it is destroyed. */
void registerSessions (RollSessions& sessions, RollHooks& hooks);
} // namespace glimmerkey::pianoroll
