/*
 * Each window is tapered, transformed and summed over two bands: one gives brightness and noise,
 * the other centroid and flux. Flux compares with the magnitudes stored by the preceding call, so
 * windows must arrive in time order.
 */
#include "voice/analysis/SpectrumFeatures.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace glimmerkey::voice
{
SpectrumFeatures::SpectrumFeatures()
{
    for (int i = 0; i < windowSize; ++i)
        hann[(size_t) i] = (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (windowSize - 1)));
}

void SpectrumFeatures::decayPrevious() noexcept
{
    for (auto& v : previous)
        v *= 0.6f;
}

SpectrumFeatures::Result SpectrumFeatures::measure (const float* window, double sampleRate) noexcept
{
    float* in = fft.input();
    for (int i = 0; i < windowSize; ++i)
        in[i] = window[i] * hann[(size_t) i];
    fft.forward();
    const auto* spectrum = fft.bins();
    // |X| without std::abs's overflow-safe hypot: a window's bins are far from overflowing.
    for (int k = 0; k < bins; ++k)
        magnitude[(size_t) k] = std::sqrt (std::norm (spectrum[k]));

    const double w = sampleRate / windowSize;
    Result result;

    // Bin 0 and the last bin stay out of the sums. At 48 kHz a bin is 46.875 Hz wide, so the band
    // runs from bin 2 to 192 and the noise share starts at bin 106.
    const int first = std::max (1, (int) (100.0 / w));
    const int last = std::min (bins - 2, (int) (9000.0 / w));
    const int split = std::max (first + 1, (int) (5000.0 / w));
    double sum = 0.0, weighted = 0.0, upper = 0.0;
    for (int k = first; k <= last; ++k)
    {
        const double m = magnitude[(size_t) k];
        sum += m;
        weighted += m * k * w;
        if (k >= split)
            upper += m;
    }

    const int first200 = std::max (1, (int) (200.0 / w));
    const int last200 = std::min (bins - 2, (int) (8000.0 / w));
    double flux = 0.0, sum200 = 0.0, weighted200 = 0.0;
    for (int k = first200; k <= last200; ++k)
    {
        const float m = magnitude[(size_t) k];
        // The first window has nothing to compare with and reports no flux, rather than counting
        // its whole spectrum as a rise.
        if (previousExists)
            flux += std::max (0.0f, m - previous[(size_t) k]);
        previous[(size_t) k] = m;
        sum200 += m;
        weighted200 += (double) m * k * w;
    }
    previousExists = true;
    if (sum200 > 1e-9)
    {
        // No bin can rise by more than its own magnitude, so the ratio stays within 0..1 at any
        // input level.
        result.fluxNorm = (float) (flux / sum200);
        result.centroid200 = (float) (weighted200 / sum200);
    }

    if (sum > 1e-9)
    {
        result.hasBand = true;
        // The scale is logarithmic: a centroid near 822 Hz, the geometric middle of 450 and 1500,
        // gives 0.5.
        const double centroid = std::clamp (weighted / sum, 450.0, 1500.0);
        result.brightness = (float) (std::log (centroid / 450.0) / std::log (1500.0 / 450.0));
        result.noise = (float) std::clamp (upper / sum, 0.0, 1.0);
    }
    return result;
}
} // namespace glimmerkey::voice
