/*
 * Copies the cue state into a plain snapshot, then maps playhead beats to sketch beats from that
 * snapshot alone. Both mappings play the first pass from the voice's start and later passes from
 * its loop-back point; only the playhead one pauses at the turn and can end without looping.
 */
#include "pianoroll/paint/CueVoices.h"

#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
CuePlayback CuePlayback::read (processor::WindowFacingProcessor* p)
{
    CuePlayback out;
    if (p == nullptr)
        return out;
    auto& proc = *p;
    const auto& settings = processor::settingsFacet (proc).processorSettings();
    out.poly = settings.triggerPolyMode.load (std::memory_order_relaxed) == 1;
    out.loopWhileHeld = settings.triggerLoopWhileHeld.load (std::memory_order_relaxed);
    const auto& transport = processor::transportFacet (proc);
    out.startedByTrigger = transport.cuesStartedPlayback();
    for (int i = 0; i < 8; ++i)
    {
        const auto slot = transport.playedCue (i);
        auto& v = out.voices[(std::size_t) i];
        v.active = slot.active;
        if (! v.active)
            continue;
        v.launchBeat = slot.hitBeat;
        v.startBeat = slot.cueBeat;
        v.length = slot.loopLength;
        v.loopBack = slot.loopBackOffset;
        v.colourIndex = slot.colourIndex;
    }
    return out;
}

double cuePlayheadBeat (const CueVoice& v, double h, bool loopWhileHeld) noexcept
{
    const double e = h - v.launchBeat;
    // Written negated so that a NaN beat counts as not launched too.
    if (! (e >= 0.0))
        return -1.0;
    const double L = v.length;
    if (L <= 0.0)
        return v.startBeat + e;
    double D = v.loopBack, E = L - D;
    // A loop-back at or past the length leaves nothing to repeat, and fmod needs a divisor above
    // zero, so the whole length repeats instead.
    if (E <= 0.0)
    {
        E = L;
        D = 0.0;
    }
    if (e < L)
        return v.startBeat + e;
    if (! loopWhileHeld)
        return -1.0;
    // With length 4 and loop-back 1, 8 beats after launch give m = fmod (4, 3) = 1, so the
    // playhead stands 2 beats past the start.
    const double m = std::fmod (e - L, E);
    return m < 0.08 ? v.startBeat + L - 0.0001 : v.startBeat + D + m;
}

double cueSketchBeat (const CueVoice& v, double beat) noexcept
{
    const double e = beat - v.launchBeat;
    if (! (e >= 0.0))
        return -1.0;
    const double U = v.length;
    if (U <= 0.0)
        return v.startBeat + e;
    double X = v.loopBack, span = U - X;
    if (span <= 0.0)
    {
        span = U;
        X = 0.0;
    }
    // The same loop without the pause, so the beat jumps back exactly at the turn.
    return e < U ? v.startBeat + e : v.startBeat + X + std::fmod (e - U, span);
}
} // namespace glimmerkey::pianoroll
