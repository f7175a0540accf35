/*
 * Checks the theory helpers against literal answers: chord tables and names, key spelling, key
 * detection and just ratios. Most checks pass pitch classes (0 is C) or scale masks straight to a
 * function and compare the result. Chord and pitch names also depend on a current key spelling,
 * which ScopedKeySpelling sets for a block and puts back afterwards. The sharp names expected
 * elsewhere, such as "C C# D", therefore need no spelling to be left in force.
 */
#include "theory/ChordNaming.h"
#include "theory/ChordShapes.h"
#include "theory/JustRatio.h"
#include "theory/KeyEstimation.h"
#include "theory/TuningDefinition.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;

TEST (ChordTables, FamiliesAndTypes)
{
    EXPECT_STREQ (ChordShapeTable::familyLabel (0), "Single");
    EXPECT_STREQ (ChordShapeTable::familyLabel (6), "Custom");
    EXPECT_TRUE (ChordShapeTable::shapes (6).empty());
    EXPECT_EQ (ChordShapeTable::shapes (3).size(), 9u);
    EXPECT_STREQ (ChordShapeTable::shapes (5).back().name, "So What");
    // Three fourths with a major third on top (steps 5, 5, 5, 4): on D this gives D G C F A.
    EXPECT_EQ (ChordShapeTable::shapes (5).back().offsets, (std::vector<int> { 0, 5, 10, 15, 19 }));
    // Asserted rather than expected, because index 20 below is the last of the 21 entries.
    ASSERT_EQ (chordTypes().size(), 21u);
    EXPECT_STREQ (chordTypes()[20].suffix, "5");
}

