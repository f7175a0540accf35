#pragma once

#include <juce_core/juce_core.h>

#include <type_traits>

namespace glimmerkey::processor::state::values
{
// Attribute readers for the saved state: each returns `fallback` when the attribute is absent or
// unreadable, so a hostile block never turns a value into something no writer would produce.

/** An integer: needs an optional sign and a digit first ("12abc" reads 12, "abc" the fallback);
    out-of-range values saturate at the 32-bit limits instead of wrapping. */
int readInt (const juce::XmlElement& e, juce::StringRef name, int fallback);

/** A double as JUCE reads it; text that starts with no number, or a value that is not finite,
    gives the fallback. */
double readDouble (const juce::XmlElement& e, juce::StringRef name, double fallback);

/** A double that must also fit a float. */
float readFloat (const juce::XmlElement& e, juce::StringRef name, float fallback);

/** An ARGB colour stored as a signed (or unsigned) 32-bit decimal. */
juce::uint32 readColour (const juce::XmlElement& e, juce::StringRef name, juce::uint32 fallback);

/** A flag by JUCE's rule (first character 1, t, T, y or Y). */
bool readFlag (const juce::XmlElement& e, juce::StringRef name, bool fallback);

/** Text as stored. */
juce::String readText (const juce::XmlElement& e, juce::StringRef name, const juce::String& fallback);

/** Colours are written as signed decimals (0xff22c55e as -14498466). */
inline int colourAsSignedInt (juce::uint32 argb) noexcept { return static_cast<int> (argb); }

/** Any root value by its type, as the readers above take it. */
template <typename T>
T read (const juce::XmlElement& e, juce::StringRef name, const T& fallback)
{
    if constexpr (std::is_same_v<T, int>)
        return readInt (e, name, fallback);
    else if constexpr (std::is_same_v<T, double>)
        return readDouble (e, name, fallback);
    else if constexpr (std::is_same_v<T, float>)
        return readFloat (e, name, fallback);
    else if constexpr (std::is_same_v<T, bool>)
        return readFlag (e, name, fallback);
    else if constexpr (std::is_same_v<T, juce::uint32>)
        return readColour (e, name, fallback);
    else
        return readText (e, name, fallback);
}

/** Any root value by its type in its saved form: flags 1 and 0, colours signed, floats through
    double, the rest as the framework writes them. */
template <typename T>
void write (juce::XmlElement& e, const juce::Identifier& name, const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        e.setAttribute (name, value ? 1 : 0);
    else if constexpr (std::is_same_v<T, juce::uint32>)
        e.setAttribute (name, colourAsSignedInt (value));
    else if constexpr (std::is_same_v<T, float>)
        e.setAttribute (name, (double) value);
    else
        e.setAttribute (name, value);
}
} // namespace glimmerkey::processor::state::values
