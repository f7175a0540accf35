/*
 * Pins down the numbers that equation texts evaluate to and the limits that evaluation keeps. Most
 * tests pass a table of texts, x values and expected results to one helper, which compiles each
 * text to see that it has no error and then evaluates it at x with the sliders at 1. The remainder
 * functions are called directly. The budget test compiles and samples by itself, because it needs
 * one compiled equation for two samples in a row.
 */
#include "engines/equation/EquationFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace glimmerkey;
using fixtures::equationY;
using fixtures::repeated;

namespace
{
constexpr double undefinedValue = std::numeric_limits<double>::quiet_NaN();

struct EvaluateCase
{
    std::string text;
    double x, expected;
};

void expectEvaluatedValues (const std::vector<EvaluateCase>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substr (0, 60) + " at x = " + std::to_string (c.x));
        // A NaN must come from evaluating, not from a text that failed to compile. The assert
        // leaves this helper only: later cases of the table are skipped, but the calling test goes
        // on.
        ASSERT_EQ (fixtures::equationError (c.text), "");
        const auto y = equationY (c.text, c.x);
        if (std::isnan (c.expected))
            EXPECT_TRUE (std::isnan (y)) << y;
        else
            EXPECT_NEAR (y, c.expected, 1e-12);
    }
}

// Gives exactly length variables: 3 makes y = v0, v0 = v1, v1 = v2, v2 = 7. The length must be at
// least 1.
std::string chainOfVariables (int length)
{
    std::string text = "y = v0\n";
    for (int i = 0; i < length - 1; ++i)
        text += "v" + std::to_string (i) + " = v" + std::to_string (i + 1) + "\n";
    return text + "v" + std::to_string (length - 1) + " = 7";
}
} // namespace

TEST (EquationEvaluate, NoValueWhereTheMathsHasNone)
{
    expectEvaluatedValues ({
        { "y = 1/0", 0, undefinedValue },
        { "y = 0/0", 0, undefinedValue },
        { "y = 1/x", 0, undefinedValue },
        { "y = 1/x", 4, 0.25 },
        { "y = cbrt(-8)", 0, -2 },
        { "y = (-8)^(1/3)", 0, undefinedValue },
        { "y = x mod 0", 3, undefinedValue },
    });
}

TEST (EquationEvaluate, FlooredModulo)
{
    // The result takes the sign of the divisor: 5 mod -3 is 5 - (-3) * floor(-5/3) = 5 - 6 = -1.
    // The minus in -7 % 4 belongs to the 7, otherwise the answer would be -3.
    expectEvaluatedValues ({
        { "y = 5 mod 3", 0, 2 },
        { "y = -1 mod 3", 0, 2 },
        { "y = 5 mod -3", 0, -1 },
        { "y = mod(-1, 3)", 0, 2 },
        { "y = -7 % 4", 0, 1 },
        { "y = 6 mod 3", 0, 0 },
    });
    EXPECT_TRUE (std::isnan (engines::flooredMod (1, 0)));
    EXPECT_EQ (engines::flooredMod (-4.5, 2), 1.5);
}

