#pragma once

#include "instruments/synth/SynthModulation.h"
#include "instruments/synth/SynthParams.h"
#include "instruments/synth/SynthRandom.h"

namespace glimmerkey::instruments
{
/** One LFO as a voice runs it: its own phase when it restarts per note, else the synthesiser's
    free-running phase shared by every voice. Evaluated and advanced once per span. */
class VoiceLfo
{
public:
    /** A note starts: a retriggering LFO restarts at its start phase with fresh random values;
        every LFO drops its smoothing history. */
    void noteOn (const LfoRunSettings& run, SynthRandom& random) noexcept;

    /** The value (0..1) for a span of n samples, then advances past it. `shape` is the LFO's
        drawn table, or null. */
    double evaluate (const LfoRunSettings& run, int n, double sampleRate, double sharedPhase,
                     const SynthModulation::Table* shape, SynthRandom& random) noexcept;

    double output() const noexcept { return out; }

private:
    void drawRandom (SynthRandom& random) noexcept
    {
        held = next;
        next = random.draw();
    }

    double ownPhase = 0.0;
    double out = 0.0;
    bool done = false;
    double held = 0.0, next = 0.5;
    long long lastCycle = 0;
    double smoothed = 0.0;
    bool resetSmoothing = true;
};
} // namespace glimmerkey::instruments
