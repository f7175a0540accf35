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

/** Notes of (MIDI note, seconds) played back to back, each a harmonic tone that swells in over
    `attack` seconds and, after its time, rings on with an exponential `release`, so the next note
    starts while the previous one still sounds. Every note is the sum of one voice per entry of
    `detuneCents` (one entry: a single instrument; several: a detuned ensemble). The melody starts
    after 0.2 s of silence. */
inline std::vector<float> ringingMelody (const std::vector<std::pair<int, double>>& notes, double rate,
                                         const std::vector<double>& detuneCents = { 0.0 }, double attack = 0.05,
                                         double release = 0.08)
{
    double total = 0.2 + 1.0;
    for (const auto& note : notes)
        total += note.second;
    std::vector<float> out ((size_t) (total * rate), 0.0f);
    constexpr double partials[] = { 0.5, 0.3, 0.2, 0.1 };
    double start = 0.2;
    for (auto [note, seconds] : notes)
    {
        const auto first = (size_t) (start * rate);
        const auto length = std::min ((size_t) ((seconds + 8.0 * release) * rate), out.size() - first);
        for (size_t v = 0; v < detuneCents.size(); ++v)
        {
            const double hz = 440.0 * std::pow (2.0, (note - 69 + detuneCents[v] / 100.0) / 12.0);
            const double offset = 1.3 * (double) v + 0.1 * note; // the voices do not start in phase
            for (size_t i = 0; i < length; ++i)
            {
                const double t = (double) i / rate;
                const double envelope = std::min (1.0, t / attack) * (t < seconds ? 1.0 : std::exp (-(t - seconds) / release));
                double x = 0.0;
                for (int h = 0; h < 4; ++h)
                    x += partials[h] * std::sin ((h + 1) * (2.0 * M_PI * hz * t + offset));
                out[first + i] += (float) (0.5 * envelope * x / (double) detuneCents.size());
            }
        }
        start += seconds;
    }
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
