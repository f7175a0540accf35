/*
 * Answers how many chords a family has and how many notes a chord has, and moves a selection
 * through them. Reads go to the built-in shape table or, for the custom family, to the list the
 * caller passes in, so no count is stored and an edited list takes effect at the next call. Family
 * and chord steps wrap, while the inversion stops at its ends.
 */
#include "pianoroll/stamps/StampChordChoice.h"

#include "theory/ChordShapes.h"

namespace glimmerkey::pianoroll
{
namespace
{
int readFamily (int family) noexcept
{
    return family >= 0 && family < StampChordChoice::familyCount ? family : 0;
}
} // namespace

int StampChordChoice::chordCount (int family, const CustomChordList& custom) noexcept
{
    family = readFamily (family);
    return family == customFamily ? (int) custom.chords.size() : (int) theory::ChordShapeTable::shapes (family).size();
}

int StampChordChoice::noteCount (int family, int chord, const CustomChordList& custom) noexcept
{
    family = readFamily (family);
    if (! juce::isPositiveAndBelow (chord, chordCount (family, custom)))
        return 0;
    return family == customFamily ? (int) custom.chords[(size_t) chord].intervals.size()
                                  : (int) theory::ChordShapeTable::shapes (family)[(size_t) chord].offsets.size();
}

void StampChordChoice::holdInversion (const CustomChordList& custom) noexcept
{
    // A missing chord counts zero notes, which would make the upper limit -1; the inner `jmax`
    // lifts it to 0. A triad allows 0..2, so 3 becomes 2.
    inversion = juce::jlimit (0, juce::jmax (0, noteCount (family, chord, custom) - 1), inversion);
}

bool StampChordChoice::stepFamily (int direction, const CustomChordList& custom) noexcept
{
    // `%` keeps the sign in C++, hence the second add and modulo: from family 0, -1 gives -1, then
    // 6.
    family = ((readFamily (family) + direction) % familyCount + familyCount) % familyCount;
    const int count = chordCount (family, custom);
    if (count == 0)
        return false;
    // The chord is settled before the inversion, because `holdInversion` counts the notes of the
    // chord now chosen.
    chord = juce::jlimit (0, count - 1, chord);
    holdInversion (custom);
    return true;
}

bool StampChordChoice::stepChord (int direction, const CustomChordList& custom) noexcept
{
    const int count = chordCount (family, custom);
    if (count == 0)
        return false;
    chord = ((juce::jlimit (0, count - 1, chord) + direction) % count + count) % count;
    holdInversion (custom);
    return true;
}

bool StampChordChoice::stepInversion (int direction, const CustomChordList& custom) noexcept
{
    inversion += direction;
    holdInversion (custom);
    return true;
}

juce::String StampChordChoice::name (const CustomChordList& custom) const
{
    const int f = readFamily (family);
    if (! juce::isPositiveAndBelow (chord, chordCount (f, custom)))
        return {};
    return f == customFamily ? custom.chords[(size_t) chord].name
                             : juce::String (theory::ChordShapeTable::shapes (f)[(size_t) chord].name);
}
} // namespace glimmerkey::pianoroll
