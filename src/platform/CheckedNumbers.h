#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Readings of numbers in outside text that never overflow. The library's own reading of a
    decimal (String::getDoubleValue, and so XmlElement::getDoubleAttribute and a JSON text read as
    a number) gathers the digits of an exponent in an int, which an absurd exponent overflows. */
struct CheckedNumbers
{
    /** String::getDoubleValue of `text`, except where the library's exponent would overflow:
        there the value is what the library gives for any exponent past the double range, an
        infinity for a positive one and a zero for a negative one, signed as the number. */
    static double doubleValue (const juce::String& text);

    /** The double a parsed JSON value stands for, as var's conversion gives it, texts read through
        doubleValue. */
    static double doubleValue (const juce::var& value);

    /** Reads a decimal `digits[.digits][(e|E)[+|-]digits]` (digits before or after the point, an
        exponent only when a digit follows its sign) from `begin` with std::from_chars: correctly
        rounded, and never overflowing: past the double range it is an infinity, below it a zero.
        Returns where the number ends (`begin` when there is none, and `value` is then 0). */
    static const char* readDecimal (const char* begin, const char* end, double& value) noexcept;

    /** C's atoi reading of `text` (white space, a sign, then the leading digits; 0 without any),
        held at the int range instead of overflowing. */
    static int leadingInt (const juce::String& text) noexcept;

    /** XmlElement::getDoubleAttribute read through doubleValue: the default when the element has
        no such attribute. */
    static double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double defaultValue = 0.0);

    /** XmlElement::getIntAttribute read through leadingInt (held at the int range instead of
        wrapping): the default when the element has no such attribute. */
    static int intAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue = 0);

    /** Whether the library's reading of `text` as a double (String::getDoubleValue) would overflow
        its exponent. */
    static bool overflowsLibraryExponent (const juce::String& text) noexcept;
};
} // namespace glimmerkey::platform
