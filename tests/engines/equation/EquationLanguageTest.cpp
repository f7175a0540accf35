/*
 * Covers the equation language from text to value: how a text is split into names and operators,
 * what the built-ins return, which message a bad text gets and where it points. Value tables go
 * through one helper that compiles, evaluates at x and compares, while the error and slider tests
 * read the fields of the compiled equation directly. The last part feeds in very deep or long
 * texts, which must end in an error or a NaN instead of using up the stack.
 */
#include "engines/equation/EquationFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using fixtures::equationError;
using fixtures::equationY;
using fixtures::repeated;

namespace
{
struct LanguageCase
{
    const char* text;
    double x;
    double expected; ///< NaN: no value
};

void expectLanguageValues (std::initializer_list<LanguageCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.text) + " at x = " + std::to_string (c.x));
        ASSERT_EQ (equationError (c.text), "");
        // Four different slider values, so that reading the wrong slider changes y.
        const auto y = equationY (c.text, c.x, 2, 3, 5, 7);
        if (std::isnan (c.expected))
            EXPECT_TRUE (std::isnan (y)) << y;
        else
            EXPECT_NEAR (y, c.expected, 1e-9);
    }
}

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
constexpr double piValue = 3.141592653589793;
} // namespace

// Sliders in these tables: a = 2, b = 3, c = 5, d = 7.
TEST (EquationLanguage, PrecedenceAndAssociativity)
{
    // Where two readings are possible, the expected number tells them apart. 2^3^2 groups from the
    // right as 2^9 = 512, -x^2 at 3 is -9 because the power binds first, and 7 mod 4 * 2 is 3 * 2
    // = 6, not 7 mod 8 = 7. In the same way not 0 + 1 is (not 0) + 1 = 2.
    expectLanguageValues ({
        { "y = 1 + 2 * 3", 0, 7 },
        { "y = (1 + 2) * 3", 0, 9 },
        { "y = 10 - 4 - 3", 0, 3 },
        { "y = 64 / 4 / 2", 0, 8 },
        { "y = -x^2", 3, -9 },
        { "y = 2^3^2", 0, 512 },
        { "y = 2^-1", 0, 0.5 },
        { "y = 2**3", 0, 8 },
        { "y = 1 < 2 ? 10 : 20", 0, 10 },
        { "y = 0 ? 1 : 0 ? 2 : 3", 0, 3 },
        { "y = 1 if x > 0 else 2 if x < -1 else 3", 1, 1 },
        { "y = 1 if x > 0 else 2 if x < -1 else 3", -2, 2 },
        { "y = 1 if x > 0 else 2 if x < -1 else 3", -0.5, 3 },
        { "y = 1 if x > 0", -1, noValue },
        { "y = 1 if x > 0 otherwise 4", -1, 4 },
        { "y = 1 + 2 < 4", 0, 1 },
        { "y = 1 < 2 and 3 < 2 or 1", 0, 1 },
        { "y = 0 and 1 || 0", 0, 0 },
        { "y = not 0 + 1", 0, 2 },
        { "y = !0", 0, 1 },
        { "y = 1 != 2", 0, 1 },
        { "y = (3 < x) < 5", 4, 1 },
        { "y = 7 mod 4 * 2", 0, 6 },
        { "y = 7 % 4", 0, 3 },
        { "y = +x", 4, 4 },
    });
}

