/*
 * Estimates a recording's pitch by sliding a window of it against itself and turning the
 * best-matching shift into a MIDI note. Unusable, silent or weakly periodic input gives 60.
 */
#include "instruments/sampler/RootNoteDetector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::instruments
{
int RootNoteDetector::detect (const float* samples, int length, double sampleRate)
{
    constexpr int fallback = 60;
    if (samples == nullptr || length <= 0 || ! (sampleRate > 0.0))
        return fallback;
    const int n = std::min (length, 4096);
    // Starts a quarter in, past the attack, but early enough for a full window: 10000 samples
    // start at 2500, 5000 at 904.
    const int offset = std::max (0, std::min (length - n, length / 4));
    const float* x = samples + offset;
    const int minLag = std::max (2, (int) (sampleRate / 4000.0));
    // The n / 2 limit keeps at least half the window overlapping at the longest lag.
    const int maxLag = std::min ((int) (sampleRate / 30.0), n / 2);
    if (maxLag <= minLag)
        return fallback;

    // Running sums of squares give each lag's two energies without another pass.
    std::vector<double> squares ((std::size_t) n + 1, 0.0);
    for (int k = 0; k < n; ++k)
        squares[(std::size_t) k + 1] = squares[(std::size_t) k] + (double) x[k] * x[k];
    if (squares[(std::size_t) n] < 1e-10)
        return fallback;

    int bestLag = 0;
    double best = 0.0;
    for (int lag = minLag; lag < maxLag; ++lag)
    {
        double cross = 0.0;
        for (int k = 0; k < n - lag; ++k)
            cross += (double) x[k] * x[k + lag];
        // Energies of the two overlapping parts, the first n - lag samples and the last n - lag.
        const double e1 = squares[(std::size_t) (n - lag)];
        const double e2 = squares[(std::size_t) n] - squares[(std::size_t) lag];
        const double denominator = std::sqrt (e1 * e2);
        if (denominator < 1e-10)
            continue;
        const double r = cross / denominator;
        // Strictly greater, so on a tie the shorter lag, and with it the higher note, wins.
        if (r > best)
        {
            best = r;
            bestLag = lag;
        }
    }
    if (bestLag == 0 || best < 0.5)
        return fallback;
    // A lag of 100 at 44100 Hz is 441 Hz, which gives 69.04 and so note 69.
    const double note = 12.0 * std::log2 (sampleRate / bestLag / 440.0) + 69.0;
    return std::clamp ((int) std::lround (note), 0, 127);
}
} // namespace glimmerkey::instruments
