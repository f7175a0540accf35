#pragma once

namespace glimmerkey::pianoroll
{
class RollSessions;
struct RollHooks;

/** The tidy-up tools: quantize, groove, pitch and point-count simplify, tune, and the quick-action
    bar's presses that reach them. */
void registerTidy (RollSessions& sessions, RollHooks& hooks);
} // namespace glimmerkey::pianoroll