TEST (EquationLanguage, ImplicitMultiplicationAndNameSplitting)
{
    // A function without parentheses takes one factor with its power: sin 2x at 3 is sin(2) * 3,
    // but sin x^2 at 2 is sin(4). An e followed by digits or a signed number is an exponent (2e3),
    // otherwise it is the constant, as in 4.4e^(-x). An unknown word splits into known names, so
    // ax at 4 is 2 * 4 = 8.
    expectLanguageValues ({
        { "y = 2x", 3, 6 },
        { "y = 2 pi x", 1, 2 * piValue },
        { "y = 3(x+1)", 1, 6 },
        { "y = sin x", 0.5, std::sin (0.5) },
        { "y = ax", 4, 8 },
        { "y = sinx", 0.5, std::sin (0.5) },
        { "y = sin 2x", 3, std::sin (2.0) * 3 },
        { "y = sin x^2", 2, std::sin (4.0) },
        { "y = pix", 2, 2 * piValue },
        { "y = 4.4e^(-x)", 1, 4.4 * std::exp (-1.0) },
        { "y = 2e3", 0, 2000 },
        { "y = 1e-3x", 5, 0.005 },
        { "y = 1.2.3", 0, 1.2 },
        { "y = x_2", 4, 8 },
        { "Y = SIN(X)", 0.5, std::sin (0.5) },
        { "y = x AND 1", 2, 1 },
        { "y = 2 {1 if x > 0, 3}", 1, 2 },
        { "y = |x - 5|", 2, 3 },
        { "y = t", 6, 6 },
        { "y = a + b + c + d", 0, 17 },
        { "y = tau", 0, 2 * piValue },
    });
}

TEST (EquationLanguage, BuiltinFunctions)
{
    // round(-2.5) has its own case because the sum before it is 0 under half-to-even rounding too.
    // The factors 10 and 100 show which sign() is wrong. With its bounds swapped, clamp(5, 3, 0)
    // gives 0: the upper bound has the last word.
    expectLanguageValues ({
        { "y = cos(0) + tan(0)", 0, 1 },
        { "y = asin(1) + acos(1) + atan(0)", 0, piValue / 2 },
        { "y = sinh(0) + cosh(0) + tanh(0)", 0, 1 },
        { "y = abs(-3) + sqrt(16) + cbrt(-8)", 0, 5 },
        { "y = exp(0) + log(1) + ln(1) + log10(100) + log2(8)", 0, 6 },
        { "y = floor(-1.5) + ceil(1.2)", 0, 0 },
        { "y = round(2.5) + round(-2.5)", 0, 0 },
        { "y = round(-2.5)", 0, -3 },
        { "y = frac(-0.25)", 0, 0.75 },
        { "y = sign(-4) + 10 sign(0) + 100 sign(0/0)", 0, -1 },
        { "y = min(2, 1) + max(2, 1)", 0, 3 },
        { "y = pow(2, 10)", 0, 1024 },
        { "y = mod(-1, 3)", 0, 2 },
        { "y = atan2(1, 0)", 0, piValue / 2 },
        { "y = clamp(5, 0, 3)", 0, 3 },
        { "y = clamp(-1, 0, 3)", 0, 0 },
        { "y = clamp(5, 3, 0)", 0, 0 },
        { "y = if(x > 1, 10, 20)", 2, 10 },
        { "y = sqrt(-1)", 0, noValue },
        { "y = log(0)", 0, noValue },
        { "y = asin(2)", 0, noValue },
        { "y = log10(-1) + log2(0)", 0, noValue },
    });
}

