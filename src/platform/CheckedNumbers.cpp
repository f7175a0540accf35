/*
 * Turns outside text into doubles and ints with a defined result for numbers too large for the
 * type. doubleValue() first replays the library's scan and hands the text over only when the
 * exponent fits an int. readDecimal() finds the number's extent itself, leaves the conversion to
 * std::from_chars and asks decimalMagnitude() when that refuses. The attribute readers test for
 * presence, then go through doubleValue() or leadingInt(). No state is shared between calls.
 */
#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace glimmerkey::platform
{
namespace
{
// Compares with ASCII digits directly, so neither the locale nor a negative char matters.
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

/** What the library's reading of a decimal does with its exponent: it gathers the exponent's
    digits in an int, then adds the count of integer digits past the 18 it keeps. */
struct LibraryExponent
{
    bool overflows = false;
    bool positive = true;
};

LibraryExponent libraryExponentOf (const juce::String& text) noexcept
{
    // The steps of CharacterFunctions::readDoubleValue up to its exponent.
    constexpr int keptDigits = 18;
    auto t = text.getCharPointer().findEndOfWhitespace();
    if (*t == '-' || *t == '+')
        ++t;
    if (*t == 'n' || *t == 'N' || *t == 'i' || *t == 'I')
        return {}; // "nan", "inf" or nothing: no exponent is read

    // significant stops at 18; extra counts the integer digits after that, so a 20-digit integer
    // leaves extra at 2. Leading zeros before the point are skipped, while zeros after it count as
    // significant.
    long long significant = 0, extra = 0;
    bool point = false, leadingZeros = false;
    for (;;)
    {
        if (t.isDigit())
        {
            const auto digit = t.getAndAdvance() - '0';
            if (significant >= keptDigits)
            {
                if (! point)
                    ++extra;
                continue;
            }
            if (! point && significant == 0 && digit == 0)
            {
                leadingZeros = true;
                continue;
            }
            ++significant;
        }
        else if (! point && *t == '.')
        {
            ++t;
            point = true;
        }
        else
        {
            break;
        }
    }
    if (! leadingZeros && significant == 0)
        return {};
    if (*t != 'e' && *t != 'E')
        return {};

    LibraryExponent result;
    ++t;
    if (*t == '-' || *t == '+')
    {
        result.positive = *t == '+';
        ++t;
    }
    // The cap is far above INT_MAX, so it cannot change the answer, and ten times it still fits a
    // long long.
    constexpr long long cap = 1'000'000'000'000LL;
    long long exponent = 0;
    while (t.isDigit())
        exponent = std::min (cap, exponent * 10 + (t.getAndAdvance() - '0'));
    // The extra digits can tip an exponent that fits by itself: 20 integer digits and e2147483646
    // give 2 + 2147483646 = 2147483648, one past INT_MAX. With a negative exponent they pull the
    // sum towards zero, so only the exponent itself is tested.
    result.overflows = exponent > INT_MAX || (result.positive && extra + exponent > INT_MAX);
    return result;
}

/** The power of ten of a decimal's first significant digit (0 for one without any), its
    exponent's digits included; held within ±10^18. */
long long decimalMagnitude (const char* begin, const char* mantissaEnd, const char* exponentDigits, const char* end) noexcept
{
    const char* integerEnd = begin;
    while (integerEnd != mantissaEnd && isDigit (*integerEnd))
        ++integerEnd;
    const char* first = begin;
    while (first != integerEnd && *first == '0')
        ++first;

    long long magnitude = 0;
    if (first != integerEnd)
    {
        // For 123.4e5 this is 3 - 1 = 2, and the exponent makes it 7.
        magnitude = (long long) (integerEnd - first) - 1;
    }
    else if (integerEnd != mantissaEnd) // a point, then the fraction
    {
        const char* q = integerEnd + 1;
        while (q != mantissaEnd && *q == '0')
            ++q;
        // For 0.005 the first nonzero digit is 3 characters after the integer part, giving -3.
        magnitude = -(long long) (q - integerEnd);
    }

    if (exponentDigits == nullptr)
        return magnitude;
    // The character before the first exponent digit is its sign or the e, so looking one back
    // stays inside the text.
    const bool negative = exponentDigits[-1] == '-';
    constexpr long long cap = 1'000'000'000'000'000'000LL;
    long long exponent = 0;
    for (const char* p = exponentDigits; p != end && isDigit (*p); ++p)
        exponent = exponent >= cap / 10 ? cap : exponent * 10 + (*p - '0');
    return magnitude + (negative ? -exponent : exponent);
}
} // namespace

double CheckedNumbers::doubleValue (const juce::String& text)
{
    const auto exponent = libraryExponentOf (text);
    if (! exponent.overflows)
        return text.getDoubleValue();
    const bool negative = *text.getCharPointer().findEndOfWhitespace() == '-';
    const double magnitude = exponent.positive ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

double CheckedNumbers::doubleValue (const juce::var& value)
{
    // Only texts need the exponent check; other values go through var's own conversion.
    return value.isString() ? doubleValue (value.toString()) : static_cast<double> (value);
}

double CheckedNumbers::doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double defaultValue)
{
    // Presence is tested first because a missing attribute would otherwise read as 0, not as
    // defaultValue.
    return element.hasAttribute (name) ? doubleValue (element.getStringAttribute (name)) : defaultValue;
}

int CheckedNumbers::intAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue)
{
    return element.hasAttribute (name) ? leadingInt (element.getStringAttribute (name)) : defaultValue;
}

