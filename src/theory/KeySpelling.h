#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace glimmerkey::theory
{
/** An entry of the fixed scale list: names and in-scale switches per interval above the root. */
struct ScaleDefinition
{
    const char* longName = "";
    const char* shortName = "";
    std::array<int, 12> degrees {};

    /** Bit i set when degree switch i is on. */
    uint16_t pitchClassMask() const noexcept;
};

/** The key the user chose: any integer root (taken mod 12), flats preference, scale mask. */
struct KeyChoice
{
    int root = 0;
    bool preferFlats = false;
    uint16_t scaleMask = 0;
    bool enabled = false;
};

/** How each pitch class is spelled in a key. */
struct KeySpelling
{
    std::array<int, 12> letter { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 }; ///< -1 = not spelled
    std::array<int, 12> accidental {};
    bool flats = false; ///< out-of-key black keys are written as flats
    int rootPitchClass = 0;
    int rootLetter = 0;
    int rootAccidental = 0;
    bool enabled = false;
    uint16_t scaleMask = 0;
};

/** Whether a spelling leans one way: decided only when flats and sharps differ in number. */
struct FlatLean
{
    bool decided = false;
    bool flats = false;
};

constexpr uint16_t majorScaleMask = 0xAB5;
constexpr uint16_t naturalMinorScaleMask = 0x5AD;

/** Letter and accidental of a pitch class: naturals as themselves, black keys as the letter
    above with a flat (preferFlats) or the letter below with a sharp. */
void spellPitchClass (int pc, bool preferFlats, int& letter, int& accidental);

/** Spells a 7-note scale from a root letter; returns the total accidental steps, or -1 when the
    mask is not 7 notes or a degree would need more than a double accidental. */
int spellScaleFromLetter (int rootPc, int rootLetter, uint16_t mask, std::array<int, 12>& letters,
                          std::array<int, 12>& accidentals);

FlatLean spellingLeansFlat (const KeySpelling& spelling);

/** True when a key on a black root reads with fewer accidentals as a flat key. */
bool keyPrefersFlats (int rootPc, uint16_t mask);

KeySpelling buildKeySpelling (const KeyChoice& choice);

/** The name of a pitch class in a key, e.g. "Bb" in F major. */
juce::String spellPitchClassInKey (const KeySpelling& spelling, int pc);

/** "bb", "b", "", "#", "x" for -2..2; empty for anything else. */
juce::String accidentalText (int accidental);

/** Letter name plus accidental of a pitch class. */
juce::String spellPitchName (int pc, bool preferFlats);

/** "C".."B" for letters 0..6. */
juce::String letterName (int letter);
} // namespace glimmerkey::theory
