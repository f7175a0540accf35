#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace glimmerkey::testing
{
constexpr double hitRate = 48000.0;

/** A low thump (a falling sine with a click of noise) or a bright hiss (noise rung near 2.5 kHz), 60 ms,
    with a little variation per take. */
inline std::vector<float> percussiveHit (bool thump, int variation, float gain)
{
    std::mt19937 random ((unsigned) (variation * 7 + (thump ? 1 : 2)));
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const int length = (int) (0.06 * hitRate);
    std::vector<float> out ((size_t) length);
    double phase = 0.0;
    double y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / hitRate;
        const double decay = std::exp (-t / (thump ? 0.025 : 0.012));
        float v = 0.0f;
        if (thump)
        {
            phase += 2.0 * M_PI * (90.0 + 60.0 * std::exp (-t / 0.01) + 3.0 * variation) / hitRate;
            v = (float) (std::sin (phase) * decay) + 0.05f * noise (random) * (float) decay;
        }
        else
        {
            // Noise rung through a resonator near 2.5 kHz: a bright, unpitched hiss.
            const double w = 2.0 * M_PI * (2500.0 + 40.0 * variation) / hitRate, r = 0.97;
            const double y = noise (random) + 2.0 * r * std::cos (w) * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            v = (float) (0.08 * y * decay);
        }
        out[(size_t) i] = gain * v * (float) std::min (1.0, t / 0.001);
    }
    return out;
}

} // namespace glimmerkey::testing
