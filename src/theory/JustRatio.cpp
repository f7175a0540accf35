/*
 * Tries each pair of a denominator up to 16 and a numerator up to 64, keeps the cheapest one that
 * lies close enough, and reduces it.
 */
#include "theory/JustRatio.h"

#include <cmath>
#include <numeric>

namespace glimmerkey::theory
{
JustRatio nearestJustRatio (double semitones)
{
    JustRatio result;
    if (! std::isfinite (semitones))
        return result;

    const double a = std::pow (2.0, semitones / 12.0);
    double bestCost = 1e9;
    for (int i = 1; i <= 16; ++i)
        for (int j = 1; j <= 64; ++j)
        {
            const double c = 1200.0 * std::log2 (i * a / j);
            if (! (std::abs (c) <= 45.0))
                continue;
            // Fifty cents of error would weigh as much as doubling j * i. For 7 semitones, 3/2 is
            // 1.96 cents off and costs log2 (6) + 0.04 = 2.62.
            const double cost = std::log2 ((double) j * i) + 0.02 * std::abs (c);
            if (cost < bestCost)
            {
                result = { j, i, c, true };
                bestCost = cost;
            }
        }

    if (result.found)
    {
        const int g = std::gcd (result.numerator, result.denominator);
        result.numerator /= g;
        result.denominator /= g;
    }
    return result;
}
} // namespace glimmerkey::theory
