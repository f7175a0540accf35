#include "instruments/synth/PlanarFft.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
PlanarFft::PlanarFft (int order) : n (1 << std::clamp (order, 1, 16))
{
    const int bits = std::clamp (order, 1, 16);
    for (int i = 0; i < n; ++i)
    {
        int j = 0;
        for (int b = 0; b < bits; ++b)
            j |= ((i >> b) & 1) << (bits - 1 - b);
        if (i < j)
        {
            reversed.push_back (i);
            reversed.push_back (j);
        }
    }

    // One row per stage, half-sizes 1, 2, 4, ... n/2: n - 1 entries in all.
    cosRow.reserve ((size_t) n);
    sinRow.reserve ((size_t) n);
    for (int h = 1; h < n; h *= 2)
        for (int j = 0; j < h; ++j)
        {
            const double angle = M_PI * j / h;
            cosRow.push_back ((float) std::cos (angle));
            sinRow.push_back ((float) std::sin (angle));
        }
}

void PlanarFft::transform (float* re, float* im, bool inverse) noexcept
{
    for (size_t p = 0; p < reversed.size(); p += 2)
    {
        std::swap (re[reversed[p]], re[reversed[p + 1]]);
        std::swap (im[reversed[p]], im[reversed[p + 1]]);
    }

    // The forward transform turns by e^(-i angle), the inverse by e^(+i angle).
    const float sign = inverse ? 1.0f : -1.0f;
    int row = 0;
    for (int h = 1; h < n; row += h, h *= 2)
    {
        const float* __restrict wr = cosRow.data() + row;
        const float* __restrict ws = sinRow.data() + row;
        for (int k = 0; k < n; k += 2 * h)
        {
            float* __restrict ar = re + k;
            float* __restrict ai = im + k;
            float* __restrict br = re + k + h;
            float* __restrict bi = im + k + h;
            for (int j = 0; j < h; ++j)
            {
                const float c = wr[j], s = sign * ws[j];
                const float tr = c * br[j] - s * bi[j];
                const float ti = c * bi[j] + s * br[j];
                br[j] = ar[j] - tr;
                bi[j] = ai[j] - ti;
                ar[j] += tr;
                ai[j] += ti;
            }
        }
    }

    if (inverse)
    {
        const float scale = 1.0f / (float) n;
        for (int k = 0; k < n; ++k)
        {
            re[k] *= scale;
            im[k] *= scale;
        }
    }
}
} // namespace glimmerkey::instruments
