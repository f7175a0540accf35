#pragma once

#include <cmath>
#include <vector>

namespace glimmerkey::test
{
/** The frequency of a steady tone from its rising zero crossings (interpolated between samples);
    0 with fewer than two crossings. */
inline double measureFrequency (const float* x, int n, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = 1; i < n; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

inline double rms (const float* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];
    return n > 0 ? std::sqrt (sum / n) : 0.0;
}

inline double cents (double frequency, double reference) { return 1200.0 * std::log2 (frequency / reference); }
} // namespace glimmerkey::test
