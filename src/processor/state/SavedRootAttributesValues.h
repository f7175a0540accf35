#pragma once

#include <juce_core/juce_core.h>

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
} // namespace glimmerkey::processor::state::values
