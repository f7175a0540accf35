#pragma once

#include <cmath>

// The bezier arithmetic every curve shares, inline: the take polish evaluates curves thousands of
// times per note and must see exactly the values the general evaluator gives, so both use these.
namespace glimmerkey::model
{
/** Clamp that maps NaN to the lower bound, so a broken value never leaks out as NaN. */
inline double clampOrLow (double v, double lo, double hi) noexcept
{
    if (! (v >= lo))
        return lo;
    return v > hi ? hi : v;
}

/** (1-s)^3 y0 + 3(1-s)^2 s y1 + 3(1-s) s^2 y2 + s^3 y3 */
inline double cubicBezier (double s, double y0, double y1, double y2, double y3) noexcept
{
    const double r = 1.0 - s;
    return r * r * r * y0 + 3.0 * r * r * s * y1 + 3.0 * r * s * s * y2 + s * s * s * y3;
}

/** Solves the Bezier time mapping (control x values 0, x1, x2, 1) for u; at most 8 Newton steps. */
inline double solveBezierParameter (double x1, double x2, double u) noexcept
{
    double s = u;
    for (int step = 0; step < 8; ++step)
    {
        const double residual = cubicBezier (s, 0.0, x1, x2, 1.0) - u;
        if (std::abs (residual) < 0.0001)
            break;
        const double r = 1.0 - s;
        const double derivative = 3.0 * r * r * x1 + 6.0 * r * s * (x2 - x1) + 3.0 * s * s * (1.0 - x2);
        if (std::abs (derivative) < 0.00001)
            break;
        s = clampOrLow (s - residual / derivative, 0.0, 1.0);
    }
    return s;
}
} // namespace glimmerkey::model
