#pragma once

#include "instruments/synth/SynthRandom.h"

namespace glimmerkey::instruments
{
/** A voice's noise in four colours: 0 white, 1 pink, 2 brown, 3 blue. */
class NoiseSource
{
public:
    /** The colour's level match (single precision), applied by the voice. */
    static float colourGain (int colour) noexcept;

    void reset() noexcept { b0 = b1 = b2 = 0.0; }
    float next (int colour, SynthRandom& random) noexcept;
    /** `n` values of next() into out, the colour chosen once for the block. */
    void fill (int colour, SynthRandom& random, float* out, int n) noexcept;

private:
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
};
} // namespace glimmerkey::instruments
