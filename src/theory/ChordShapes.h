#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace glimmerkey::theory
{
/** A chord the chord tool places: semitone offsets above the clicked note, root included. */
struct ChordShape
{
    const char* name;
    std::vector<int> offsets;
};

/** The six fixed families of chord shapes. Family 6 ("Custom") is the user's own list, kept by
    the chord tool, not here. */
struct ChordShapeTable
{
    static constexpr int numFamilies = 6;
    static constexpr int customFamily = 6;

    /** "Single", "Intervals", "Triads", "7ths", "Extended", "Special", "Custom" for 0..6. */
    static const char* familyLabel (int family);

    /** The shapes of family 0..5; an empty list for any other family. */
    static const std::vector<ChordShape>& shapes (int family);
};

/** A chord the chord readout recognises: intervals above the root (root not included). */
struct ChordType
{
    const char* suffix;
    std::vector<int> intervals;
    int weight; ///< higher is preferred
};

/** The 21 chord types in their fixed order. */
const std::vector<ChordType>& chordTypes();
} // namespace glimmerkey::theory