bool CheckedNumbers::overflowsLibraryExponent (const juce::String& text) noexcept
{
    return libraryExponentOf (text).overflows;
}

const char* CheckedNumbers::readDecimal (const char* begin, const char* end, double& value) noexcept
{
    value = 0.0;
    const char* p = begin;
    while (p != end && isDigit (*p))
        ++p;
    bool anyDigit = p != begin;
    if (p != end && *p == '.')
    {
        const char* q = p + 1;
        while (q != end && isDigit (*q))
            ++q;
        // Both "5." and ".5" are taken whole, but a lone point is no number.
        if (anyDigit || q != p + 1)
        {
            anyDigit = true;
            p = q;
        }
    }
    if (! anyDigit)
        return begin;

    const char* const mantissaEnd = p;
    const char* exponentDigits = nullptr;
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        const char* q = p + 1;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        // Without a digit the exponent is left unread: "2e+" ends after the 2.
        if (q != end && isDigit (*q))
        {
            exponentDigits = q;
            while (q != end && isDigit (*q))
                ++q;
            p = q;
        }
    }

    // On a range error from_chars leaves value untouched and does not say in which direction the
    // number was out of range.
    const auto [stop, error] = std::from_chars (begin, p, value, std::chars_format::general);
    if (error == std::errc() && stop == p)
        return p;

    // Out of the double range (or a form from_chars does not take): the side of the range the
    // number lies on decides.
    const auto magnitude = decimalMagnitude (begin, mantissaEnd, exponentDigits, end);
    bool nonZero = false;
    for (const char* q = begin; q != mantissaEnd; ++q)
        nonZero = nonZero || (isDigit (*q) && *q != '0');
    // 1e400 has magnitude 400 and becomes an infinity; 1e-400 has -400 and becomes 0. An all-zero
    // mantissa stays 0 whatever its exponent.
    value = nonZero && magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return p;
}
int CheckedNumbers::leadingInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    // Holding at INT_MAX + 1 keeps 2147483648 representable, so "-2147483648" still gives INT_MIN,
    // while the same digits without a minus are held at INT_MAX below.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min (value * 10 + (*p - '0'), (long long) INT_MAX + 1);
    return (int) (negative ? -value : std::min (value, (long long) INT_MAX));
}
} // namespace glimmerkey::platform