TEST (EquationLanguage, ErrorsGiveTheMessageAndWhere)
{
    struct ErrorCase
    {
        const char* text;
        const char* message;
        std::int64_t offset; ///< into the text being parsed; -1 when not checked
    };
    // Offsets count from the start of the right-hand side, not of the line: in 3 < x < 5 the
    // second '<' is at 6. An offset equal to the length, such as 2 for "(x", means the end of the
    // text. In xand1 the names x and a are split off first, which leaves nd1 at 2.
    const ErrorCase cases[] = {
        { "y = 3 < x < 5", "unexpected '<'", 6 },
        { "y = (x", "expected ')'", 2 },
        { "y = |x", "expected '|'", 2 },
        { "y = x ? 1", "expected ':'", 5 },
        { "y = 1 +", "the equation ends too early", 3 },
        { "y = #", "unexpected '#'", 0 },
        { "y = sin(x, 1)", "sin() takes 1 value", -1 },
        { "y = min(x)", "min() takes 2 values", -1 },
        { "k(d) = d\ny = k(1, 2)", "k() takes 1 input(s)", -1 },
        { "k(d) = d\ny = k", "k is a function: write k(...)", -1 },
        { "k(d) = d\ny = k(1", "expected ')' after k(...)", -1 },
        { "c = (1, 2)\ny = c", "c is a list: write c[i]", -1 },
        { "c = (1, 2)\ny = c[1", "expected ']'", -1 },
        { "y = x_{1", "expected '}'", -1 },
        { "y = .", "bad number", 0 },
        { "y = 1e999", "bad number", 0 },
        { "y = xand1", "unknown name 'nd1'", 2 },
        { "y = foo", "unknown name 'foo'", 0 },
        { "y = { 1 if x < 0 ) }", "expected ',' or '}' in { ... }", -1 },
        { "y = 1 2 )", "unexpected ')'", 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto eq = engines::equationCompile (c.text);
        EXPECT_EQ (eq.error, c.message);
        // A text that failed leaves no root to evaluate.
        EXPECT_EQ (eq.yRoot, -1);
        if (c.offset >= 0)
        {
            EXPECT_EQ (eq.errorOffset, c.offset) << eq.errorSource;
        }
    }
}

TEST (EquationLanguage, ListsFunctionsAndSubscripts)
{
    // A definition goes before a slider and before splitting: a_1 is the variable 3, not a times
    // 1, and a x at 2 is 3 * 2 = 6, where slider a would give 4. A subscript on a function calls
    // it, so k_4 is 4 + 1.
    expectLanguageValues ({
        { "c = (10, 20, 30)\ny = c[1]", 0, 20 },
        { "c = (10, 20, 30)\ny = c(1)", 0, 20 },
        { "c = (10, 20, 30)\ny = c_1", 0, 20 },
        { "c = (10, 20, 30)\ny = c_{2}", 0, 30 },
        { "a_1 = 3\ny = a_1", 0, 3 },
        { "k(d) = d + 1\ny = k(x)", 2, 3 },
        { "k(d) = d + 1\ny = k_4", 0, 5 },
        { "g(p, q, r, s) = p - q + r - s\ny = g(10, 1, 2, 3)", 0, 8 },
        { "u = x\nk(d) = u + d\ny = k(100)", 2, 102 },
        { "a = 3\ny = a x", 2, 6 },
    });
}

TEST (EquationLanguage, UsesFlagsNameTheSlidersRead)
{
    struct Case
    {
        const char* text;
        bool a, b, c, d;
    };
    // A name that the text defines itself, or that is an input, is no slider read. In the last
    // case d is the input of k and only the argument c reads a slider.
    const Case cases[] = {
        { "y = ax", true, false, false, false },
        { "y = b + d", false, true, false, true },
        { "a = 3\ny = a x", false, false, false, false },
        { "c = (1, 2)\ny = c[0]", false, false, false, false },
        { "k(d) = d\ny = k(c)", false, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto eq = engines::equationCompile (c.text);
        ASSERT_EQ (eq.error, "");
        EXPECT_EQ (eq.usesA, c.a);
        EXPECT_EQ (eq.usesB, c.b);
        EXPECT_EQ (eq.usesC, c.c);
        EXPECT_EQ (eq.usesD, c.d);
    }
}

TEST (EquationLanguage, PiecewiseBlocks)
{
    // The first true condition wins: at x = 4 the middle item gives 2. An item without a condition
    // is the fallback, and a later one replaces an earlier one, so { 1, 2 } is 2. With no match
    // and no fallback there is no value.
    expectLanguageValues ({
        { "y = { x < 0 : 1; 2 }", -1, 1 },
        { "y = { x < 0 : 1; 2 }", 1, 2 },
        { "y = { 1 if x < 0, 2 }", -1, 1 },
        { "y = { 1 if x < 0, 2 }", 1, 2 },
        { "y = { 1 if x < 0 }", 0, noValue },
        { "y = { }", 0, noValue },
        { "y = { 1 if x < 0, 2 if x < 5, 3 otherwise }", 4, 2 },
        { "y = { 1, 2 }", 0, 2 },
        { "y = {\n1 if x < 0\n2 }", 3, 2 },
    });
}

TEST (EquationLanguage, NestingLimitCountsWholeExpressions)
{
    // The outermost expression is a level too: 199 pairs make 200 levels, the most allowed, and
    // 200 pairs make one too many.
    EXPECT_EQ (equationError ("y = " + repeated ("(", 199) + "x" + repeated (")", 199)), "");
    EXPECT_EQ (equationError ("y = " + repeated ("(", 200) + "x" + repeated (")", 200)), "the equation is nested too deeply");
}

// Texts that recurse through productions other than whole expressions once overflowed the stack.
TEST (EquationLanguage, LongRecursiveTextsFailWithoutOverflowingTheStack)
{
    // Each text repeats another construct: blocks, minus signs, bare function arguments, powers,
    // not, subscripts, bars and calls. A depth check missing from one of them would show here.
    const std::string texts[] = {
        repeated ("{", 3990),
        "y = " + repeated ("-", 3990) + "x",
        "y = " + repeated ("sin ", 990) + "x",
        "y = " + repeated ("2^", 1990) + "2",
        "y = " + repeated ("!", 1990) + "x",
        "y = " + repeated ("x_", 1990) + "x",
        "y = " + repeated ("|", 3990),
        "y = " + repeated ("min(", 990),
    };
    for (const auto& t : texts)
    {
        SCOPED_TRACE (t.substr (0, 20));
        const auto eq = engines::equationCompile (t);
        // Several of these texts also lack closing signs, but the depth has to be reported first.
        EXPECT_EQ (eq.error, "the equation is nested too deeply");
        EXPECT_EQ (eq.yRoot, -1);
    }
}

TEST (EquationLanguage, TallTreesEvaluateWithoutOverflowingTheStack)
{
    // Loops build these left-deep trees without recursion; their evaluation is bounded instead.
    const auto sum = "y = " + repeated ("x+", 1990) + "x";
    EXPECT_NEAR (equationY (sum, 1.0), 1991.0, 1e-9);
    const auto product = "y = " + repeated ("x", 3990);
    // The text compiles, so the NaN below comes from the limit on evaluation; the full product at
    // x = 1 would be 1.
    EXPECT_EQ (equationError (product), "");
    EXPECT_TRUE (std::isnan (equationY (product, 1.0)));
}

TEST (EquationLanguage, TheShownErrorSaysWhereInTheTextItWasFound)
{
    // The shown position counts from 1, so offset 4 reads as character 5. At most 16 characters
    // are quoted, from the error onwards or, for an error at the end, the last ones, with dots
    // where text is cut.
    const std::pair<const char*, const char*> cases[] = {
        { "y = (x", "expected ')' (at the end of \"(x\")" },
        { "y = #", "unexpected '#' (at character 1: \"#\")" },
        { "y = 1 2 )", "unexpected ')' (at character 5: \")\")" },
        { "y = sin(x) + cos(x) * (1 + 2 + 3 + 4", "expected ')' (at the end of \"...* (1 + 2 + 3 + 4\")" },
        { "y = x + 1 ) + sin(x) + cos(x) + tan(x)", "unexpected ')' (at character 7: \") + sin(x) + cos...\")" },
        { "y = sin(x)", "" },
    };
    for (const auto& [text, shown] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (engines::equationErrorWithPosition (engines::equationCompile (text)), shown);
    }
    // An error of the statements themselves has no place in a text: it is shown as it is.
    const auto statement = engines::equationCompile ("");
    // Without this check two empty strings would pass the comparison below.
    EXPECT_FALSE (statement.error.empty());
    EXPECT_EQ (engines::equationErrorWithPosition (statement), statement.error);
}
