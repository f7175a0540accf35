#pragma once

namespace glimmerkey::pianoroll
{
class RollTicker;

/** Binds the core's steps of the roll's tick: transport follow, model upkeep, animations, the
    delayed gestures, the count-in, Perform, MIDI input keys, scan status and the idle stop. */
void registerCoreTimerSteps (RollTicker& ticker);
} // namespace glimmerkey::pianoroll
