/*
 * Builds five single-frame wavetables by adding up sine harmonics, with fewer harmonics at each
 * higher level. They are made together on the first call to shared() and then handed out as const
 * pointers. The type number links the harmonic recipe, the table's slot and its name, so all three
 * must keep the same order.
 */
#include "instruments/synth/BasicWavetables.h"

#include "instruments/synth/HarmonicShapes.h"

#include <cmath>
#include <vector>

namespace glimmerkey::instruments
{
namespace
{
struct Harmonic
{
    double amplitude = 0.0, phase = 0.0;
};

Harmonic basicHarmonic (int type, int n)
{
    switch (type)
    {
        case 1: return { harmonics::saw (n), 0.0 };
        case 2: return { harmonics::triangle (n), 0.0 };
        case 3: return { harmonics::square (n), 0.0 };
        case 4:
        {
            constexpr double w = 0.25;
            // Equals cos (n * (x - pi * w)) scaled by sin (n * pi * w) / n: a pulse that rises at
            // x = 0 and is high for a quarter of the cycle.
            return { std::sin (n * harmonics::pi * w) / n, harmonics::pi / 2.0 - n * harmonics::pi * w };
        }
        default: return { n == 1 ? 1.0 : 0.0, 0.0 };
    }
}

std::shared_ptr<const Wavetable> buildBasic (int type)
{
    constexpr int N = Wavetable::frameSize;
    auto table = std::make_shared<Wavetable> (1, BasicWavetables::name (type));
    // sin (2 pi m / N) for m = 0..N-1: every harmonic's samples come from this one table.
    std::vector<double> sine ((size_t) N);
    for (int m = 0; m < N; ++m)
        sine[(size_t) m] = std::sin (2.0 * harmonics::pi * m / N);

    // Harmonics are added in rising order to one running sum; each level is the sum at its limit.
    std::vector<double> sum ((size_t) N, 0.0);
    int nextHarmonic = 1;
    // Runs from the highest level down because the harmonic limit grows that way: level 3 stops at
    // 32, level 2 adds 33 to 64, level 0 reaches 256. No harmonic is computed twice.
    for (int L = Wavetable::numLevels - 1; L >= 0; --L)
    {
        const int limit = 256 >> L;
        for (; nextHarmonic <= limit; ++nextHarmonic)
        {
            const auto h = basicHarmonic (type, nextHarmonic);
            if (h.amplitude == 0.0)
                continue;
            const double c = h.amplitude * std::cos (h.phase), s = h.amplitude * std::sin (h.phase);
            for (int k = 0; k < N; ++k)
            {
                // The mask wraps the phase and works only while N is a power of two. An offset of
                // N / 4 in the same table reads the cosine.
                const int m = (nextHarmonic * k) & (N - 1);
                // a sin (x + p) = a cos p sin x + a sin p cos x
                sum[(size_t) k] += c * sine[(size_t) m] + s * sine[(size_t) ((m + N / 4) & (N - 1))];
            }
        }
        float* out = table->level (0, L);
        for (int k = 0; k < N; ++k)
            out[k] = (float) sum[(size_t) k];
    }
    table->normalise();
    return table;
}
} // namespace

BasicWavetables::BasicWavetables()
{
    for (int t = 0; t < count; ++t)
        tables[(size_t) t] = buildBasic (t);
}

const BasicWavetables& BasicWavetables::shared()
{
    // Initialised once, even if several threads arrive together; that first call bears the whole
    // cost of building and allocating.
    static const BasicWavetables tables;
    return tables;
}

const std::shared_ptr<const Wavetable>& BasicWavetables::forType (int waveType) const noexcept
{
    // An unknown type falls back to the sine in slot 0, whereas name() answers "?" for it.
    return tables[(size_t) (waveType >= 0 && waveType < count ? waveType : 0)];
}

const char* BasicWavetables::name (int waveType) noexcept
{
    static const char* const names[count] = { "Sine", "Saw", "Triangle", "Square", "Pulse" };
    return waveType >= 0 && waveType < count ? names[waveType] : "?";
}
} // namespace glimmerkey::instruments
