#include "EquationFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace glimmerkey;

namespace
{
/** The same double, NaN equal to NaN: the flat programs must not move a single bit. */
bool sameValue (double a, double b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof a) == 0;
}

/** Samples a text both ways over x from -8 to 8 and reports the first place they part; false
    when the text does not compile (both ways alike). */
bool expectProgramsMatchTheWalk (const std::string& text, double a = 1.5, double b = -0.5)
{
    SCOPED_TRACE (text);
    engines::EquationGen::Settings s;
    s.text = text;
    s.beatsMode = true;
    s.xFrom = -8.0;
    s.a = a;
    s.b = b;
    auto fast = engines::equationCompile (s);
    auto walk = engines::equationCompileTree (text);
    EXPECT_EQ (fast.error, walk.error);
    if (! walk.ok() || ! fast.ok())
        return false;
    for (int i = 0; i <= 160; ++i)
    {
        const auto beat = i * 0.1;
        const auto expected = engines::equationSampleAt (walk, s, beat);
        const auto got = engines::equationSampleAt (fast, s, beat);
        EXPECT_TRUE (sameValue (expected, got)) << "beat " << beat << ": walk " << expected << ", programs " << got;
        EXPECT_EQ (walk.visits, fast.visits) << "beat " << beat;
        if (! sameValue (expected, got) || walk.visits != fast.visits)
            break;
    }
    return true;
}

/** A random formula over the whole language, zero divisors and references included. */
struct RandomEquation
{
    std::mt19937 random;
    explicit RandomEquation (unsigned seed) : random (seed) {}

    int pick (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); }

    std::string term (int depth, bool references = false)
    {
        static const char* const leaves[] = { "x", "a", "b", "0", "1", "2.5", "-3", "pi", "(x - x)", "1e300", "s", "c[x]" };
        static const char* const binary[] = { "+", "-", "*", "/", "mod", "^", "<", "<=", ">", ">=", "==", "!=", "and", "or" };
        static const char* const unary[] = { "sin", "cos", "sqrt", "log", "floor", "frac", "abs", "sign", "exp", "asin" };
        if (depth <= 0)
            return leaves[pick (references ? 12 : 10)];
        switch (pick (9))
        {
            case 0:
            case 1:
            case 2: return "(" + term (depth - 1, references) + " " + binary[pick (14)] + " " + term (depth - 1, references) + ")";
            case 3: return std::string (unary[pick (10)]) + "(" + term (depth - 1, references) + ")";
            case 4: return "clamp(" + term (depth - 1, references) + ", " + term (depth - 1, references) + ", " + term (depth - 1, references) + ")";
            case 5: return "if(" + term (depth - 1, references) + ", " + term (depth - 1, references) + ", " + term (depth - 1, references) + ")";
            case 6: return "{ " + term (depth - 1, references) + " if " + term (depth - 1, references) + ", " + term (depth - 1, references) + " }";
            case 7:
                if (references)
                    return "f(" + term (depth - 1, references) + ", " + term (depth - 1, references) + ")";
                return "atan2(" + term (depth - 1, references) + ", " + term (depth - 1, references) + ")";
            default: return "-" + term (depth - 1, references);
        }
    }

    std::string text()
    {
        return "y = " + term (5, true) + "\nf(p, q) = p * q - p / (q - 1) + min(p, q)\ns = " + term (3) + " + x\nc = (1, " + term (2)
               + ", 0)";
    }
};
} // namespace

TEST (EquationPrograms, PresetsGiveTheWalksValuesAndVisits)
{
    for (const auto& preset : engines::equationPresets())
    {
        SCOPED_TRACE (preset.name);
        EXPECT_TRUE (expectProgramsMatchTheWalk (preset.formula, preset.a, preset.b));
    }
}

TEST (EquationPrograms, RandomFormulasGiveTheWalksValuesAndVisits)
{
    RandomEquation generator (47);
    int compiled = 0;
    for (int i = 0; i < 300; ++i)
        compiled += expectProgramsMatchTheWalk (generator.text()) ? 1 : 0;
    EXPECT_GT (compiled, 250);
}

