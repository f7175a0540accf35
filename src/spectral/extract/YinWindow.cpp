#include "spectral/extract/YinWindow.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace glimmerkey::extract
{
namespace
{
int orderFor (int window)
{
    int order = 1;
    while ((1 << order) < 2 * window)
        ++order;
    return order;
}
} // namespace

double YinFrameResult::smallestLagNearBest (float margin) const noexcept
{
    for (const auto& c : candidates) // rising lag: the first within the margin is the smallest
        if (c.difference <= best + margin)
            return c.lag;
    return 0.0;
}

YinWindow::YinWindow (int windowLength, const Band& b)
    : size (windowLength), band (b), fftSize (1 << orderFor (windowLength)), fft (orderFor (windowLength)),
      energy ((size_t) windowLength + 1),
      difference ((size_t) windowLength / 2 + 2), normalised ((size_t) windowLength / 2 + 2)
{
    result.candidates.reserve ((size_t) std::max (8, (band.maxLag - band.minLag) / 2 + 2));
}

const YinFrameResult& YinWindow::analyse (const float* buffer, std::int64_t bufferLength, std::int64_t start)
{
    result.candidates.clear();
    result.best = 1.0f;
    result.flatness = 1.0f;
    result.analysed = start >= 0 && start + size <= bufferLength;
    if (! result.analysed)
        return result;

    const float* x = buffer + start;
    std::copy (x, x + size, fft.input()); // the padding beyond `size` stays zero
    energy[0] = 0.0;
    for (int i = 0; i < size; ++i)
        energy[(size_t) i + 1] = energy[(size_t) i] + (double) x[i] * x[i];
    fft.forward();
    std::complex<float>* spectrum = fft.bins();

    const double sr = band.sampleRate;
    const int lowBin = std::max (1, (int) (fftSize * 60.0 / sr));
    const int highBin = std::min ((int) (fftSize * 8000.0 / sr), fftSize / 2);
    if (highBin > lowBin)
    {
        // The geometric mean takes one log per eight bins, of their product: each power lies
        // between 1e-12 and the window length squared (for samples within +-1), so eight of them
        // stay far inside a double's range.
        double logSum = 0.0, sum = 0.0, product = 1.0;
        int inProduct = 0;
        for (int k = lowBin; k < highBin; ++k)
        {
            const auto& c = spectrum[k];
            const double p = (double) c.real() * c.real() + (double) c.imag() * c.imag() + 1.0e-12;
            product *= p;
            sum += p;
            if (++inProduct == 8)
            {
                logSum += std::log (product);
                product = 1.0;
                inProduct = 0;
            }
        }
        logSum += std::log (product);
        const int n = highBin - lowBin;
        result.flatness = (float) juce::jlimit (0.0, 1.0, std::exp (logSum / n) / (sum / n));
    }

    for (int k = 0; k <= fftSize / 2; ++k)
        spectrum[k] = { std::norm (spectrum[k]), 0.0f };
    fft.inverse(); // the autocorrelation, times fftSize: the scale below takes the factor out
    const float* time = fft.output();

    const double r0 = time[0];
    const double total = energy[(size_t) size];
    const double scale = std::abs (r0) > 1.0e-20 ? total / r0 : 0.0;
    const int lastLag = std::min (band.maxLag + 1, size / 2);
    normalised[0] = 1.0;
    difference[0] = 0.0;
    // The single-precision autocorrelation carries a rounding error of about 1e-6 of the window's
    // energy. A window whose samples barely vary (silence resting one step off zero, say) has a
    // true difference of 0 at every lag, and that error alone would draw deep, random dips in it:
    // a constant read as a perfect period. Differences within the error count as 0, so such a
    // window normalises to 1 everywhere and offers no candidate, as exact arithmetic would.
    const double roundingFloor = 1.0e-5 * total;
    double running = 0.0;
    for (int lag = 1; lag <= lastLag; ++lag)
    {
        double d = total - energy[(size_t) lag] + energy[(size_t) (size - lag)] - 2.0 * scale * time[lag];
        if (d <= roundingFloor)
            d = 0.0;
        difference[(size_t) lag] = d;
        running += d;
        normalised[(size_t) lag] = running > std::max (1.0e-12, roundingFloor) ? lag * d / running : 1.0;
    }

    const int firstLag = std::max (band.minLag, 1);
    for (int lag = firstLag; lag <= band.maxLag && lag + 1 <= lastLag; ++lag)
    {
        const double here = normalised[(size_t) lag];
        if (! (here < normalised[(size_t) lag - 1] && here <= normalised[(size_t) lag + 1] && here < band.threshold))
            continue;
        double refined = lag;
        const double l = difference[(size_t) lag - 1], c = difference[(size_t) lag], r = difference[(size_t) lag + 1];
        const double denominator = l - 2.0 * c + r;
        if (std::abs (denominator) > 1.0e-18)
            refined += juce::jlimit (-0.5, 0.5, 0.5 * (l - r) / denominator);
        const double hz = sr / refined;
        if (hz < 0.98 * band.minHz || hz > 1.02 * band.maxHz)
            continue;
        result.candidates.push_back ({ refined, (float) here });
        result.best = std::min (result.best, (float) here);
    }
    return result;
}
} // namespace glimmerkey::extract
