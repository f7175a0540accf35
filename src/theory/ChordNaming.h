#pragma once

#include "theory/KeySpelling.h"

#include <functional>
#include <set>
#include <vector>

namespace glimmerkey::theory
{
/** A spelled pitch for labelling equal-division steps: letter 0..6, accidental -2..2 and a
    signed count of microtonal arrows. */
struct SpelledPitch
{
    int letter = 0;
    int accidental = 0;
    int arrows = 0;
};

/** Spells pitch-class names in a key while it lives (on this thread), then restores whatever
    spelling was current before. It keeps its own copy, so nothing dangles when the owner of the
    key goes away. */
class ScopedKeySpelling
{
public:
    explicit ScopedKeySpelling (const KeySpelling& spelling);
    ~ScopedKeySpelling();

    ScopedKeySpelling (const ScopedKeySpelling&) = delete;
    ScopedKeySpelling& operator= (const ScopedKeySpelling&) = delete;

private:
    KeySpelling copy;
    const KeySpelling* previous;
};

/** The key spelling in force on this thread, or nullptr. */
const KeySpelling* currentKeySpelling();

/** A pitch class named in the current key spelling, or with sharps when there is none. */
juce::String displayPitchClassName (int pitchClass);

/** Arrows ("^" or "v"), letter and accidental, e.g. "vvF#". */
juce::String formatSpelledPitch (const SpelledPitch& pitch);

/** Names the chord a set of pitch classes 0..11 forms; root receives its pitch class or -1. */
juce::String recogniseChord (const std::set<int>& pitchClasses, int* root = nullptr);

/** "Note: ...", "Notes: ..." or "Chord: X  |  Notes: ..." for notes held in ascending order. */
juce::String heldNotesReadout (const std::vector<int>& notes, const std::function<juce::String (int)>& nameOf);
} // namespace glimmerkey::theory
