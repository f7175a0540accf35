/*
 * Turns note events into a per-sample gain. The start and release calls only set the stage and its
 * starting values; step() then moves the level on by one sample, and fillGains() repeats it over a
 * block. Settings are worked out beforehand with make(), so exp() isn't run per sample. Each way a
 * release ends goes through stop(), which leaves the envelope idle.
 */
#include "instruments/synth/AmpEnvelope.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
double AmpEnvelope::sixtyDecibelCoefficient (double sampleRate, double seconds) noexcept
{
    // The max keeps the divisor at one sample or more, so a time of zero gives a factor of about
    // 0.001 instead of a division by zero. For 3 ms at 48 kHz: exp (-6.907755 / 144), about 0.953.
    return std::exp (-6.907755 / std::max (1.0, sampleRate * seconds));
}

AmpEnvelope::Settings AmpEnvelope::Settings::make (double rate, double attackSeconds, double holdSeconds,
                                                   double decaySeconds, double sustainLevel, double releaseSeconds,
                                                   double curve) noexcept
{
    Settings s;
    s.attackStep = 1.0 / std::max (1.0, rate * attackSeconds);
    // May be fractional: 2.5 holds for three steps, as the counter is compared after each
    // increment.
    s.holdSamples = rate * holdSeconds;
    s.decayCoefficient = sixtyDecibelCoefficient (rate, decaySeconds);
    s.sustain = sustainLevel;
    s.releaseStep = 1.0 / std::max (1.0, rate * releaseSeconds);
    s.releaseCurve = curve;
    s.quickCoefficient = sixtyDecibelCoefficient (rate, 0.003);
    return s;
}

void AmpEnvelope::start (bool keepLevel) noexcept
{
    current = attack;
    quick = false;
    holdCounter = 0.0;
    if (! keepLevel)
        value = 0.0;
}

void AmpEnvelope::startRelease() noexcept
{
    // The shaped release scales this stored level, not the running value, so it has to be taken
    // before the first release step.
    releaseStartLevel = value;
    releaseProgress = 0.0;
    current = release;
}

void AmpEnvelope::startQuickRelease() noexcept
{
    // No start level is needed, since this fade multiplies the running value directly.
    quick = true;
    current = release;
}

void AmpEnvelope::stop() noexcept
{
    value = 0.0;
    current = idle;
    quick = false;
}

bool AmpEnvelope::step (const Settings& s) noexcept
{
    switch (current)
    {
        case attack:
            value += s.attackStep;
            if (value >= 1.0)
            {
                value = 1.0;
                holdCounter = 0.0;
                current = hold;
            }
            return true;
        case hold:
            holdCounter += 1.0;
            if (holdCounter >= s.holdSamples)
                current = decay;
            return true;
        case decay:
            value = (value - s.sustain) * s.decayCoefficient + s.sustain;
            // The decay only approaches sustain and would never land on it, so the last 0.0005 is
            // snapped.
            if (value - s.sustain <= 0.0005)
            {
                value = s.sustain;
                current = sustain;
            }
            return true;
        case sustain:
            value = s.sustain;
            return true;
        case release:
            if (quick)
            {
                value *= s.quickCoefficient;
                // From full level this is an 80 dB fall, so the fade lasts about 4 ms, or 192
                // samples at 48 kHz.
                if (value <= 0.0001)
                {
                    stop();
                    return false;
                }
                return true;
            }
            releaseProgress += s.releaseStep;
            if (releaseProgress >= 1.0)
            {
                stop();
                return false;
            }
            // With a curve of 5 and a start level of 0.8, halfway gives 0.5^5 * 0.8 = 0.025.
            value = std::pow (1.0 - releaseProgress, s.releaseCurve) * releaseStartLevel;
            if (value <= 0.0001)
            {
                stop();
                return false;
            }
            return true;
        case idle:
        default:
            return false;
    }
}
int AmpEnvelope::fillGains (const Settings& s, float factor, float* gain, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // A held sustain stays as it is: the rest of the samples take its level at once.
        if (current == sustain)
        {
            value = s.sustain;
            std::fill (gain + i, gain + n, (float) value * factor);
            return n;
        }
        // On an early end, gain[i] and everything after it are left unwritten, so the caller may
        // use only the returned count.
        if (! step (s))
            return i;
        gain[i] = (float) value * factor;
    }
    return n;
}
} // namespace glimmerkey::instruments
