#include "views/instruments/common/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace glimmerkey::views
{
double filterMagnitudeDb (int type, double fc, double res, double f, double sr)
{
    using C = std::complex<double>;
    constexpr double pi = 3.14159265358979323846;
    if (f >= sr / 2.0)
        return -120.0;
    fc = std::max (20.0, std::min (fc, std::min (0.49 * sr, 20000.0)));
    const double w = std::tan (pi * f / sr) / std::tan (pi * fc / sr);
    const double r = std::max (0.0, std::min (res, 1.0));
    const double k = 1.0 / (0.5 * std::pow (10.0, 1.8 * r));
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
            const double theta = -2.0 * pi * f / fc, g = 0.25 + 0.71 * r;
            const C e = std::exp (j * theta);
            h = type == 8 ? (1.0 - g) / (1.0 - g * e) : (1.0 - g) / (1.0 + g * e);
            break;
        }
        default: h = (1.0 - w * w) / d1; break;
    }
    return 20.0 * std::log10 (std::max (std::abs (h), 1e-9));
}
} // namespace glimmerkey::views
