#include "pianoroll/core/CountIn.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void startCountIn (const RollContext& context, int beats, double intervalMs, bool startHost,
                   std::function<bool (double)> then, double argument)
{
    auto& a = context.state.audition;
    a.countInActive = beats > 0;
    a.countInRemaining = beats;
    a.countInIntervalMs = std::isfinite (intervalMs) && intervalMs > 0.0 ? juce::jlimit (50.0, 5000.0, intervalMs) : 500.0;
    a.countInNextMs = context.nowMs();
    a.countInStartsHost = startHost;
    a.afterCountIn = std::move (then);
    a.afterCountInArgument = argument;
    context.host.startRollTimer (idleTickMs);
}

TickResult runCountIn (const RollContext& context)
{
    auto& a = context.state.audition;
    if (! a.countInActive)
        return {};
    const auto now = context.nowMs();
    if ((std::int32_t) (now - a.countInNextMs) < 0)
        return { true, false };

    if (a.countInRemaining > 0)
    {
        if (auto* p = processor::transportFacet (context.services.processor))
            p->startMetronomeClick (a.countInRemaining % 4 == 0);
        --a.countInRemaining;
        // The next click is due one beat after this one was due, not after the tick that played
        // it: the timer's steps would otherwise add up and slow the count against the tempo. A
        // timer that fell behind by more than a beat starts counting from now.
        const auto interval = (std::uint32_t) a.countInIntervalMs;
        a.countInNextMs += interval;
        if ((std::int32_t) (now - a.countInNextMs) >= 0)
            a.countInNextMs = now + interval;
        context.host.repaintRoll();
        return { true, false };
    }

    a.countInActive = false;
    auto then = std::move (a.afterCountIn);
    a.afterCountIn = nullptr;
    const bool done = then && then (a.afterCountInArgument);
    // Space drives the host but no host window took the key: the person starts the host.
    if (a.countInStartsHost && ! done)
        context.showToast ("Count-in done - press play in the host to start", 4000);
    context.host.repaintRoll();
    return {};
}
} // namespace glimmerkey::pianoroll
