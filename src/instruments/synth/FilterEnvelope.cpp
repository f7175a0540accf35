/*
 * Moves the envelope one sample per step, through a straight rise to 1 and exponential falls to
 * sustain and to zero, using per-step amounts that make works out from times in seconds.
 */
#include "instruments/synth/FilterEnvelope.h"

#include "instruments/synth/AmpEnvelope.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
FilterEnvelope::Settings FilterEnvelope::Settings::make (double rate, double attackSeconds, double decaySeconds,
                                                         double sustainLevel, double releaseSeconds) noexcept
{
    const auto coefficient = [rate] (double t) { return AmpEnvelope::sixtyDecibelCoefficient (rate, t); };
    Settings s;
    // At a rate of 48000, 0.01 s gives 1/480 a step; the floor of one step lets a zero time peak
    // on the first step instead of dividing by zero.
    s.attackStep = 1.0 / std::max (1.0, rate * attackSeconds);
    s.decayCoefficient = coefficient (decaySeconds);
    s.sustain = sustainLevel;
    s.releaseCoefficient = coefficient (releaseSeconds);
    return s;
}

void FilterEnvelope::step (const Settings& s) noexcept
{
    switch (current)
    {
        case attack:
            value += s.attackStep;
            if (value >= 1.0)
            {
                value = 1.0;
                current = decay;
            }
            break;
        case decay:
            value = (value - s.sustain) * s.decayCoefficient + s.sustain;
            // The gap shrinks by a factor and may never reach zero, so a tolerance ends the stage;
            // with sustain at 1 the first decay step ends it.
            if (std::abs (value - s.sustain) <= 0.0005)
            {
                value = s.sustain;
                current = sustain;
            }
            break;
        case sustain: value = s.sustain; break;
        case release:
            // Scales whatever level the release began at, so a release during the attack makes no
            // jump.
            value *= s.releaseCoefficient;
            if (value <= 0.0001)
                stop();
            break;
        case idle:
        default: break;
    }
}

void FilterEnvelope::advance (const Settings& s, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // A sustain or an idle envelope stays where one step leaves it.
        if (current == sustain || current == idle)
        {
            // Still needed once, since sustain may have changed in the settings.
            step (s);
            return;
        }
        step (s);
    }
}
} // namespace glimmerkey::instruments
