/*
 * Keeps the selectable scales as rows of twelve semitone switches and turns a scale number into
 * the pitch-class mask of its row, so the order of the rows is what gives each number its meaning.
 */
#include "theory/ScaleTable.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::theory
{
// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::array<ScaleDefinition, 12>& scaleTable()
{
    // Degree switches from the root upwards, one per semitone.
    static const std::array<ScaleDefinition, 12> table { {
        { "Major (Ionian)", "Maj", { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 } },
        { "Natural Minor", "Min", { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0 } },
        { "Dorian", "Dor", { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0 } },
        { "Phrygian", "Phr", { 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0 } },
        { "Lydian", "Lyd", { 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1 } },
        { "Mixolydian", "Mix", { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0 } },
        { "Locrian", "Loc", { 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0 } },
        { "Harmonic Minor", "HMi", { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1 } },
        { "Melodic Minor", "MMi", { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1 } },
        { "Pentatonic Maj", "PMj", { 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0 } },
        { "Pentatonic Min", "PMn", { 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0 } },
        { "Blues", "Blu", { 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0 } },
    } };
    return table;
}

uint16_t scaleTableMask (int scaleType)
{
    const auto& table = scaleTable();
    // Clamped while still signed: -1 gives row 0 and 12 gives row 11, whereas a negative number
    // cast to size_t would index far outside.
    return table[(size_t) juce::jlimit (0, (int) table.size() - 1, scaleType)].pitchClassMask();
}
} // namespace glimmerkey::theory
