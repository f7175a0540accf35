#include "instruments/synth/PlanarFft.h"

#include "platform/Avx2Clones.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
namespace
{
/** The h butterflies of one block: (a, b) -> (a + w b, a - w b), w = cos + i s. */
GK_AVX2_CLONES void butterflies (float* __restrict ar, float* __restrict ai, float* __restrict br, float* __restrict bi,
                  const float* __restrict cosines, const float* __restrict sines, float sign, int h) noexcept
{
    for (int j = 0; j < h; ++j)
    {
        const float c = cosines[j], s = sign * sines[j];
        const float tr = c * br[j] - s * bi[j];
        const float ti = c * bi[j] + s * br[j];
        br[j] = ar[j] - tr;
        bi[j] = ai[j] - ti;
        ar[j] += tr;
        ai[j] += ti;
    }
}
} // namespace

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
    int row = 0, h = 1;
    if (n >= 4)
    {
        // The first two stages at once: their turns are 1 and +-i, no multiplies.
        for (int k = 0; k < n; k += 4)
        {
            const float r0 = re[k] + re[k + 1], i0 = im[k] + im[k + 1];
            const float r1 = re[k] - re[k + 1], i1 = im[k] - im[k + 1];
            const float r2 = re[k + 2] + re[k + 3], i2 = im[k + 2] + im[k + 3];
            const float r3 = re[k + 2] - re[k + 3], i3 = im[k + 2] - im[k + 3];
            const float tr = -sign * i3, ti = sign * r3; // (+-i) x (r3 + i i3)
            re[k] = r0 + r2;
            im[k] = i0 + i2;
            re[k + 2] = r0 - r2;
            im[k + 2] = i0 - i2;
            re[k + 1] = r1 + tr;
            im[k + 1] = i1 + ti;
            re[k + 3] = r1 - tr;
            im[k + 3] = i1 - ti;
        }
        row = 3;
        h = 4;
    }
    for (; h < n; row += h, h *= 2)
    {
        for (int k = 0; k < n; k += 2 * h)
            butterflies (re + k, im + k, re + k + h, im + k + h, cosRow.data() + row, sinRow.data() + row, sign, h);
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
