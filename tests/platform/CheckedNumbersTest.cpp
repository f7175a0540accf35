/*
 * Checks two ways of turning text into a double: doubleValue, which has to match JUCE's own
 * reading except where the exponent would overflow, and readDecimal, which reads an unsigned
 * number from a character range and returns where it stopped. Fixed tables cover the edges of
 * both. A seeded random run then compares readDecimal, doubleValue and JUCE on the same texts.
 * Results are compared by bit pattern, so the sign of a zero counts.
 */
#include "platform/CheckedNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using glimmerkey::platform::CheckedNumbers;

namespace
{
constexpr double inf = std::numeric_limits<double>::infinity();

// A plain == would take -0.0 for 0.0 and fail on NaN against NaN. Comparing bytes separates the
// zeros, and the isnan test accepts NaNs whatever their payload.
bool same (double a, double b)
{
    return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

TEST (CheckedNumbers, ExponentsTheLibraryWouldOverflowGiveItsOutOfRangeValues)
{
    // The limit is that of a 32-bit int. In the last row the exponent alone still fits, but
    // 2147483641 plus 7 dropped digits makes 2147483648, one too many.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        { "0.259e9999999999.5.0", inf }, // found by fuzzing on a pitch LFO's "t0"
        { "1e2147483648", inf },
        { "-1e99999999999999999999", -inf },
        { "1e-2147483649", 0.0 },
        { "-1e-99999999999", -0.0 },
        { " +7.5E+00000000000000000000000000000000012345678901", inf },
        { "0e99999999999", inf },                   // the library: any exponent past the range
        { "1234567890123456789012345e2147483641", inf }, // its count of dropped digits on top
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_TRUE (CheckedNumbers::overflowsLibraryExponent (c.text));
        EXPECT_TRUE (same (CheckedNumbers::doubleValue (juce::String (c.text)), c.value));
        EXPECT_TRUE (same (CheckedNumbers::doubleValue (juce::var (c.text)), c.value));
    }
}

TEST (CheckedNumbers, OtherTextsReadAsTheLibraryReadsThem)
{
    // These sit just inside the limit: 2147483640 plus 7 dropped digits is exactly 2147483647, and
    // leading zeros don't count as dropped. The no-break space is a separate literal because the
    // hex escape would otherwise swallow the 3.
    const char* const texts[] = { "", "0", "-0", "1.5", " -2.25e3", "1e2147483647", "1e-2147483647", "1234567890123456789012345e2147483640", "1e308", "1e400", "1e-400",
                                  "nan", "-inf", "abc", "1.5.3", ".5", "5.", "e5", "1e", "1e+", "0x10", "12345678901234567890123",
                                  "0.000000000000000000001", ("\xc2\xa0" "3"), "00000000000000000000001e2147483647" };
    for (const char* text : texts)
    {
        SCOPED_TRACE (text);
        const auto s = juce::String::fromUTF8 (text);
        EXPECT_FALSE (CheckedNumbers::overflowsLibraryExponent (s));
        EXPECT_TRUE (same (CheckedNumbers::doubleValue (s), s.getDoubleValue()));
    }
    EXPECT_EQ (CheckedNumbers::doubleValue (juce::var (7)), 7.0);
    EXPECT_EQ (CheckedNumbers::doubleValue (juce::var (true)), 1.0);
    EXPECT_EQ (CheckedNumbers::doubleValue (juce::var()), 0.0);
}

TEST (CheckedNumbers, DecimalsReadCorrectlyRoundedAndNeverOverflow)
{
    const struct
    {
        const char* text;
        double value;
        // An exponent without digits is left unread, so "1e+" has length 1. A length of 0 means no
        // number was found.
        int length; ///< how much of the text is the number
    } cases[] = {
        { "12.5x", 12.5, 4 },
        { "0.1", 0.1, 3 },
        { ".5", 0.5, 2 },
        { "5.", 5.0, 2 },
        { "1e3", 1000.0, 3 },
        { "1E-2,", 0.01, 4 },
        { "1e", 1.0, 1 },
        { "1e+", 1.0, 1 },
        { "2e+x", 2.0, 1 },
        { "1e0000001", 10.0, 9 },
        { "1e400", inf, 5 },
        { "1e-400", 0.0, 6 },
        { "0e999999999999999999999", 0.0, 23 },
        { "123456789e99999999999999999999", inf, 30 },
        { "0.000001e-99999999999999", 0.0, 24 },
        { "4.9e-324", 4.9e-324, 8 },
        { "9007199254740993", 9007199254740992.0, 16 }, // ties to even
        { "x", 0.0, 0 },
        { ".", 0.0, 0 },
        { "-1", 0.0, 0 }, // signs are the caller's
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Starts at a value no row expects, so the rows without a number prove that readDecimal
        // still writes 0.0.
        double value = -1.0;
        const char* end = c.text + std::strlen (c.text);
        const char* stop = CheckedNumbers::readDecimal (c.text, end, value);
        EXPECT_EQ (stop - c.text, c.length);
        EXPECT_TRUE (same (value, c.value)) << value;
    }

    // A thousand digits before the point and the exponent pulling them back into range.
    const std::string longText = "1" + std::string (1000, '0') + "e-1000";
    double value = 0.0;
    // The digits alone are worth 1e1000, beyond a double, so the exponent has to be applied before
    // anything is rounded to infinity.
    CheckedNumbers::readDecimal (longText.data(), longText.data() + longText.size(), value);
    EXPECT_EQ (value, 1.0);
}

TEST (CheckedNumbers, RandomDecimalsReadAsTheLibraryReadsShortOnes)
{
    // Up to 17 significant digits and a modest exponent the library's reading is correctly rounded
    // too: both readings must agree there.
    std::mt19937 random (20261217);
    for (int i = 0; i < 20000; ++i)
    {
        std::string text;
        // Gives 1 to 9 digits here and 0 to 7 after the point, 16 at the most.
        for (int d = 1 + (int) (random() % 9); --d >= 0;)
            text += (char) ('0' + random() % 10);
        text += '.';
        for (int d = (int) (random() % 8); --d >= 0;)
            text += (char) ('0' + random() % 10);
        // Exponents run from -300 to 299. The extremes, just under 1e308 and 0.0000001e-300 =
        // 1e-307, stay within the normal doubles, so neither overflow nor subnormal rounding
        // enters the comparison.
        if (random() % 2 == 0)
            text += "e" + std::to_string ((int) (random() % 600) - 300);
        double value = 0.0;
        const char* const end = text.data() + text.size();
        ASSERT_EQ (CheckedNumbers::readDecimal (text.data(), end, value), end);
        const auto library = juce::String (text).getDoubleValue();
        ASSERT_TRUE (same (value, library)) << text;
        ASSERT_TRUE (same (CheckedNumbers::doubleValue (juce::String (text)), library)) << text;
    }
}
