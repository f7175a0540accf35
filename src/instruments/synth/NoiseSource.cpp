#include "instruments/synth/NoiseSource.h"

#include <cstdint>

namespace glimmerkey::instruments
{
float NoiseSource::colourGain (int colour) noexcept
{
    switch (colour)
    {
        case 1: return 1.38f;
        case 2: return 0.655f;
        case 3: return 1.29f;
        default: return 1.0f;
    }
}

namespace
{
/** 2 x draw - 1 taken straight from the draw's 24 bits: (state >> 8 - 2^23) / 2^23, which a float
    holds exactly, so it is the float the noise has always been, with no rounding in between. */
inline double whiteNoise (SynthRandom& random) noexcept
{
    (void) random.draw();
    return (double) ((int32_t) (random.state >> 8) - 8388608) * (1.0 / 8388608.0);
}

/** One value of a colour from the white one, advancing the colour's filter state. */
template <int Colour>
inline float colourNoise (double w, double& b0, double& b1, double& b2) noexcept
{
    if constexpr (Colour == 1)
    {
        b0 = 0.99765 * b0 + 0.099046 * w;
        b1 = 0.963 * b1 + 0.2965164 * w;
        b2 = 0.57 * b2 + 1.0526913 * w;
        return (float) ((b0 + b1 + b2 + 0.1848 * w) * 0.25);
    }
    else if constexpr (Colour == 2)
    {
        b0 = 0.985 * b0 + 0.12 * w;
        return (float) (2.2 * b0);
    }
    else if constexpr (Colour == 3)
    {
        const double value = (w - b1) * 0.55;
        b1 = w;
        return (float) value;
    }
    else
    {
        (void) b0;
        (void) b1;
        (void) b2;
        return (float) w;
    }
}

template <int Colour>
void fillColour (SynthRandom& random, float* out, int n, double& b0, double& b1, double& b2) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = colourNoise<Colour> (whiteNoise (random), b0, b1, b2);
}
} // namespace

float NoiseSource::next (int colour, SynthRandom& random) noexcept
{
    const double w = whiteNoise (random);
    switch (colour)
    {
        case 1: return colourNoise<1> (w, b0, b1, b2);
        case 2: return colourNoise<2> (w, b0, b1, b2);
        case 3: return colourNoise<3> (w, b0, b1, b2);
        default: return w;
    }
}

void NoiseSource::fill (int colour, SynthRandom& random, float* out, int n) noexcept
{
    switch (colour)
    {
        case 1: fillColour<1> (random, out, n, b0, b1, b2); break;
        case 2: fillColour<2> (random, out, n, b0, b1, b2); break;
        case 3: fillColour<3> (random, out, n, b0, b1, b2); break;
        default: fillColour<0> (random, out, n, b0, b1, b2); break;
    }
}
} // namespace glimmerkey::instruments
