#pragma once

#include <cmath>

namespace glimmerkey::instruments::harmonics
{
// Harmonic amplitudes (sine phase) of the classic shapes, shared by the basic tables and the
// factory recipes that blend between them.

constexpr double pi = 3.14159265358979323846;

/** Saw: +1/n for odd n, -1/n for even n. */
inline double saw (int n) noexcept { return ((n & 1) != 0 ? 1.0 : -1.0) / n; }
/** Triangle: odd n only, +1/n^2 when (n AND 2) is 0, else -1/n^2. */
inline double triangle (int n) noexcept
{
    if ((n & 1) == 0)
        return 0.0;
    return ((n & 2) == 0 ? 1.0 : -1.0) / ((double) n * n);
}
/** Square: odd n only, 1/n. */
inline double square (int n) noexcept { return (n & 1) != 0 ? 1.0 / n : 0.0; }

/** The four morph shapes at unit peak-ish level: 0 sine, 1 triangle, 2 saw, 3 square. */
inline double shape (int which, int n) noexcept
{
    switch (which)
    {
        case 0: return n == 1 ? 1.0 : 0.0;
        case 1: return triangle (n) * 8.0 / (pi * pi);
        case 2: return saw (n) * 2.0 / pi;
        default: return (n & 1) != 0 ? 4.0 / (pi * n) : 0.0;
    }
}
} // namespace glimmerkey::instruments::harmonics
