/*
 * Evaluates a filter's complex response on the frequency axis and turns its size into decibels.
 * The constructor limits the setting and derives the damping and warped cutoff, and db() then
 * needs just a frequency and its warp. The one-shot function chains the same two steps, so both
 * routes agree.
 */
#include "views/instruments/common/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace glimmerkey::views
{
namespace
{
constexpr double filterPi = 3.14159265358979323846;
}

// The members initialise in the order the class declares them, and warpedCutoff and k read the
// limited cutoff and resonance set before them. Capping the cutoff at 0.49 of the rate keeps the
// tangent in warp() short of its pole. Resonance 0 gives k = 2, resonance 1 about 0.032.
FilterMagnitude::FilterMagnitude (int filterType, double fc, double res, double sr) noexcept
    : type (filterType),
      cutoff (std::max (20.0, std::min (fc, std::min (0.49 * sr, 20000.0)))),
      resonance (std::max (0.0, std::min (res, 1.0))),
      sampleRate (sr),
      warpedCutoff (warp (cutoff, sr)),
      k (1.0 / (0.5 * std::pow (10.0, 1.8 * resonance)))
{
}

double FilterMagnitude::warp (double frequency, double sr) noexcept
{
    return std::tan (filterPi * frequency / sr);
}

double FilterMagnitude::db (double f, double warped) const noexcept
{
    using C = std::complex<double>;
    if (f >= sampleRate / 2.0)
        return -120.0;
    const double fc = cutoff, r = resonance;
    const double w = warped / warpedCutoff;
    const C j (0.0, 1.0);
    const C d1 = (1.0 - w * w) + j * w * k, d2 = (1.0 - w * w) + j * 2.0 * w;
    C h;
    switch (type)
    {
        case 0: h = 1.0 / d1; break;
        case 1: h = 1.0 / (d1 * d2); break;
        case 2: h = -w * w / d1; break;
        case 3: h = j * w * k / d1; break;
        case 5: h = (-w * w / d1) * (-w * w / d2); break;
        case 6: h = (j * w * k / d1) * (j * w * k / d1); break;
        case 7: h = 1.0 + j * 2.98 * w * k / d1; break;
        case 8:
        case 9:
        {
            // The combs use the plain frequency, not the warped one. With resonance 0, g is 0.25:
            // type 8 gives 0 dB at the cutoff and 0.75 / 1.25, about -4.4 dB, at half of it.
            const double theta = -2.0 * filterPi * f / fc, g = 0.25 + 0.71 * r;
            const C e = std::exp (j * theta);
            h = type == 8 ? (1.0 - g) / (1.0 - g * e) : (1.0 - g) / (1.0 + g * e);
            break;
        }
        default: h = (1.0 - w * w) / d1; break;
    }
    // The floor keeps the logarithm finite where the response is zero, as in the default case at w
    // = 1.
    return 20.0 * std::log10 (std::max (std::abs (h), 1e-9));
}

double filterMagnitudeDb (int type, double fc, double res, double f, double sr)
{
    return FilterMagnitude (type, fc, res, sr).db (f, FilterMagnitude::warp (f, sr));
}
} // namespace glimmerkey::views
