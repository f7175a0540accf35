/*
 * Accumulates products front to back; n <= 0 yields 0.
 */
#include "soundfont/ProductSum.h"

namespace glimmerkey::tools
{
double productSum (const float* a, const float* b, int n) noexcept
{
    double sum = 0.0;
    // Casting one factor widens both before multiplying.
    for (int i = 0; i < n; ++i)
        sum += (double) a[i] * b[i];
    return sum;
}
} // namespace glimmerkey::tools
