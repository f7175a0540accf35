#pragma once

#include <cstdint>

namespace glimmerkey::instruments
{
/** A voice's random numbers: one linear congruential generator feeds all of the voice's draws
    (unison offsets and phases, sample-and-hold LFO values, noise) in the order they are made. */
struct SynthRandom
{
    uint32_t state = 1;

    /** A value in [0, 1). */
    double draw() noexcept
    {
        state = state * 1664525u + 1013904223u;
        return (double) (state >> 8) * (1.0 / 16777216.0);
    }
};
} // namespace glimmerkey::instruments
