#pragma once

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct TickResult;

/** The clicks before a take: `beats` metronome clicks one interval apart, then either the person is asked
    to start the host's transport or `then` runs with `argument`. */
void startCountIn (const RollContext& context, int beats, double intervalMs, bool startHost,
                   std::function<void (double)> then, double argument);

/** The timer's step: clicks when a click is due, ends the count-in after the last. */
TickResult runCountIn (const RollContext& context);
} // namespace glimmerkey::pianoroll