TEST (EquationPrograms, ZeroDivisorsAndFoldedConstantsCountTheSameVisits)
{
    for (const auto* text : { "y = (1 + 2) / (x - x)", "y = (x * x + 1) / (2 - 2) + x", "y = 1 / (1 / 0)",
                              "y = ((1 / 0) < 1) + x", "y = 2 pi x + -0.5 + sin(3 / 0) * x", "y = x / (x / 0)",
                              "y = clamp(x / 8, -1, 1) * (1 - abs(frac(x) - 0.5))", "y = x / 4 - 2 / x + (3 - x) * x ^ 2 - (0 / 0) * x",
                              "y = x / -0 + x / (1 - 1) + 2 ^ x" })
        EXPECT_TRUE (expectProgramsMatchTheWalk (text));
}

TEST (EquationPrograms, BudgetsRunningOutInsideASubtreeGiveTheWalksNaN)
{
    // A plain subtree read 2^k times: the visit budget runs out part-way through some reading.
    for (int levels : { 9, 10, 11 })
    {
        std::string text = "y = v0 + x\n";
        for (int i = 0; i < levels; ++i)
            text += "v" + std::to_string (i) + " = v" + std::to_string (i + 1) + " - v" + std::to_string (i + 1) + " / 3\n";
        EXPECT_TRUE (expectProgramsMatchTheWalk (text + "v" + std::to_string (levels) + " = " + fixtures::repeated ("x * 1.5 + ", 60) + "x"));
    }
    // Tall chains through references: each reference goes on in the frame it came from, so the
    // frame limit is met part-way through the last chain, inside its programs.
    const auto chain = fixtures::repeated ("-", 800);
    const auto tall = "y = " + chain + "p\np = " + chain + "q\nq = " + chain + "r\nr = " + chain + "(x * x + 1)";
    EXPECT_TRUE (expectProgramsMatchTheWalk (tall));
}

TEST (EquationPrograms, InlinedReferencesListsAndCallsKeepTheWalksLimits)
{
    // A chain of references longer than the walk allows: the programs must give its NaN too.
    std::string chain = "y = v0 + x\n";
    for (int i = 0; i < 70; ++i)
        chain += "v" + std::to_string (i) + " = v" + std::to_string (i + 1) + " + 1\n";
    EXPECT_TRUE (expectProgramsMatchTheWalk (chain + "v70 = x"));
    for (const auto* text : {
             // Calls inside calls, deeper than a program holds.
             "y = f(x, 1) + f(x, 2)\nf(p, q) = g(p) + q\ng(p) = h(p) * 2\nh(p) = k(p) - 1\nk(p) = m(p) / 2\nm(p) = p + x",
             // List items: indexes that wrap, are negative or are no number, items that are lists.
             "y = c[x] + c[-x] + c[x / (x - x)] + c[1e300] + c[floor(4x) mod 8] / 12\nc = (0, 3, 7, d[x], 12)\nd = (x, -x)",
             // Conditions that pick references, and references to conditions.
             "y = { s if x mod 2 < 1, c[x] otherwise } + if(x > 0, s, -s)\ns = { x if x > 1, 0 }\nc = (s, 2 s)",
             // Parameters inside an argument and a variable read from a function.
             "y = f(x, x / (x - 1))\nf(p, q) = p * s + q / p\ns = x ^ 2 + 1" })
        EXPECT_TRUE (expectProgramsMatchTheWalk (text)) << engines::equationCompileTree (text).error;
}

TEST (EquationPrograms, OneStepFormsOfCommonOperationsGiveTheWalksValues)
{
    // A constant beside x or a parameter, modulo and orderings against a constant, and the
    // built-ins with an op of their own, over negative, fractional and whole x.
    for (const auto* text : {
             "y = 3x + x * 0.5 + f(x) + f(-x) + f(x / (x - x))\nf(p) = 2 p + p * 1e300 - p * -0.25 + p mod 3",
             "y = (x mod 0.75) + (x mod -2) + (x mod 0.5) + (floor(3x) mod 5) + (x mod 1e-300) + (-x mod 4096)",
             "y = (x < 1) + (x <= -2) + (x > 0.5) + (x >= 3) + (x / (x - x) < 1) + (1 < x) + (2 >= x)",
             "y = sin(x) * cos(2x) - abs(x - 1) + floor(x) + frac(-x) + sin(x / (x - x)) + floor(1e300 x)",
             "y = { 0.2 if x mod 2 < 1, -0.1 otherwise } + c[floor(4x) mod 8] / 12\nc = (0, 3, 7, 10, 12, 10, 7, 3)" })
        EXPECT_TRUE (expectProgramsMatchTheWalk (text)) << engines::equationCompileTree (text).error;
}
