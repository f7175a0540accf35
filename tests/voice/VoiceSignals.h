#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace glimmerkey::testing
{
/** Test signals for the voice analysis, made in the test. */
inline std::vector<float> toneAt (double hz, double rate, int count, float amplitude = 0.5f, int harmonics = 1)
{
    std::vector<float> out ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        double v = 0.0;
        for (int h = 1; h <= harmonics; ++h)
            v += std::sin (2.0 * M_PI * hz * h * i / rate) / h;
        out[(size_t) i] = amplitude * (float) v;
    }
    return out;
}

/** A melody of (MIDI note, seconds) pairs with a short gap of silence after each note and a gentle
    vibrato of `vibratoCents`, harmonic like a voice. */
inline std::vector<float> sungMelody (const std::vector<std::pair<int, double>>& notes, double rate, double vibratoCents = 0.0,
                                      double gap = 0.12)
{
    std::vector<float> out;
    out.insert (out.end(), (size_t) (0.2 * rate), 0.0f);
    for (auto [note, seconds] : notes)
    {
        const int n = (int) (seconds * rate);
        double phase = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double t = i / rate;
            const double cents = vibratoCents * std::sin (2.0 * M_PI * 5.5 * t);
            const double hz = 440.0 * std::pow (2.0, (note - 69 + cents / 100.0) / 12.0);
            phase += 2.0 * M_PI * hz / rate;
            const double envelope = std::min ({ 1.0, t / 0.01, (seconds - t) / 0.02 });
            out.push_back ((float) (0.45 * envelope * (std::sin (phase) + 0.4 * std::sin (2 * phase) + 0.2 * std::sin (3 * phase))));
        }
        out.insert (out.end(), (size_t) (gap * rate), 0.0f);
    }
    out.insert (out.end(), (size_t) (0.3 * rate), 0.0f);
    return out;
}

inline std::vector<float> whiteNoise (int count, float amplitude, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> out ((size_t) count);
    for (auto& x : out)
        x = dist (rng);
    return out;
}

inline std::vector<float> squareWave (double hz, double rate, int count, float amplitude)
{
    std::vector<float> out ((size_t) count);
    for (int i = 0; i < count; ++i)
        out[(size_t) i] = std::fmod (hz * i / rate, 1.0) < 0.5 ? amplitude : -amplitude;
    return out;
}
} // namespace glimmerkey::testing