TEST (ChordNaming, RecognisesChords)
{
    struct Case { std::set<int> pcs; const char* name; int root; };
    // Some sets fit two names, and the table fixes which one wins: { 0, 4, 7, 9 } is Amin7 rather
    // than C6, while { 0, 3, 7, 9 } stays Cmin6. Values outside 0 to 11 fold into the octave, so
    // -8 counts as 4.
    const Case cases[] = {
        { {}, "", -1 },
        { { 4 }, "E", -1 },
        { { 0, 4, 7 }, "Cmaj", 0 },
        { { 0, 3, 7 }, "Cmin", 0 },
        { { 0, 4, 7, 10 }, "C7", 0 },
        { { 0, 7 }, "C5", 0 },
        { { 0, 5 }, "F5", 5 },
        { { 0, 4, 7, 9 }, "Amin7", 9 },
        { { 0, 3, 7, 9 }, "Cmin6", 0 },
        { { 0, 4, 7, 11, 2 }, "Cmaj9", 0 },
        { { 0, 1, 2 }, "C C# D", -1 },
        { { 12, 16, 19 }, "Cmaj", 0 },
        { { -12, -8, -5 }, "Cmaj", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts at a value no case expects, so the function must write -1 itself when it finds no
        // chord.
        int root = 99;
        EXPECT_EQ (recogniseChord (c.pcs, &root), c.name);
        EXPECT_EQ (root, c.root);
    }
}

TEST (ChordNaming, HeldNotesReadout)
{
    const auto name = [] (int n) { return noteNameWithOctave (n); };
    EXPECT_EQ (heldNotesReadout ({}, name), "");
    EXPECT_EQ (heldNotesReadout ({ 60 }, name), "Note: C5");
    // An octave is two notes but a single pitch class, so no chord is named.
    EXPECT_EQ (heldNotesReadout ({ 60, 72 }, name), "Notes: C5 C6");
    // The lowest note, E, is not the root, which adds the "/E".
    EXPECT_EQ (heldNotesReadout ({ 64, 67, 72 }, name), "Chord: Cmaj/E  |  Notes: E5 G5 C6");
    // The first "C5" is the chord C with its fifth, the second is the name of note 60.
    EXPECT_EQ (heldNotesReadout ({ 60, 67 }, name), "Chord: C5  |  Notes: C5 G5");
}

TEST (ChordNaming, KeySpellingIsScopedAndRestored)
{
    EXPECT_EQ (currentKeySpelling(), nullptr);
    EXPECT_EQ (displayPitchClassName (10), "A#");
    {
        auto spelling = std::make_unique<KeySpelling> (buildKeySpelling ({ 5, false, majorScaleMask, true }));
        ScopedKeySpelling fMajor (*spelling);
        spelling.reset(); // the scope keeps its own copy
        EXPECT_EQ (displayPitchClassName (10), "Bb");
        EXPECT_EQ (displayPitchClassName (-2), "Bb");
        {
            // Built from a temporary that is gone after this statement, so this scope depends on
            // its own copy too.
            ScopedKeySpelling eMajor (buildKeySpelling ({ 4, false, majorScaleMask, true }));
            EXPECT_EQ (displayPitchClassName (6), "F#");
            // Pitch class 10 is not in E major, so its name falls back to the sharp one.
            EXPECT_EQ (recogniseChord ({ 10, 2, 5 }), "A#maj");
        }
        EXPECT_EQ (recogniseChord ({ 10, 2, 5 }), "Bbmaj");
    }
    EXPECT_EQ (currentKeySpelling(), nullptr);
    EXPECT_EQ (displayPitchClassName (10), "A#");
}

TEST (ChordNaming, FormatSpelledPitch)
{
    // The fields are letter (C is 0), accidental and arrows: 3, 1, -2 reads as F, one sharp, two
    // downs. An accidental beyond a double has no text, hence the plain "D" below.
    EXPECT_EQ (formatSpelledPitch ({ 3, 1, -2 }), "vvF#");
    EXPECT_EQ (formatSpelledPitch ({ 6, -2, 0 }), "Bbb");
    EXPECT_EQ (formatSpelledPitch ({ 0, 2, 1 }), "^Cx");
    EXPECT_EQ (formatSpelledPitch ({ 1, 3, 0 }), "D");
}

TEST (KeySpelling, SpellsPitchClasses)
{
    struct Case { int pc; bool flats; const char* name; };
    const Case cases[] = { { 10, true, "Bb" }, { 10, false, "A#" }, { -2, true, "Bb" }, { 4, true, "E" }, { 13, false, "C#" } };
    for (const auto& c : cases)
        EXPECT_EQ (spellPitchName (c.pc, c.flats), c.name) << c.pc;
    EXPECT_EQ (accidentalText (2), "x");
    EXPECT_EQ (accidentalText (-2), "bb");
    EXPECT_EQ (accidentalText (3), "");
}

TEST (KeySpelling, KeysLeanTheRightWay)
{
    EXPECT_TRUE (keyPrefersFlats (10, majorScaleMask));
    // F sharp major has six sharps and G flat major six flats; the tie goes to sharps.
    EXPECT_FALSE (keyPrefersFlats (6, majorScaleMask));
    EXPECT_FALSE (keyPrefersFlats (1, naturalMinorScaleMask));
    EXPECT_FALSE (keyPrefersFlats (2, majorScaleMask));
    EXPECT_TRUE (keyPrefersFlats (3, 0)); // no mask: E-flat major
    EXPECT_TRUE (keyPrefersFlats (-2, majorScaleMask));

    const auto f = buildKeySpelling ({ 5, false, majorScaleMask, true });
    EXPECT_EQ (f.letter[10], 6);
    EXPECT_EQ (f.accidental[10], -1);
    EXPECT_TRUE (f.flats);

    const auto e = buildKeySpelling ({ 4, false, majorScaleMask, true });
    EXPECT_EQ (e.letter[6], 3);
    EXPECT_EQ (e.accidental[6], 1);
    EXPECT_FALSE (e.flats);

    const auto c = buildKeySpelling ({ 0, false, majorScaleMask, true });
    EXPECT_FALSE (c.flats);

    const auto dFlat = buildKeySpelling ({ 1, true, majorScaleMask, true });
    int flats = 0;
    for (int p = 0; p < 12; ++p)
        flats += dFlat.accidental[(size_t) p] < 0 ? 1 : 0;
    // D flat, E flat, G flat, A flat and B flat; the count also shows that no pitch class outside
    // the scale is marked flat.
    EXPECT_EQ (flats, 5);
    EXPECT_TRUE (dFlat.flats);
    EXPECT_EQ (spellPitchClassInKey (dFlat, 1), "Db");

    // -7 must wrap up to 5 (F); C++'s remainder alone would leave it negative.
    const auto negativeRoot = buildKeySpelling ({ -7, false, majorScaleMask, true });
    EXPECT_EQ (negativeRoot.rootPitchClass, 5);
    EXPECT_TRUE (negativeRoot.flats);
}

TEST (KeySpelling, PentatonicAndDisabledKeys)
{
    // Bit n of the mask is n semitones above the root: 0x295 sets bits 0, 2, 4, 7 and 9, so C D E
    // G A. Pitch classes outside the scale keep letter -1.
    const auto majorPenta = buildKeySpelling ({ 0, false, 0x295, true });
    int spelled = 0;
    for (int p = 0; p < 12; ++p)
        spelled += majorPenta.letter[(size_t) p] != -1 ? 1 : 0;
    EXPECT_EQ (spelled, 5);
    EXPECT_EQ (majorPenta.letter[9], 5);
    EXPECT_EQ (majorPenta.letter[11], -1);

    // A minor pentatonic on D is spelled by D natural minor: F natural, C natural.
    const auto minorPenta = buildKeySpelling ({ 2, false, 0x4A9, true });
    EXPECT_EQ (spellPitchClassInKey (minorPenta, 5), "F");
    EXPECT_EQ (minorPenta.letter[0], 0);

    // A disabled key drops its mask and letters, so even B flat in F major goes unspelled.
    const auto disabled = buildKeySpelling ({ 5, false, majorScaleMask, false });
    EXPECT_EQ (disabled.scaleMask, 0);
    EXPECT_EQ (disabled.letter[10], -1);
    EXPECT_FALSE (disabled.flats);

    KeySpelling none;
    EXPECT_EQ (spellPitchClassInKey (none, 3), "D#");
    none.flats = true;
    EXPECT_EQ (spellPitchClassInKey (none, 3), "Eb");

    ScaleDefinition dorian { "Dorian", "dor", { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0 } };
    // The first entry is the lowest bit: bits 0, 2, 3, 5, 7, 9 and 10 add up to 0x6AD.
    EXPECT_EQ (dorian.pitchClassMask(), 0x6AD);
}

TEST (KeyEstimation, DetectsKeys)
{
    EXPECT_TRUE (detectKeyCandidates ({}).empty());

    std::array<int, 12> cMajor { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 };
    auto keys = detectKeyCandidates (cMajor);
    ASSERT_EQ (keys.size(), 3u);
    EXPECT_FLOAT_EQ (keys[0].percent, 100.0f);
    EXPECT_FLOAT_EQ (keys[1].percent, 100.0f);
    // The third key holds six of the seven counted notes, 6 / 7 of 100 percent.
    EXPECT_NEAR (keys[2].percent, 600.0f / 7.0f, 1e-3);

    // C major and A minor share all seven notes, so a second C is what puts C major first.
    cMajor[0] = 2;
    keys = detectKeyCandidates (cMajor);
    EXPECT_EQ (keys[0].name, "C maj");
    EXPECT_EQ (keys[0].root, 0);
    EXPECT_EQ (keys[1].name, "A min");
    EXPECT_EQ (keys[1].mode, 1);
}

TEST (JustRatios, NearestRatios)
{
    struct Case { double semitones; int num, den; double cents; bool found; };
    // Cents are the played interval minus the just one: 7 semitones is 700, 3/2 is 701.955, giving
    // -1.955. For 10 semitones 7/4 is expected although 16/9 lies nearer, so the choice does not
    // rest on distance alone. An interval without a match reports 1/1 and 0 cents with found
    // false.
    const Case cases[] = {
        { 0, 1, 1, 0, true },     { 12, 2, 1, 0, true },      { 7, 3, 2, -1.955, true },
        { 4, 5, 4, 13.686, true }, { 10, 7, 4, 31.174, true }, { -12, 1, 2, 0, true },
        { 100, 1, 1, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.semitones);
        const auto r = nearestJustRatio (c.semitones);
        EXPECT_EQ (r.found, c.found);
        EXPECT_EQ (r.numerator, c.num);
        EXPECT_EQ (r.denominator, c.den);
        EXPECT_NEAR (r.cents, c.cents, 1e-3);
    }
}
