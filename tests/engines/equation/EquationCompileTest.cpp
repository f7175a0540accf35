/*
 * Checks the path from typed text to a value of y: normalising characters, splitting statements,
 * resolving definitions and compiling, then evaluating at a given x. A failed compile is reported
 * through an error text and a yRoot of -1, while an empty error means success. Evaluation can
 * still give NaN where a condition excludes x, which is a gap and not a failure. The built-in
 * presets go through the same path, so a change in the syntax shows up there too.
 */
#include "engines/equation/EquationFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using fixtures::equationError;
using fixtures::equationY;

TEST (EquationCompile, StatementErrors)
{
    struct Case
    {
        std::string text, message;
    };
    // Messages are compared word for word. Errors inside a definition are prefixed with its name,
    // and a broken definition is reported even if y never uses it, as with k(d) = d + below.
    // Circular references are caught across definitions too: u needs v and v needs u.
    const Case cases[] = {
        { "", "type an equation, for example y = sin(x)" },
        { "  \n ; , \t", "type an equation, for example y = sin(x)" },
        { "u = 2", "no y = ... line" },
        { "y =", "no y = ... line" },
        { "y = x\ny = 2x", "y is defined twice" },
        { "sin(x)\ny = x", "y is defined twice" },
        { "x^2\nx^3", "more than one equation for y - define the others with a name" },
        { "y = x\nx^2", "more than one equation for y - define the others with a name" },
        { "pi = 3\ny = x", "'pi' cannot be redefined" },
        { "PI = 3\ny = x", "'PI' cannot be redefined" },
        { "g(1) = 2\ny = x", "a function's inputs must be names: g(1)" },
        { "g(a,b,c,d,e) = a\ny = x", "a function takes 1 to 4 inputs: g(a,b,c,d,e)" },
        { "u = v\nv = u\ny = u", "'u' refers to itself - a definition can't use its own name" },
        { "k(d) = k(d - 1)\ny = k(1)", "'k' refers to itself - a definition can't use its own name" },
        { "c = (1, c[0])\ny = c[0]", "'c' refers to itself - a definition can't use its own name" },
        { "u = 1 +\ny = u", "u: the equation ends too early" },
        { "k(d) = d +\ny = x", "k(...): the equation ends too early" },
        { "c = (1, )\ny = x", "c: the equation ends too early" },
        { "y = x\ndefined for x >", "defined for: the equation ends too early" },
        { std::string (4001, ' '), "the equation is too long (4000 characters at most)" },
    };
    for (const auto& c : cases)
    {
        // Only the start of the text is traced, so the 4001-space case doesn't flood the output.
        SCOPED_TRACE (c.text.substr (0, 40));
        const auto eq = engines::equationCompile (c.text);
        EXPECT_EQ (eq.error, c.message);
        EXPECT_EQ (eq.yRoot, -1);
    }
}

TEST (EquationCompile, LengthLimitCountsBytes)
{
    // "y = x" is 5 bytes, so 3995 spaces reach the limit exactly, and one more byte must fail.
    auto text = "y = x" + std::string (3995, ' ');
    ASSERT_EQ (text.size(), 4000u);
    EXPECT_EQ (equationError (text), "");
    EXPECT_EQ (equationError (text + " "), "the equation is too long (4000 characters at most)");
    // π is two bytes: 3999 bytes of text and one π make 4001.
    EXPECT_EQ (equationError ("y = x" + std::string (3994, ' ') + "\xCF\x80"), "the equation is too long (4000 characters at most)");
}