TEST (EquationEvaluate, RemainderIsTheLibrarysToTheLastBit)
{
    // The quick paths (whole numbers, a power of two as divisor) must give fmod's own bits, the
    // sign of a zero included; everything else goes to fmod itself.
    const auto sameBits = [] (double a, double b) {
        if (std::isnan (a) || std::isnan (b))
            return std::isnan (a) && std::isnan (b);
        // Bytes are compared because == takes -0.0 and 0.0 for the same.
        return std::memcmp (&a, &b, sizeof a) == 0;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = { 0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 3.0, 7.0, -8.0, 8.0, 0.5, -0.25, 0.1, -0.3, 2.75, -13.125,
                              1e-310, -1e-310, 1e15, -1e15, 4503599627370495.5, 9007199254740991.0, 9007199254740992.0,
                              1e300, -1e300, std::ldexp (1.0, -1022), std::ldexp (1.0, -1000), std::ldexp (1.0, 600), inf, -inf,
                              undefinedValue };
    for (const auto a : values)
        for (const auto b : values)
            EXPECT_TRUE (sameBits (engines::equationRemainder (a, b), std::fmod (a, b))) << a << " rem " << b;
    std::mt19937 random (47);
    std::uniform_real_distribution<double> spread (-1.0, 1.0);
    std::uniform_int_distribution<int> scale (-60, 60), whole (-1000, 1000);
    for (int i = 0; i < 20000; ++i)
    {
        const auto a = std::ldexp (spread (random), scale (random));
        const auto twoPower = std::ldexp (i % 2 == 0 ? 1.0 : -1.0, scale (random));
        const double w = whole (random), v = whole (random);
        EXPECT_TRUE (sameBits (engines::equationRemainder (a, twoPower), std::fmod (a, twoPower))) << a << " rem " << twoPower;
        EXPECT_TRUE (sameBits (engines::equationRemainder (w, v), std::fmod (w, v))) << w << " rem " << v;
        EXPECT_TRUE (sameBits (engines::equationRemainder (a, v), std::fmod (a, v))) << a << " rem " << v;
        // One bad round is enough output. A failure in the table above also ends this loop, after
        // its first round.
        if (HasFailure())
            break;
    }
}

TEST (EquationEvaluate, LogicTreatsNaNByItsOwnRules)
{
    // A NaN counts as true for and, or and not, but as false where a condition picks a branch.
    // Comparisons with it give 0, even !=, unlike in C++. min and max keep their first argument
    // unless the second compares beyond it, so the order of the arguments decides whether a NaN
    // survives.
    expectEvaluatedValues ({
        { "y = (0/0) and 1", 0, 1 },
        { "y = 0 and (0/0)", 0, 0 },
        { "y = (0/0) or 0", 0, 1 },
        { "y = 0 or 0", 0, 0 },
        { "y = not (0/0)", 0, 0 },
        { "y = if(0/0, 1, 2)", 0, 2 },
        { "y = (0/0) ? 1 : 2", 0, 2 },
        { "y = (0/0) = (0/0)", 0, 0 },
        { "y = (0/0) != 1", 0, 0 },
        { "y = (0/0) < 1", 0, 0 },
        { "y = 1 = 1.0000000001", 0, 1 },
        { "y = 1 = 1.000001", 0, 0 },
        { "y = 1 != 1.0000000001", 0, 0 },
        { "y = min(0/0, 1)", 0, undefinedValue },
        { "y = min(1, 0/0)", 0, 1 },
        { "y = max(1, 0/0)", 0, 1 },
        { "y = max(0/0, 1)", 0, undefinedValue },
    });
}

TEST (EquationEvaluate, ListItemsWrapAround)
{
    const std::string list = "c = (10, 20, 30)\n";
    // The index is floored before it wraps: -0.5 becomes -1 and then the last item, where cutting
    // off the fraction would give item 0.
    expectEvaluatedValues ({
        { list + "y = c[0]", 0, 10 },
        { list + "y = c[-1]", 0, 30 },
        { list + "y = c[3]", 0, 10 },
        { list + "y = c[2.9]", 0, 30 },
        { list + "y = c[-0.5]", 0, 30 },
        { list + "y = c[0/0]", 0, undefinedValue },
        { list + "y = c[x]", 4, 20 },
    });
}

TEST (EquationEvaluate, FunctionsSeeTheirInputsAndDefinitionsSeeTheSample)
{
    // An input hides the slider of the same name: k(x) at x = 2 gives 3, while slider d = 1 would
    // give 2.
    expectEvaluatedValues ({
        { "k(d) = d + 1\ny = k(x)", 2, 3 },
        { "u = x\nk(d) = u * 10 + d\ny = k(1)", 2, 21 },
        { "k(d) = d\nj(d) = k(d) * 2\ny = j(x + 1)", 2, 6 },
        { "k(p, q) = p / q\ny = k(1, 4)", 0, 0.25 },
    });
}

TEST (EquationEvaluate, ReferenceDepthIsLimited)
{
    EXPECT_EQ (equationY (chainOfVariables (64), 0), 7);
    EXPECT_TRUE (std::isnan (equationY (chainOfVariables (65), 0)));
}

TEST (EquationEvaluate, ConditionGatesTheValue)
{
    expectEvaluatedValues ({
        { "y = 3\ndefined for x > 0", 1, 3 },
        { "y = 3\ndefined for x > 0", 0, undefinedValue },
        { "y = 3\ndefined for 0/0", 1, undefinedValue },
    });
}

TEST (EquationEvaluate, EachSampleStartsWithAFreshVisitBudget)
{
    // Every definition reads the one below twice: 2^20 visits, far past the budget of one sample.
    std::string text = "y = v0 + x\n";
    for (int i = 0; i < 20; ++i)
        text += "v" + std::to_string (i) + " = v" + std::to_string (i + 1) + " + v" + std::to_string (i + 1) + "\n";
    text += "v20 = 1";
    engines::EquationGen::Settings s;
    s.text = text;
    s.beatsMode = true;
    auto eq = engines::equationCompile (s);
    ASSERT_EQ (eq.error, "");
    EXPECT_TRUE (std::isnan (engines::equationSampleAt (eq, s, 0)));
    // Shows that the NaN came from the budget: the count stays readable after the sample.
    EXPECT_GT (eq.visits, engines::maxEquationVisitsPerSample);

    engines::EquationGen::Settings small = s;
    small.text = "y = x + 1";
    auto cheap = engines::equationCompile (small);
    EXPECT_TRUE (std::isnan (engines::equationSampleAt (eq, s, 1)));
    // In beats mode x is xFrom plus the beat, so beat 1 gives xFrom + 1 and the formula adds the
    // other 1.
    EXPECT_EQ (engines::equationSampleAt (cheap, small, 1), small.xFrom + 1 + 1);

    // A text just under the budget gives its value on every sample, not only the first.
    std::string fits = "y = v0\n";
    for (int i = 0; i < 15; ++i)
        fits += "v" + std::to_string (i) + " = v" + std::to_string (i + 1) + " + v" + std::to_string (i + 1) + "\n";
    fits += "v15 = 1";
    s.text = fits;
    auto fitting = engines::equationCompile (s);
    // Fifteen doublings of 1: v14 is 2, v13 is 4, and so on up to v0 = 2^15.
    EXPECT_EQ (engines::equationSampleAt (fitting, s, 0), 32768);
    EXPECT_EQ (engines::equationSampleAt (fitting, s, 1), 32768);
}
