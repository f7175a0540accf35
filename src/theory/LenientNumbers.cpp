#include "theory/LenientNumbers.h"

#include <climits>

namespace glimmerkey::theory
{
namespace
{
bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

double LenientNumbers::decimal (const juce::String& text)
{
    auto t = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*t))
        ++t;

    juce::String prefix;
    if (*t == '+' || *t == '-')
        prefix << juce::String::charToString (t.getAndAdvance());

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

    // An exponent counts only when at least one digit follows it.
    if (*t == 'e' || *t == 'E')
    {
        auto look = t;
        juce::String exponent (juce::String::charToString (look.getAndAdvance()));
        if (*look == '+' || *look == '-')
            exponent << juce::String::charToString (look.getAndAdvance());
        if (isDigit (*look))
        {
            int expDigits = 0;
            while (isDigit (*look))
            {
                // Past a few digits the value is 0 or infinite either way.
                if (expDigits++ < 6)
                    exponent << juce::String::charToString (*look);
                ++look;
            }
            prefix << exponent;
        }
    }

    return prefix.getDoubleValue();
}

int LenientNumbers::integer (const juce::String& text)
{
    auto t = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*t))
        ++t;

    bool negative = false;
    if (*t == '+' || *t == '-')
        negative = (t.getAndAdvance() == '-');

    long long value = 0;
    while (isDigit (*t))
    {
        value = value * 10 + (long long) (t.getAndAdvance() - '0');
        if (value > (long long) INT_MAX + 1)
            value = (long long) INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int) value;
}

juce::StringArray LenientNumbers::lines (const juce::String& text)
{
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
