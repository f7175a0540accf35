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
    : size (windowLength), band (b), fftSize (1 << orderFor (windowLength)), fft (orderFor (windowLength) - 1),
      re ((size_t) fftSize / 2), im ((size_t) fftSize / 2), cosines ((size_t) fftSize / 2 + 1),
      sines ((size_t) fftSize / 2 + 1), power ((size_t) fftSize / 2 + 1), energy ((size_t) windowLength + 1),
      difference ((size_t) windowLength / 2 + 2), normalised ((size_t) windowLength / 2 + 2)
{
    for (size_t k = 0; k < cosines.size(); ++k)
    {
        const double angle = 2.0 * M_PI * (double) k / fftSize;
        cosines[k] = std::cos (angle);
        sines[k] = std::sin (angle);
    }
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
    energy[0] = 0.0;
    for (int i = 0; i < size; ++i)
        energy[(size_t) i + 1] = energy[(size_t) i] + (double) x[i] * x[i];

    // Forward: z[n] = x[2n] + i x[2n+1] (zero past the window), then
    // X[k] = (Z[k] + conj Z[M-k]) / 2 + e^(-2 pi i k / N) (Z[k] - conj Z[M-k]) / 2i.
    const int half = fftSize / 2;
    const int pairs = size / 2;
    for (int n = 0; n < pairs; ++n)
    {
        re[(size_t) n] = x[2 * n];
        im[(size_t) n] = x[2 * n + 1];
    }
    std::fill (re.begin() + pairs, re.end(), 0.0f);
    std::fill (im.begin() + pairs, im.end(), 0.0f);
    if ((size & 1) != 0)
        re[(size_t) pairs] = x[size - 1];
    fft.forward (re.data(), im.data());
    for (int k = 0; k <= half; ++k)
    {
        // Z[M] is Z[0]: the transform repeats every M bins.
        const auto a = (size_t) (k == half ? 0 : k), b = (size_t) (k == 0 ? 0 : half - k);
        const double evenRe = 0.5 * ((double) re[a] + re[b]), evenIm = 0.5 * ((double) im[a] - im[b]);
        const double oddRe = 0.5 * ((double) im[a] + im[b]), oddIm = 0.5 * ((double) re[b] - re[a]);
        const double c = cosines[(size_t) k], s = sines[(size_t) k];
        const double xr = evenRe + c * oddRe + s * oddIm;
        const double xi = evenIm + c * oddIm - s * oddRe;
        power[(size_t) k] = xr * xr + xi * xi;
    }

    const double sr = band.sampleRate;
    const int lowBin = std::max (1, (int) (fftSize * 60.0 / sr));
    const int highBin = std::min ((int) (fftSize * 8000.0 / sr), fftSize / 2);
    if (highBin > lowBin)
    {
        // One log per eight bins: a power lies between 1e-12 and (window length)^2 < 1e10, so a
        // product of eight stays well inside double's range.
        double logSum = 0.0, sum = 0.0, product = 1.0;
        for (int k = lowBin; k < highBin; ++k)
        {
            const double p = power[(size_t) k] + 1.0e-12;
            product *= p;
            sum += p;
            if (((k - lowBin) & 7) == 7)
            {
                logSum += std::log (product);
                product = 1.0;
            }
        }
        logSum += std::log (product);
        const int n = highBin - lowBin;
        result.flatness = (float) std::clamp (std::exp (logSum / n) / (sum / n), 0.0, 1.0);
    }

    // Inverse of the even, real power spectrum P: its autocorrelation r is real, so
    // y[n] = r[2n] + i r[2n+1] is the half-size inverse of E[k] + i O[k] with
    // E[k] = (P[k] + P[M-k]) / 2 and O[k] = e^(2 pi i k / N) (P[k] - P[M-k]) / 2.
    for (int k = 0; k < half; ++k)
    {
        const double p = power[(size_t) k], q = power[(size_t) (half - k)];
        const double d = 0.5 * (p - q);
        re[(size_t) k] = (float) (0.5 * (p + q) - d * sines[(size_t) k]);
        im[(size_t) k] = (float) (d * cosines[(size_t) k]);
    }
    fft.inverse (re.data(), im.data());
    const auto autocorrelation = [this] (int lag) { return (double) ((lag & 1) == 0 ? re : im)[(size_t) (lag >> 1)]; };

    const double r0 = autocorrelation (0);
    const double total = energy[(size_t) size];
    const double scale = std::abs (r0) > 1.0e-20 ? total / r0 : 0.0;
    const int lastLag = std::min (band.maxLag + 1, size / 2);
    normalised[0] = 1.0;
    difference[0] = 0.0;
    double running = 0.0;
    for (int lag = 1; lag <= lastLag; ++lag)
    {
        const double d = std::max (0.0, total - energy[(size_t) lag] + energy[(size_t) (size - lag)] - 2.0 * scale * autocorrelation (lag));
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
            refined += std::clamp (0.5 * (l - r) / denominator, -0.5, 0.5);
        const double hz = sr / refined;
        if (hz < 0.98 * band.minHz || hz > 1.02 * band.maxHz)
            continue;
        result.candidates.push_back ({ refined, (float) here });
        result.best = std::min (result.best, (float) here);
    }
    return result;
}
} // namespace glimmerkey::extract
