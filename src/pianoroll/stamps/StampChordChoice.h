#pragma once

#include "pianoroll/stamps/CustomChords.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** The Stamp tool's chord: a family (0..5 the built-in chord shapes, 6 the user's chords; any other
    index reads as family 0), a chord of that family and an inversion (0 .. notes - 1). */
struct StampChordChoice
{
    static constexpr int customFamily = 6, familyCount = 7;

    int family = 2, chord = 0, inversion = 0;

    static int chordCount (int family, const CustomChordList& custom) noexcept;
    static int noteCount (int family, int chord, const CustomChordList& custom) noexcept;

    /** The next or previous family (wrapping after Custom); false when it has no chords (then
        only the family moved). The chord and inversion are held inside the new family's. */
    bool stepFamily (int direction, const CustomChordList& custom) noexcept;
    /** The next or previous chord of the family, wrapping; false when the family is empty. */
    bool stepChord (int direction, const CustomChordList& custom) noexcept;
    /** One inversion up or down, held to the chord's notes. */
    bool stepInversion (int direction, const CustomChordList& custom) noexcept;

    /** The chosen chord's name; empty when the family has no such chord. */
    juce::String name (const CustomChordList& custom) const;

private:
    void holdInversion (const CustomChordList& custom) noexcept;
};
} // namespace glimmerkey::pianoroll
