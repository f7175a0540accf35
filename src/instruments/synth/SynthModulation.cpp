/*
 * Reads a curve table between its entries by linear interpolation.
 */
#include "instruments/synth/SynthModulation.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
float SynthModulation::lookup (const Table& t, double x) noexcept
{
    x = std::isfinite (x) ? std::clamp (x, 0.0, 1.0) : 0.0;
    const double a = (tableSize - 1) * x;
    const int i = std::min ((int) a, tableSize - 1);
    // At x = 1, i and next are both 511, so nothing past the end is read.
    const int next = std::min (i + 1, tableSize - 1);
    return t[(size_t) i] + (t[(size_t) next] - t[(size_t) i]) * (float) (a - i);
}
} // namespace glimmerkey::instruments
