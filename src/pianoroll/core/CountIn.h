#pragma once

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct TickResult;

/** The clicks before a take: `beats` metronome clicks one interval apart, then `then` runs with
    `argument`. With `startHost` the count-in leads into the host's transport: `then` hands it a
    Space key, and when there is no `then` (or no host window took the key) the person is asked to
    start it. */
void startCountIn (const RollContext& context, int beats, double intervalMs, bool startHost,
                   std::function<bool (double)> then, double argument);

/** The timer's step: clicks when a click is due, ends the count-in after the last. */
TickResult runCountIn (const RollContext& context);
} // namespace glimmerkey::pianoroll
