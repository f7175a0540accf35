/*
 * Checks the lenient reading of decimals and integers from the start of a text, where whatever
 * cannot continue the number is ignored and a text without a number gives 0. Decimals are tested
 * against a table of edge cases and then against libraryDecimal, a second reader kept here as a
 * reference, on 20,000 generated texts. The generator stays within the range where both readers
 * must agree. Integers are tested on truncation and on clamping at the limits of int.
 */
#include "theory/LenientNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using glimmerkey::theory::LenientNumbers;

namespace
{
/** The reading these numbers had before std::from_chars: the number's text cut out by hand and
    read by the library (String::getDoubleValue), its exponent kept to six digits. Kept here as
    the reference the new reading must match where that one was exact. */
double libraryDecimal (const juce::String& text)
{
    const auto isDigit = [] (juce::juce_wchar c) { return c >= '0' && c <= '9'; };
    auto t = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*t))
        ++t;
    juce::String prefix;
    if (*t == '+' || *t == '-')
        prefix << juce::String::charToString (t.getAndAdvance());
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "-" are
    // not.
    int digits = 0;
    while (isDigit (*t))
    {
        prefix << juce::String::charToString (t.getAndAdvance());
        ++digits;
    }
    if (*t == '.')
    {
        prefix << juce::String::charToString (t.getAndAdvance());
        while (isDigit (*t))
        {
            prefix << juce::String::charToString (t.getAndAdvance());
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (*t == 'e' || *t == 'E')
    {
        // Looks ahead on a copy, because an e without digits after it does not belong to the
        // number: "1e+" reads as 1.
        auto look = t;
        juce::String exponent (juce::String::charToString (look.getAndAdvance()));
        if (*look == '+' || *look == '-')
            exponent << juce::String::charToString (look.getAndAdvance());
        if (isDigit (*look))
        {
            // Digits past the sixth are skipped, leading zeros included, so "1e0000001" reads here
            // as 1 while the tested reader gives 10. Generated exponents therefore must not have
            // leading zeros.
            for (int expDigits = 0; isDigit (*look); ++look)
                if (expDigits++ < 6)
                    exponent << juce::String::charToString (*look);
            prefix << exponent;
        }
    }
    return prefix.getDoubleValue();
}
} // namespace

TEST (LenientNumbers, DecimalsReadUpToWhatCannotContinueThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        { "", 0.0 },           { "abc", 0.0 },          { "  701.955 cents", 701.955 }, { "\t-12.5e2x", -1250.0 },
        { "+3", 3.0 },         { "-", 0.0 },            { ".5", 0.5 },                  { "5.", 5.0 },
        { ".", 0.0 },          { "-.25", -0.25 },       { "1e", 1.0 },                  { "1e+", 1.0 },
        { "2E-2", 0.02 },      { "3/2", 3.0 },          { "1e999", inf },               { "-1e999", -inf },
        { "1e-999", 0.0 },     { "-0", 0.0 },           { "-0.0", 0.0 },                { "1,5", 1.0 },
        { "1e0000001", 10.0 }, // the exponent's leading zeros no longer count against its digits
        { "1e99999999999999999999", inf }, { "12345678901234567890123", 12345678901234567890123.0 },
        { "0.1000000000000000055511151231257827", 0.1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const double v = LenientNumbers::decimal (c.text);
        // -0.0 equals 0.0 in the comparison above, so the sign of a zero needs a check of its own.
        EXPECT_EQ (v, c.value);
        EXPECT_FALSE (std::signbit (v) && v == 0.0);
    }
}

TEST (LenientNumbers, DecimalsReadAsBeforeWhereThatWasExact)
{
    // Up to 17 significant digits, and exponents written without leading zeros, the library's
    // reading was correctly rounded (within the normal range: it read values below 1e-308 as
    // zero): the two readings must agree there, bit for bit.
    std::mt19937 random (20261217);
    static const char* const leads[] = { "", " ", "\t", "+", "-", " -" };
    static const char* const tails[] = { "", " ", "x", "/3", "e", "e+", ".", "," };
    for (int i = 0; i < 20000; ++i)
    {
        std::string text = leads[random() % std::size (leads)];
        // At most 8 + 8 = 16 digits, within the 17 for which the reference is exact. Both counts
        // may be 0, which leaves texts without a number, and both readers must give 0 for those.
        const int whole = (int) (random() % 9), fraction = (int) (random() % 9);
        for (int d = 0; d < whole; ++d)
            text += (char) ('0' + (d == 0 ? 1 + random() % 9 : random() % 10));
        if (fraction > 0 || random() % 2 == 0)
            text += '.';
        for (int d = 0; d < fraction; ++d)
            text += (char) ('0' + random() % 10);
        // Exponents run from -289 to 289. The smallest value above zero is 0.00000001E-289 =
        // 1e-297 and the largest stays below 1e297, so neither underflow nor overflow comes into
        // play.
        if (random() % 3 == 0)
            text += (random() % 2 == 0 ? "e" : "E-") + std::to_string (random() % 290);
        text += tails[random() % std::size (tails)];

        const double expected = libraryDecimal (text);
        const double actual = LenientNumbers::decimal (text);
        // NaN never equals itself, hence the second condition. A negative zero from the reference
        // passes as equal to a plain one.
        ASSERT_TRUE (actual == expected || (std::isnan (actual) && std::isnan (expected))) << text;
    }
}

TEST (LenientNumbers, IntegersSaturateAtTheirLimits)
{
    // Reading stops at the point without rounding, so "12.9" gives 12, and a sign has to touch its
    // digits, so "- 5" gives 0. The negative limit lies one further from zero: -2147483648 still
    // fits, and -2147483649 is clamped to it.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        { "", 0 },
        { "x", 0 },
        { " 42 notes", 42 },
        { "-7", -7 },
        { "+8", 8 },
        { "12.9", 12 },
        { "2147483647", INT_MAX },
        { "2147483648", INT_MAX },
        { "-2147483648", INT_MIN },
        { "-2147483649", INT_MIN },
        { "99999999999999999999999999", INT_MAX },
        { "-99999999999999999999999999", INT_MIN },
        { "- 5", 0 },
        { "0007", 7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (LenientNumbers::integer (c.text), c.value);
    }
}
