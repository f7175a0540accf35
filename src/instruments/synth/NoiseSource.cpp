#include "instruments/synth/NoiseSource.h"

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

float NoiseSource::next (int colour, SynthRandom& random) noexcept
{
    const float w = (float) (2.0 * random.draw() - 1.0);
    switch (colour)
    {
        case 1:
            b0 = 0.99765 * b0 + 0.099046 * w;
            b1 = 0.963 * b1 + 0.2965164 * w;
            b2 = 0.57 * b2 + 1.0526913 * w;
            return (float) ((b0 + b1 + b2 + 0.1848 * w) * 0.25);
        case 2:
            b0 = 0.985 * b0 + 0.12 * w;
            return (float) (2.2 * b0);
        case 3:
        {
            const double value = (w - b1) * 0.55;
            b1 = w;
            return (float) value;
        }
        default: return w;
    }
}
} // namespace glimmerkey::instruments
