/*
 * Looks the family's name up in a fixed table, checking the range before it indexes.
 */
#include "pianoroll/stamps/ChordFamilies.h"

namespace glimmerkey::pianoroll
{
juce::String chordFamilyName (int family)
{
    static const char* const names[] = { "Single", "Intervals", "Triads", "7ths", "Extended", "Special" };
    return family >= 0 && family < 6 ? names[family] : "Custom";
}
} // namespace glimmerkey::pianoroll
