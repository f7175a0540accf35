#include "spectral/extract/YinWindow.h"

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
      time ((size_t) fftSize), spectrum ((size_t) fftSize), energy ((size_t) windowLength + 1),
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
    std::fill (time.begin(), time.end(), juce::dsp::Complex<float> {});
    energy[0] = 0.0;
    for (int i = 0; i < size; ++i)
    {
        time[(size_t) i] = { x[i], 0.0f };
        energy[(size_t) i + 1] = energy[(size_t) i] + (double) x[i] * x[i];
    }
    fft.perform (time.data(), spectrum.data(), false);

    const double sr = band.sampleRate;
    const int lowBin = std::max (1, (int) (fftSize * 60.0 / sr));
    const int highBin = std::min ((int) (fftSize * 8000.0 / sr), fftSize / 2);
    if (highBin > lowBin)
    {
        double logSum = 0.0, sum = 0.0;
        for (int k = lowBin; k < highBin; ++k)
        {
            const auto& c = spectrum[(size_t) k];
            const double p = (double) c.real() * c.real() + (double) c.imag() * c.imag() + 1.0e-12;
            logSum += std::log (p);
            sum += p;
        }
        const int n = highBin - lowBin;
        result.flatness = (float) juce::jlimit (0.0, 1.0, std::exp (logSum / n) / (sum / n));
    }

    for (auto& c : spectrum)
        c = { c.real() * c.real() + c.imag() * c.imag(), 0.0f };
    fft.perform (spectrum.data(), time.data(), true);

    const double r0 = time[0].real();
    const double total = energy[(size_t) size];
    const double scale = std::abs (r0) > 1.0e-20 ? total / r0 : 0.0;
    const int lastLag = std::min (band.maxLag + 1, size / 2);
    normalised[0] = 1.0;
    difference[0] = 0.0;
    double running = 0.0;
    for (int lag = 1; lag <= lastLag; ++lag)
    {
        const double d = std::max (0.0, total - energy[(size_t) lag] + energy[(size_t) (size - lag)] - 2.0 * scale * time[(size_t) lag].real());
        difference[(size_t) lag] = d;
        running += d;
        normalised[(size_t) lag] = running > 1.0e-12 ? lag * d / running : 1.0;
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
