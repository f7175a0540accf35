#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollState;

/** Where play starts, in beats: set by a click or drag in the ruler (and by the playlist or the
    video window), read by Space, Paste and the audition bend while nothing plays. It is the
    roll's saved marker, so it outlives a reopened window. */
double playStartBeat (const RollState& state) noexcept;
void setPlayStartBeat (RollState& state, double beat) noexcept;

/** Whether the pointer is on the play-start marker: its head in the ruler (7 px either side,
    from 10 px above to 4 px below the grid top) or its line across the grid (3 px either side).
    A marker scrolled out of the grid's span is never hit. */
bool hitsRollCursor (const RollContext& context, float x, float y);
} // namespace glimmerkey::pianoroll