TEST (EquationCompile, FormsOfTheYLineAndDefinitions)
{
    struct Case
    {
        const char* text;
        double x, expected;
    };
    // A bare expression counts as y, and an empty y line is skipped when another follows. For
    // ordinary names the first definition wins: u = 1 then u = 2 gives 1. A bracketed single value
    // is a plain number, while lists are indexed from zero, so [4, 5] at 1 is 5. Comparisons give
    // 1 or 0. In the last row x = 1 fails x > 5 but still has a value, so the later condition
    // decides.
    const Case cases[] = {
        { "sin(x)", 0.5, std::sin (0.5) },
        { "Y = SIN(X)", 0.5, std::sin (0.5) },
        { "f(x) = x^2", 3, 9 },
        { "f(t) = x^2", 3, 9 },
        { "pitch = x", 3, 3 },
        { "y(x) = x", 3, 3 },
        { "y =\ny = x", 3, 3 },
        { "c = (5)\ny = c", 0, 5 },
        { "c = (x+1)*(x-1)\ny = c", 3, 8 },
        { "c = [4, 5]\ny = c[1]", 0, 5 },
        { "y = max(x, 1)", 0, 1 },
        { "u = 1\nu = 2\ny = u", 0, 1 },
        { "y = u; u = 2x", 2, 4 },
        { "y = 2\xCF\x80x", 1, 2 * 3.141592653589793 },
        { "y = x\xC2\xB2", 3, 9 },
        { "y = \xE2\x88\x9Ax", 9, 3 },
        { "y = \xE2\x8C\x8Ax\xE2\x8C\x8B", 2.5, 2 },
        { "y = \xE2\x8C\x88x\xE2\x8C\x89", 2.5, 3 },
        { "a\xE2\x82\x81 = 3\ny = a\xE2\x82\x81", 0, 3 },
        { "y = 6 \xC3\xB7 2 \xC3\x97 3 \xE2\x88\x92 1", 0, 8 },
        { "y = x \xE2\x89\xA4 1", 1, 1 },
        { "y = x \xE2\x89\xA0 1", 1, 0 },
        { "y = 2\xC2\xA0x\xE2\x98\x83", 2, 4 },
        { "y = {\n1 if x < 0\n2 }", -1, 1 },
        { "y = x, where x > 0", -1, std::numeric_limits<double>::quiet_NaN() },
        { "y = x, when x > 0", 1, 1 },
        { "y = x, for x > 5, defined for x > 0", 1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // This has to stop the test on an error, since the value of an equation that failed to
        // compile would mean nothing.
        ASSERT_EQ (equationError (c.text), "");
        const auto y = equationY (c.text, c.x);
        // NaN compares unequal to everything, itself included, so the near check below could not
        // pass for an excluded x.
        if (std::isnan (c.expected))
            EXPECT_TRUE (std::isnan (y));
        else
            EXPECT_NEAR (y, c.expected, 1e-9);
    }
}

TEST (EquationCompile, StatementsSplitOutsideBracketsOnly)
{
    EXPECT_EQ (engines::splitTopLevel ("a,b(c,d),[e,f],{g,h}", ","),
               (std::vector<std::string> { "a", "b(c,d)", "[e,f]", "{g,h}" }));
    EXPECT_EQ (engines::splitTopLevel ("a;b", ";"), (std::vector<std::string> { "a", "b" }));
    // An empty last part is kept, which lets the caller notice a missing value after a comma. An
    // empty text likewise gives one empty part, not none.
    EXPECT_EQ (engines::splitTopLevel ("a,", ","), (std::vector<std::string> { "a", "" }));
    EXPECT_EQ (engines::splitTopLevel ("", ","), (std::vector<std::string> { "" }));
    // A stray closing bracket must not take the nesting depth below zero, or the commas after it
    // would no longer split.
    EXPECT_EQ (engines::splitTopLevel ("),a,b", ","), (std::vector<std::string> { ")", "a", "b" }));

    const auto eq = engines::equationCompile ("y = x, defined for x > 0");
    EXPECT_EQ (eq.error, "");
    // The condition is compiled to its own root, apart from y; zero is a valid index, so the check
    // is for not negative.
    EXPECT_GE (eq.conditionRoot, 0);
}

TEST (EquationCompile, NormalisationReplacesTypographyAndUnknownCharacters)
{
    // Spaces around the replacement keep pi a separate word; without them it would merge with x
    // into the name pix.
    EXPECT_EQ (engines::normaliseEquationText ("2\xCF\x80x"), "2 pi x");
    EXPECT_EQ (engines::normaliseEquationText ("x\xE2\x82\x96"), "x_k");
    // The literal is split before b because a hex escape takes in every hex digit after it. One
    // unknown character of three bytes becomes a single space.
    EXPECT_EQ (engines::normaliseEquationText ("a\xE2\x98\x83" "b"), "a b");
    EXPECT_EQ (engines::normaliseEquationText ("a\x80\x80" "b"), "a b");
    // Inside braces a line break separates cases and turns into a comma; outside it still ends a
    // statement. Unmatched closing braces, in the next check, don't upset that.
    EXPECT_EQ (engines::normaliseEquationText ("{1\n2}\n3"), "{1,2}\n3");
    EXPECT_EQ (engines::normaliseEquationText ("}}\n"), "}}\n");
}

TEST (EquationCompile, EveryPresetCompilesAndHasAValue)
{
    const auto& presets = engines::equationPresets();
    // Tests below pick presets by position, so adding or reordering them means updating both the
    // names and those indices.
    ASSERT_EQ (presets.size(), 14u);
    const char* names[] = { "Sine", "Tan storm", "Broken saw", "Staircase", "Spiral", "808 Kicks", "Jersey Club",
                            "Hardtekk", "Phonk 808", "Psy Bass", "Acid Line", "Trance Arp", "Build-Up", "Phonk Melody" };
    for (std::size_t i = 0; i < presets.size(); ++i)
    {
        SCOPED_TRACE (presets[i].name);
        EXPECT_EQ (presets[i].name, names[i]);
        // Comparing two conditions pins both directions: this preset has length 8, and no other
        // preset may have it. The notes flag is checked in the same way.
        EXPECT_EQ (presets[i].length == 8.0, presets[i].name == "808 Kicks");
        EXPECT_EQ (presets[i].notes, presets[i].name == "Phonk Melody");
        EXPECT_EQ (equationError (presets[i].formula), "");
    }
    // The formulas are kept as typed: the dialog highlights the row whose text matches exactly.
    EXPECT_EQ (presets[6].formula,
               "y = { K(u mod 1) if u < 2.75,  K(u - 2.75) if u < 3.5,  K(u - 3.5) otherwise }\nu = x mod 4\nK(d) = 4.6e^(-12d) - 2.3");
    EXPECT_NEAR (equationY (presets[5].formula, 0.0), 4.4 - 2.3, 1e-12);
    EXPECT_NEAR (equationY (presets[13].formula, 2.0), 12.0 / 12, 1e-12);
    // This preset has silent gaps between its notes, and x = 0.2 falls into one, so it has no
    // value there.
    EXPECT_TRUE (std::isnan (equationY (presets[11].formula, 0.2)));
}

// Found by the fuzz program: a definition holding a huge number made the reference check convert
// that number to an index.
TEST (EquationCompile, HugeNumbersInDefinitionsAreNotTakenForReferences)
{
    EXPECT_EQ (equationError ("y = K(x mod 1)\nK(d) = 1e44 -(.1d) - 2"), "");
    // Huge values are tried both as a plain definition and as list elements, since each is a place
    // where a reference could stand. Only successful compilation is checked here, not the
    // resulting value.
    EXPECT_EQ (equationError ("u = 1e300\nc = (1e308, -1e308)\ny = u + c[0]"), "");
}
