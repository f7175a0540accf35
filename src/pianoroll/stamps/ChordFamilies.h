#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** "Single", "Intervals", "Triads", "7ths", "Extended", "Special" or "Custom" (any other index). */
juce::String chordFamilyName (int family);
} // namespace glimmerkey::pianoroll
