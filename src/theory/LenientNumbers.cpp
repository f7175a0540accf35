/*
 * Reads numbers and lines from text without ever reporting an error: what cannot be read becomes
 * 0. Both number readers first strip white space and sign through SignedText, work on the bare
 * magnitude, and put the sign back last.
 */
#include "theory/LenientNumbers.h"

#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>

namespace glimmerkey::theory
{
namespace
{
// A plain range test also holds for the negative char values that UTF-8 bytes can have.
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

namespace
{
/** The text after leading white space, as bytes, with an optional sign taken off. */
struct SignedText
{
    // The pointers lead into the text's own buffer, so the string must outlive this object.
    explicit SignedText (const juce::String& text)
    {
        auto t = text.getCharPointer();
        while (juce::CharacterFunctions::isWhitespace (*t))
            ++t;
        begin = t.getAddress();
        end = begin + std::strlen (begin);
        if (begin != end && (*begin == '+' || *begin == '-'))
            negative = *begin++ == '-';
    }

    const char* begin;
    const char* end;
    bool negative = false;
};
} // namespace

double LenientNumbers::decimal (const juce::String& text)
{
    const SignedText t (text);
    double value = 0.0;
    platform::CheckedNumbers::readDecimal (t.begin, t.end, value);
    if (value == 0.0)
        return 0.0; // no number, or zero: never a negative zero
    return t.negative ? -value : value;
}

int LenientNumbers::integer (const juce::String& text)
{
    const SignedText t (text);
    const char* digitsEnd = t.begin;
    while (digitsEnd != t.end && isDigit (*digitsEnd))
        ++digitsEnd;

    // With no digits, from_chars leaves the 0 in place. It also leaves the value alone on
    // overflow, hence the explicit maximum, which the limit then cuts down.
    unsigned long long magnitude = 0;
    if (std::from_chars (t.begin, digitsEnd, magnitude).ec == std::errc::result_out_of_range)
        magnitude = std::numeric_limits<unsigned long long>::max();
    // The negative side reaches one further: "-9999999999" is cut to 2147483648 and negated as a
    // long long, where it still fits, giving INT_MIN.
    const auto limit = t.negative ? (unsigned long long) INT_MAX + 1 : (unsigned long long) INT_MAX;
    magnitude = std::min (magnitude, limit);
    return t.negative ? (int) -(long long) magnitude : (int) magnitude;
}

juce::StringArray LenientNumbers::lines (const juce::String& text)
{
    // The text after the last line end is added too, even when empty: "a\r\n" gives "a" and "",
    // and an empty text gives one empty line.
    juce::StringArray result;
    auto t = text.getCharPointer();
    auto lineStart = t;
    int length = 0;

    for (;;)
    {
        const auto c = *t;
        if (c == 0 || c == '\n' || c == '\r')
        {
            result.add (juce::String (lineStart, (size_t) length));
            if (c == 0)
                break;
            ++t;
            if (c == '\r' && *t == '\n')
                ++t;
            lineStart = t;
            length = 0;
            continue;
        }
        ++t;
        ++length;
    }
    return result;
}
} // namespace glimmerkey::theory
