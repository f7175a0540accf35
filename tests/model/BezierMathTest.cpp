#include "model/BezierMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace glimmerkey;

namespace
{
std::uint64_t bitsOf (double v)
{
    std::uint64_t b = 0;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

/** The Newton solve on the whole time polynomial, zero control value and all: the answers every
    curve had before the solve left that term out. */
double solveOnTheWholePolynomial (double x1, double x2, double u)
{
    double s = u;
    for (int step = 0; step < 8; ++step)
    {
        const double residual = model::cubicBezier (s, 0.0, x1, x2, 1.0) - u;
        if (std::abs (residual) < 0.0001)
            break;
        const double r = 1.0 - s;
        const double derivative = 3.0 * r * r * x1 + 6.0 * r * s * (x2 - x1) + 3.0 * s * s * (1.0 - x2);
        if (std::abs (derivative) < 0.00001)
            break;
        s = model::clampOrLow (s - residual / derivative, 0.0, 1.0);
    }
    return s;
}
} // namespace

// The solve gives every place the parameter it always gave, bit for bit: inside 0..1 and around
// it, at zeros of either sign (where only the sign of a zero sum could differ), near 1e100 where
// the leaner polynomial stops being used, and past the overflow of (1 - u) cubed, where the
// left-out term is not a number.
TEST (BezierMath, TheTimeSolveGivesTheAnswersOfTheWholePolynomial)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double controls[] = { 0.0, -0.0, 0.05, 1.0 / 3.0, 0.364, 0.5, 0.95, 1.0, std::nan ("") };
    const double places[] = { 0.0,    -0.0,   1e-300, 0.000101, 0.0025, 0.3,   0.5,    0.77,  1.0,
                              1.0 - 1e-16, -0.3, 1.7, 1e100, -1e100, 3e102, 4e102, 6e102, -6e102,
                              1e200,  -1e200, 1e300, inf,    -inf,   std::nan ("") };
    for (const double x1 : controls)
        for (const double x2 : controls)
            for (const double u : places)
                ASSERT_EQ (bitsOf (model::solveBezierParameter (x1, x2, u)), bitsOf (solveOnTheWholePolynomial (x1, x2, u)))
                    << "x1 " << x1 << ", x2 " << x2 << ", u " << u;
}
