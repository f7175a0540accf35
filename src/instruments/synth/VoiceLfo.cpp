/*
 * Turns a phase into a 0..1 modulation value per span of samples, optionally smoothed. Each
 * evaluate() call works out the value at the span's start, smooths it, and only then advances the
 * phase or draws new random values for later spans. noteOn() prepares the state that the next
 * evaluate() reads.
 */
#include "instruments/synth/VoiceLfo.h"

#include "instruments/synth/HarmonicShapes.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
namespace
{
using harmonics::pi;

double frac (double x) noexcept { return x - std::floor (x); }

double shapeValue (int shape, double x, double held, double next) noexcept
{
    switch (shape)
    {
        case 1: return x < 0.5 ? 2.0 * x : 2.0 - 2.0 * x;
        case 2: return x;
        case 3: return 1.0 - x;
        case 4: return x < 0.5 ? 1.0 : 0.0;
        case 5: return held;
        case 6: return held + (next - held) * (0.5 - 0.5 * std::cos (pi * x));
        default: return 0.5 - 0.5 * std::cos (2.0 * pi * x);
    }
}
} // namespace

void VoiceLfo::noteOn (const LfoRunSettings& run, SynthRandom& random) noexcept
{
    if (run.retriggers.load())
    {
        ownPhase = run.startPhase.load();
        done = false;
        held = random.draw();
        next = random.draw();
    }
    // Set for free-running LFOs too, so the first span of a note jumps straight to its value
    // instead of gliding from the previous note's.
    resetSmoothing = true;
}

double VoiceLfo::evaluate (const LfoRunSettings& run, int n, double sampleRate, double sharedPhase,
                           const SynthModulation::Table* table, SynthRandom& random) noexcept
{
    const bool retriggers = run.retriggers.load();
    const bool oneShot = run.mode.load() == 1;
    const int shape = run.shape.load();
    const double rate = run.rateHz.load();
    const double u = retriggers ? ownPhase : sharedPhase;

    double value;
    if (shape == 7)
    {
        const double at = oneShot ? (done ? 1.0 : std::min (u, 1.0)) : frac (u);
        value = table != nullptr ? SynthModulation::lookup (*table, at) : 0.0;
    }
    else
    {
        // A finished one-shot reads just below 1, because frac (1.0) is 0 and would throw a rising
        // ramp back to its start.
        value = shapeValue (shape, oneShot && done ? 0.99999 : frac (u), held, next);
    }

    const double smoothing = run.smoothing.load();
    if (smoothing > 0.0001 && ! resetSmoothing)
    {
        const double tau = std::min (smoothing * 0.15 / std::max (rate, 0.05), 2.0);
        // The exponential takes the span length into account, so the glide speed does not depend
        // on n. Smoothing 0.5 at 2 Hz gives tau = 0.0375 s.
        smoothed += (value - smoothed) * (1.0 - std::exp (-n / (tau * sampleRate)));
        out = smoothed;
    }
    else
    {
        out = smoothed = value;
    }
    resetSmoothing = false;

    if (retriggers)
    {
        if (! done)
        {
            ownPhase += n * rate / sampleRate;
            if (ownPhase >= 1.0)
            {
                if (oneShot)
                {
                    done = true;
                    ownPhase = 1.0;
                }
                else
                {
                    // Keeps the overshoot (1.03 becomes 0.03), so the rate does not drift with
                    // span length.
                    ownPhase = frac (ownPhase);
                    drawRandom (random);
                }
            }
        }
    }
    else
    {
        const auto cycle = (long long) std::floor (sharedPhase);
        // Several cycles passing within one span still cause a single draw.
        if (cycle != lastCycle)
        {
            lastCycle = cycle;
            drawRandom (random);
        }
    }
    return out;
}
} // namespace glimmerkey::instruments
