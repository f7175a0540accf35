#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The labels of struck notes while playback runs ("noteStrikeAnim"): the timer step that keeps
    them and their paint pass. */
void registerNoteStrikes (RollRegistries& r);
} // namespace glimmerkey::pianoroll
