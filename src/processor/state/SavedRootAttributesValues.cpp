/*
 * Turns attribute text into typed values, with the caller's fallback standing in for an absent
 * attribute. Integers and colours share one digit parser that saturates far outside 32 bits, after
 * which an integer is clamped and a colour out of range is dropped for the fallback. Reals must
 * first look like a number, then go to the model's reader; floats take the double path and a range
 * check.
 */
#include "processor/state/SavedRootAttributesValues.h"

#include "model/XmlValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace glimmerkey::processor::state::values
{
namespace
{
bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

/** Leading white space, an optional sign, then the digits; false when no digit follows. The value
    saturates at +-2^40, far beyond every range a reader keeps. */
bool parseInteger (const juce::String& text, int64_t& result)
{
    auto t = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*t))
        ++t;
    bool negative = false;
    if (*t == '+' || *t == '-')
        negative = (t.getAndAdvance() == '-');
    if (! isDigit (*t))
        return false;

    constexpr int64_t limit = int64_t (1) << 40;
    int64_t value = 0;
    while (isDigit (*t))
    {
        // Cannot overflow: value is at most 2^40 before this step, and ten times that plus 9 fits
        // easily in 64 bits.
        value = value * 10 + (int64_t) (t.getAndAdvance() - '0');
        if (value > limit)
            value = limit;
    }
    result = negative ? -value : value;
    return true;
}

/** True when the text starts (after white space and a sign) with a digit or a point and a digit. */
bool startsWithDecimal (const juce::String& text)
{
    auto t = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*t))
        ++t;
    if (*t == '+' || *t == '-')
        ++t;
    // "-.5" and "3x" pass; ".", "nan" and "inf" do not.
    if (isDigit (*t))
        return true;
    if (*t != '.')
        return false;
    ++t;
    return isDigit (*t);
}
} // namespace

int readInt (const juce::XmlElement& e, juce::StringRef name, int fallback)
{
    int64_t value = 0;
    if (! e.hasAttribute (name) || ! parseInteger (e.getStringAttribute (name), value))
        return fallback;
    // "3000000000" gives 2147483647.
    return (int) juce::jlimit<int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

double readDouble (const juce::XmlElement& e, juce::StringRef name, double fallback)
{
    if (! e.hasAttribute (name) || ! startsWithDecimal (e.getStringAttribute (name)))
        return fallback;
    return model::xml::readReal (e, name, fallback);
}

float readFloat (const juce::XmlElement& e, juce::StringRef name, float fallback)
{
    const double value = readDouble (e, name, (double) fallback);
    // Checked before the cast, since converting a double beyond float's range is undefined: "1e39"
    // gives the fallback.
    if (std::abs (value) > (double) std::numeric_limits<float>::max())
        return fallback;
    return (float) value;
}

juce::uint32 readColour (const juce::XmlElement& e, juce::StringRef name, juce::uint32 fallback)
{
    if (! e.hasAttribute (name))
        return fallback;
    int64_t value = 0;
    if (! parseInteger (e.getStringAttribute (name), value))
        return fallback;
    // Clamping would yield an unrelated colour. The range spans both the signed and the unsigned
    // spelling.
    if (value < (int64_t) std::numeric_limits<int32_t>::min() || value > (int64_t) std::numeric_limits<uint32_t>::max())
        return fallback;
    // Wraps modulo 2^32, so -1 and 4294967295 both become 0xffffffff.
    return (juce::uint32) (uint32_t) value;
}

bool readFlag (const juce::XmlElement& e, juce::StringRef name, bool fallback)
{
    // The fallback serves only an absent attribute; present text such as "no" reads as false.
    return e.getBoolAttribute (name, fallback);
}

juce::String readText (const juce::XmlElement& e, juce::StringRef name, const juce::String& fallback)
{
    return e.getStringAttribute (name, fallback);
}
} // namespace glimmerkey::processor::state::values
