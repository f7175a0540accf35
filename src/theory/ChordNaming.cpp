/*
 * Turns pitches into display text: pitch-class names, spelled pitches, chord names and the readout
 * for held notes. Names pass through displayPitchClassName, which consults a per-thread pointer to
 * the current key spelling, so a ScopedKeySpelling alive on the calling thread changes chord
 * roots, slash basses and plain note lists alike. heldNotesReadout folds notes to pitch classes,
 * asks recogniseChord for a name and root, then picks its wording from the result.
 */
#include "theory/ChordNaming.h"

#include "theory/ChordShapes.h"
#include "theory/TheoryMath.h"
#include "theory/TuningDefinition.h"

namespace glimmerkey::theory
{
namespace
{
thread_local const KeySpelling* activeSpelling = nullptr;
} // namespace

// The old pointer is saved before the body replaces it, so scopes nest as long as they end in
// reverse order on the thread that opened them.
ScopedKeySpelling::ScopedKeySpelling (const KeySpelling& spelling) : copy (spelling), previous (activeSpelling)
{
    activeSpelling = &copy;
}

ScopedKeySpelling::~ScopedKeySpelling()
{
    activeSpelling = previous;
}

const KeySpelling* currentKeySpelling()
{
    return activeSpelling;
}

juce::String displayPitchClassName (int pitchClass)
{
    if (const auto* spelling = activeSpelling)
        return spellPitchClassInKey (*spelling, pitchClass);
    static const char* const sharpNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return sharpNames[pitchClassOf (pitchClass)];
}

juce::String formatSpelledPitch (const SpelledPitch& pitch)
{
    // The arrow count is capped at 64, which bounds the label's length for extreme values.
    const auto arrows = juce::String::repeatedString (pitch.arrows > 0 ? "^" : "v", std::min (std::abs (pitch.arrows), 64));
    return (pitch.arrows != 0 ? arrows : juce::String()) + letterName (pitch.letter) + accidentalText (pitch.accidental);
}

juce::String recogniseChord (const std::set<int>& members, int* root)
{
    std::set<int> pitchClasses;
    for (const int m : members)
        pitchClasses.insert (pitchClassOf (m));

    // Set before the early returns, so an empty set, a single pitch class or an unmatched set all
    // report -1.
    if (root != nullptr)
        *root = -1;
    if (pitchClasses.empty())
        return {};
    if (pitchClasses.size() == 1)
        return displayPitchClassName (*pitchClasses.begin());

    int bestWeight = -1, bestScore = -1;
    juce::String best;
    for (const int r : pitchClasses)
    {
        std::set<int> intervals;
        for (const int m : pitchClasses)
            if (m != r)
                intervals.insert (wrapMod (m - r, 12));
        intervals.erase (0);
        const int n = (int) intervals.size();

        for (const auto& type : chordTypes())
        {
            // Every interval of the type must be present, but extra tones are allowed. Intervals
            // beyond an octave are folded first, so 14 matches 2.
            int matched = 0;
            for (const int interval : type.intervals)
                matched += intervals.count (wrapMod (interval, 12)) > 0 ? 1 : 0;
            if (matched != (int) type.intervals.size())
                continue;

            // Weight decides first, then this score favours the type that explains more tones. For
            // pitch classes 0, 4, 7 and 10 with root 0, n is 3: a type of 4 and 7 scores 5, one of
            // 4, 7 and 10 scores 9. On a full tie the earlier find stays, so the lower root wins.
            const int score = 4 * matched - n;
            if (type.weight > bestWeight || (type.weight == bestWeight && score > bestScore))
            {
                best = displayPitchClassName (r) + type.suffix;
                bestWeight = type.weight;
                bestScore = score;
                if (root != nullptr)
                    *root = r;
            }
        }
    }

    if (best.isNotEmpty())
        return best;

    juce::StringArray names;
    for (const int pc : pitchClasses)
        names.add (displayPitchClassName (pc));
    return names.joinIntoString (" ");
}

juce::String heldNotesReadout (const std::vector<int>& notes, const std::function<juce::String (int)>& nameOf)
{
    if (notes.empty())
        return {};

    std::set<int> pitchClasses;
    for (const int n : notes)
        pitchClasses.insert (pitchClassOf (n));

    int root = -1;
    auto chord = recogniseChord (pitchClasses, &root);
    if (root >= 0 && pitchClasses.size() >= 3)
    {
        // The front note is the bass only because the notes arrive in ascending order. Notes 64,
        // 67 and 72 with root 0 have bass 4, which appends "/E" when no key spelling is active.
        const int bass = pitchClassOf (notes.front());
        if (bass != root)
            chord << "/" << displayPitchClassName (bass);
    }

    juce::StringArray names;
    for (const int n : notes)
        names.add (nameOf ? nameOf (n) : noteNameWithOctave (n));
    const auto noteText = names.joinIntoString (" ");

    // Counts notes, not pitch classes: 60 and 72 together share one class, leave root at -1 and
    // read as "Notes:".
    if (notes.size() == 1)
        return "Note: " + noteText;
    if (root < 0)
        return "Notes: " + noteText;
    return "Chord: " + chord + "  |  Notes: " + noteText;
}
} // namespace glimmerkey::theory
