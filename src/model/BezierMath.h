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

/** cubicBezier (s, 0, x1, x2, 1) without the term of its zero control value, for s with |1 - s|
    below 1e100: that term is then a zero, which adds nothing to the sum but the sign of a zero,
    so the value is the same but for that sign, and a zero time difference stops a solve
    whatever its sign. */
inline double bezierTime (double s, double x1, double x2) noexcept
{
    const double r = 1.0 - s;
    return 3.0 * r * r * s * x1 + 3.0 * r * s * s * x2 + s * s * s;
}

/** Solves the Bezier time mapping (control x values 0, x1, x2, 1) for u; at most 8 Newton steps. */
inline double solveBezierParameter (double x1, double x2, double u) noexcept
{
    // Every step after the first starts inside 0..1; a first one from beyond 1e100 keeps the
    // whole polynomial, whose cube of 1 - u may overflow and make the zero term not a number.
    const bool near = std::abs (u) <= 1e100;
    double s = u;
    for (int step = 0; step < 8; ++step)
    {
        const double residual = (near ? bezierTime (s, x1, x2) : cubicBezier (s, 0.0, x1, x2, 1.0)) - u;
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

/** One segment of a curve between two points, with what its values need from the points alone
    worked out once: a walk that evaluates it at many times gets, at each, what evaluating the
    segment from its points gives (evaluateCurveSegment is this). */
class CurveSegment
{
public:
    CurveSegment() noexcept = default;
    CurveSegment (double t0, double y0, double outX, double outY, double t1, double y1, double inX, double inY) noexcept
        : start (t0), span (t1 - t0), from (y0), to (y1), flat (! (span >= 0.0001)),
          straight (outX == 0.0 && outY == 0.0 && inX == 0.0 && inY == 0.0)
    {
        if (flat || straight)
            return;
        x1 = clampOrLow (outX / span, 0.0, 1.0);
        x2 = clampOrLow (1.0 + inX / span, 0.0, 1.0);
        c1 = y0 + outY;
        c2 = y1 + inY;
    }

    double at (double x) const noexcept
    {
        if (flat)
            return from;
        const double u = (x - start) / span;
        if (straight)
            return from + (to - from) * u;
        return cubicBezier (solveBezierParameter (x1, x2, u), from, c1, c2, to);
    }

private:
    double start = 0.0, span = 0.0, from = 0.0, to = 0.0;
    double x1 = 0.0, x2 = 0.0, c1 = 0.0, c2 = 0.0;
    bool flat = true, straight = true;
};
} // namespace glimmerkey::model
