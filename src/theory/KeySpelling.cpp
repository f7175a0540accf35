/*
 * Chooses letters and accidentals for pitch classes so that a seven-note scale uses each letter
 * once. buildKeySpelling spells the root first, walks the scale from that letter, then settles
 * whether notes without a letter of their own lean to flats or sharps; spellPitchClassInKey reads
 * the result. Scale masks count semitones from the root, while the letter and accidental arrays
 * are indexed by absolute pitch class, so code moving between them has to add or subtract the
 * root.
 */
#include "theory/KeySpelling.h"

#include "theory/TheoryMath.h"

namespace glimmerkey::theory
{
namespace
{
constexpr int naturalOfLetter[7] = { 0, 2, 4, 5, 7, 9, 11 };

bool isNatural (int p) noexcept
{
    return p == 0 || p == 2 || p == 4 || p == 5 || p == 7 || p == 9 || p == 11;
}

int letterOfNatural (int p) noexcept
{
    for (int l = 0; l < 7; ++l)
        if (naturalOfLetter[l] == p)
            return l;
    return 0;
}

int bitCount (uint16_t mask) noexcept
{
    int n = 0;
    for (int i = 0; i < 12; ++i)
        n += (mask >> i) & 1;
    return n;
}

uint16_t templateFor (uint16_t mask) noexcept
{
    // spellScaleFromLetter accepts seven-note masks alone, so other scales borrow one by their
    // third: a major pentatonic { 0, 2, 4, 7, 9 } has bit 4 set and takes the major scale.
    if (bitCount (mask) == 7)
        return mask;
    return (mask & (1u << 4)) != 0 ? majorScaleMask : naturalMinorScaleMask;
}
} // namespace

uint16_t ScaleDefinition::pitchClassMask() const noexcept
{
    uint16_t mask = 0;
    for (int i = 0; i < 12; ++i)
        if (degrees[(size_t) i] != 0)
            mask = (uint16_t) (mask | (1u << i));
    return mask;
}

juce::String letterName (int letter)
{
    static const char* const names[] = { "C", "D", "E", "F", "G", "A", "B" };
    return names[wrapMod (letter, 7)];
}

juce::String accidentalText (int accidental)
{
    switch (accidental)
    {
        case -2: return "bb";
        case -1: return "b";
        case 1: return "#";
        case 2: return "x";
        default: return {};
    }
}

void spellPitchClass (int pc, bool preferFlats, int& letter, int& accidental)
{
    const int p = pitchClassOf (pc);
    if (isNatural (p))
    {
        letter = letterOfNatural (p);
        accidental = 0;
    }
    else if (preferFlats)
    {
        // A pitch class that is not natural lies within 1..10 and has a natural on both sides, so
        // p + 1 here and p - 1 below need no wrap.
        letter = letterOfNatural (p + 1);
        accidental = -1;
    }
    else
    {
        letter = letterOfNatural (p - 1);
        accidental = 1;
    }
}

juce::String spellPitchName (int pc, bool preferFlats)
{
    int letter = 0, accidental = 0;
    spellPitchClass (pc, preferFlats, letter, accidental);
    return letterName (letter) + accidentalText (accidental);
}

int spellScaleFromLetter (int rootPc, int rootLetter, uint16_t mask, std::array<int, 12>& letters,
                          std::array<int, 12>& accidentals)
{
    if (bitCount (mask) != 7)
        return -1;
    int total = 0, k = 0;
    for (int i = 0; i < 12; ++i)
    {
        if ((mask & (1u << i)) == 0)
            continue;
        const int letter = wrapMod (rootLetter + k++, 7);
        const int q = pitchClassOf (rootPc + i);
        const int e = wrapMod (q - naturalOfLetter[letter], 12);
        // Folds the distance to the nearer side: B flat as the fourth of F has q = 10 against 11
        // for B, so e is 11 and a is -1.
        const int a = e <= 6 ? e : e - 12;
        // Entries already written stay when this fails, so callers must check for -1 before they
        // use the arrays.
        if (a < -2 || a > 2)
            return -1;
        letters[(size_t) q] = letter;
        accidentals[(size_t) q] = a;
        total += std::abs (a);
    }
    return total;
}

FlatLean spellingLeansFlat (const KeySpelling& spelling)
{
    int flats = 0, sharps = 0;
    for (size_t p = 0; p < 12; ++p)
    {
        if (spelling.letter[p] == -1)
            continue;
        flats += spelling.accidental[p] < 0 ? 1 : 0;
        sharps += spelling.accidental[p] > 0 ? 1 : 0;
    }
    if (flats == sharps)
        return {};
    return { true, flats > sharps };
}

bool keyPrefersFlats (int rootPc, uint16_t mask)
{
    const int root = pitchClassOf (rootPc);
    if (isNatural (root))
        return false;

    const int sharpLetter = letterOfNatural (root - 1);
    const int flatLetter = letterOfNatural (root + 1);
    const uint16_t scale = templateFor (mask == 0 ? majorScaleMask : mask);

    std::array<int, 12> letters {}, accidentals {};
    const int s = spellScaleFromLetter (root, sharpLetter, scale, letters, accidentals);
    const int f = spellScaleFromLetter (root, flatLetter, scale, letters, accidentals);
    if (s < 0)
        return f >= 0;
    // Fewer accidentals win and a tie goes to sharps: G sharp major costs 8 against 4 for A flat,
    // while F sharp and G flat major both cost 6.
    return f >= 0 && f < s;
}

KeySpelling buildKeySpelling (const KeyChoice& choice)
{
    KeySpelling spelling;
    spelling.rootPitchClass = pitchClassOf (choice.root);
    spelling.enabled = choice.enabled;
    // A disabled choice takes the same path as an empty scale: the root is spelled and the
    // function returns before any scale note gets a letter.
    spelling.scaleMask = choice.enabled ? choice.scaleMask : 0;
    spellPitchClass (spelling.rootPitchClass, choice.preferFlats, spelling.rootLetter, spelling.rootAccidental);

    if (spelling.scaleMask == 0)
    {
        spelling.flats = false;
        return spelling;
    }

    std::array<int, 12> letters {}, accidentals {};
    letters.fill (-1);
    if (spellScaleFromLetter (spelling.rootPitchClass, spelling.rootLetter, templateFor (spelling.scaleMask), letters,
                              accidentals)
        >= 0)
    {
        for (int p = 0; p < 12; ++p)
        {
            const int degree = wrapMod (p - spelling.rootPitchClass, 12);
            // A borrowed template can hold notes the scale lacks and lack notes the scale holds,
            // so just the common ones get a letter. On C with { 0, 3, 5, 6, 7, 10 }, 6 gets none;
            // Eb and Bb make the key lean flat, and 6 is later named Gb.
            if ((spelling.scaleMask & (1u << degree)) != 0 && letters[(size_t) p] != -1)
            {
                spelling.letter[(size_t) p] = letters[(size_t) p];
                spelling.accidental[(size_t) p] = accidentals[(size_t) p];
            }
        }
    }

    if (const auto lean = spellingLeansFlat (spelling); lean.decided)
    {
        spelling.flats = lean.flats;
        return spelling;
    }

    // Undecided: ask the plain major or minor key on this root which way it leans.
    KeySpelling fallback;
    // F major pentatonic has no accidentals to count, but the full F major scale adds Bb, so the
    // key leans flat.
    const uint16_t plain = (spelling.scaleMask & (1u << 4)) != 0 ? majorScaleMask : naturalMinorScaleMask;
    if (spellScaleFromLetter (spelling.rootPitchClass, spelling.rootLetter, plain, fallback.letter, fallback.accidental) >= 0)
        if (const auto lean = spellingLeansFlat (fallback); lean.decided)
        {
            spelling.flats = lean.flats;
            return spelling;
        }

    // C major ends up here, having neither sharps nor flats in both counts; a natural root then
    // means sharps.
    spelling.flats = spelling.rootAccidental < 0;
    return spelling;
}

juce::String spellPitchClassInKey (const KeySpelling& spelling, int pc)
{
    const int p = pitchClassOf (pc);
    if (spelling.letter[(size_t) p] != -1)
        return letterName (spelling.letter[(size_t) p]) + accidentalText (spelling.accidental[(size_t) p]);
    if (isNatural (p))
        return letterName (letterOfNatural (p));
    // Notes outside the spelled scale follow the key's lean, so they match the accidentals around
    // them.
    return spelling.flats ? letterName (letterOfNatural (p + 1)) + "b" : letterName (letterOfNatural (p - 1)) + "#";
}
} // namespace glimmerkey::theory
