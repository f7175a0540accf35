/*
 * Serves two fixed tables of chord data: shapes to place, grouped by family, and types to
 * recognise. The first is reached by a family number, which both lookups check before indexing, so
 * an unknown number yields an empty label or list instead of a read past the array. The second is
 * handed out whole. Callers get pointers or references into static storage and have nothing to
 * free.
 */
#include "theory/ChordShapes.h"

namespace glimmerkey::theory
{
namespace
{
// Built before any code runs and never changed.
const std::array<std::vector<ChordShape>, ChordShapeTable::numFamilies> shapeFamilies {
    std::vector<ChordShape> { { "Single", { 0 } } },
    std::vector<ChordShape> { { "Power", { 0, 7 } }, { "Octave", { 0, 12 } } },
    std::vector<ChordShape> { { "Major", { 0, 4, 7 } }, { "Minor", { 0, 3, 7 } }, { "Dim", { 0, 3, 6 } },
                              { "Aug", { 0, 4, 8 } }, { "Sus2", { 0, 2, 7 } }, { "Sus4", { 0, 5, 7 } } },
    std::vector<ChordShape> { { "Dom7", { 0, 4, 7, 10 } }, { "Maj7", { 0, 4, 7, 11 } }, { "Min7", { 0, 3, 7, 10 } },
                              { "m7b5", { 0, 3, 6, 10 } }, { "Dim7", { 0, 3, 6, 9 } }, { "MinMaj7", { 0, 3, 7, 11 } },
                              { "Aug7", { 0, 4, 8, 10 } }, { "Maj6", { 0, 4, 7, 9 } }, { "Min6", { 0, 3, 7, 9 } } },
    std::vector<ChordShape> { { "Add9", { 0, 4, 7, 14 } }, { "Maj9", { 0, 4, 7, 11, 14 } },
                              { "Min9", { 0, 3, 7, 10, 14 } }, { "Dom9", { 0, 4, 7, 10, 14 } },
                              { "7#9", { 0, 4, 7, 10, 15 } }, { "Add11", { 0, 4, 7, 17 } },
                              { "Maj11", { 0, 4, 7, 11, 14, 17 } }, { "Min11", { 0, 3, 7, 10, 14, 17 } },
                              { "Dom13", { 0, 4, 7, 10, 14, 21 } }, { "Min13", { 0, 3, 7, 10, 14, 21 } } },
    std::vector<ChordShape> { { "Quartal", { 0, 5, 10 } }, { "Quintal", { 0, 7, 14 } }, { "Cluster", { 0, 2, 4 } },
                              { "So What", { 0, 5, 10, 15, 19 } } },
};
} // namespace

const char* ChordShapeTable::familyLabel (int family)
{
    // The order must follow the family numbers, since the number is the index. Seven labels stand
    // against six families of shapes: familyLabel (6) gives "Custom" while shapes (6) gives the
    // empty list.
    static const char* const labels[] = { "Single", "Intervals", "Triads", "7ths", "Extended", "Special", "Custom" };
    return (family >= 0 && family <= customFamily) ? labels[family] : "";
}

const std::vector<ChordShape>& ChordShapeTable::shapes (int family)
{
    // Returned by reference, so the empty list has to be static; a local one would be gone when
    // the caller reads it.
    static const std::vector<ChordShape> none;
    return (family >= 0 && family < numFamilies) ? shapeFamilies[(size_t) family] : none;
}

const std::vector<ChordType>& chordTypes()
{
    // A ninth stays 14 instead of folding to 2, which keeps the added note of "add9" { 4, 7, 14 }
    // apart from the second of "sus2" { 2, 7 }.
    static const std::vector<ChordType> types {
        { "maj", { 4, 7 }, 10 },          { "min", { 3, 7 }, 10 },          { "dim", { 3, 6 }, 8 },
        { "aug", { 4, 8 }, 8 },           { "sus2", { 2, 7 }, 7 },          { "sus4", { 5, 7 }, 7 },
        { "maj7", { 4, 7, 11 }, 12 },     { "7", { 4, 7, 10 }, 12 },        { "min7", { 3, 7, 10 }, 12 },
        { "dim7", { 3, 6, 9 }, 11 },      { "m7b5", { 3, 6, 10 }, 11 },     { "minMaj7", { 3, 7, 11 }, 11 },
        { "aug7", { 4, 8, 10 }, 11 },     { "maj9", { 4, 7, 11, 14 }, 14 }, { "9", { 4, 7, 10, 14 }, 14 },
        { "min9", { 3, 7, 10, 14 }, 14 }, { "add9", { 4, 7, 14 }, 13 },     { "madd9", { 3, 7, 14 }, 13 },
        { "6", { 4, 7, 9 }, 11 },         { "min6", { 3, 7, 9 }, 11 },      { "5", { 7 }, 3 },
    };
    return types;
}
} // namespace glimmerkey::theory
