#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct TickResult;

/** The Perform tool while the transport plays: starts a take when asked, samples the pitch under
    the pointer (and the performed expression lane) along the playhead, sounds it on channel 16,
    and at each loop wrap turns the take into a note with a pitch curve. Ends the tick while it
    runs. */
TickResult runPerformStep (const RollContext& context);

/** Turns the samples of a take into a note (at least two samples spanning more than 0.05 beat);
    its id, or -1. The performed expression lane is written only when withExpression is set: the
    pass finished at a loop wrap keeps the pitch alone. */
int finishPerformTake (const RollContext& context, double endBeat, bool withExpression);
} // namespace glimmerkey::pianoroll
