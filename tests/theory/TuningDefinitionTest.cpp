/*
 * Pins the numbers behind TuningDefinition: the built-in list, the factories, the ratio and note
 * name helpers, and the arithmetic that turns a key into a tuned pitch. A tuning may hold per-key
 * offsets, a periodic scale in cents or a table of key pitches, and the tests run centsOffset and
 * nearestTunedOffset over all three forms. Offsets are cents away from the equal-tempered key,
 * whereas nearestTunedOffset answers in semitones from the note's key. Expected values are written
 * out as literals, so a change in rounding, wrapping or reference pitch shows up here.
 */
#include "theory/TuningDefinition.h"
#include "support/BuiltInTuning.h"

#include <gtest/gtest.h>

#include <climits>

using namespace glimmerkey::theory;

namespace
{
TuningDefinition slendro() { return builtIn ("Slendro (Gamelan)"); }
} // namespace

// The order is part of what is checked, since the later checks pick entries by index. The size
// assertion keeps names[i] and list[22] within bounds.
TEST (BuiltInTunings, ListHasTheFixedOrderAndForms)
{
    const auto list = builtInTunings();
    ASSERT_EQ (list.size(), 23u);
    const char* names[] = { "5-Limit Major", "5-Limit Minor", "7-Limit", "11-Limit", "13-Limit", "12-EDO", "17-EDO",
                            "19-EDO", "22-EDO", "24-EDO", "31-EDO", "53-EDO", "Pythagorean", "Meantone (1/4 comma)",
                            "Werckmeister III", "Kirnberger III", "Slendro (Gamelan)", "Pelog (Gamelan)", "Maqam Rast",
                            "7-EDO", "Harmonic Series", "Carlos Harmonic", "22 Shruti (Indian)" };
    for (size_t i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (list[i].name, names[i]);
        EXPECT_TRUE (list[i].builtIn);
    }
    EXPECT_EQ (list[19].category, "EDO");
    EXPECT_EQ (list[22].numIntervals, 22);
    EXPECT_TRUE (list[22].rootDependent);
    EXPECT_EQ (list[17].scaleCents, (std::vector<double> { 0, 120, 270, 540, 670, 800, 950 }));
    EXPECT_FALSE (list[16].rootDependent);

    const auto& fiveLimit = list[0];
    // The pure 5/4 is 386.3137 cents and key 4 sits at 400, so the stored offset is the
    // difference, -13.6863.
    EXPECT_NEAR (fiveLimit.centOffsets[4], -13.6863, 1e-4);
    EXPECT_EQ (fiveLimit.degreeLabels[4], "5/4");
}

TEST (BuiltInTunings, MeantoneOffsetsAndLabels)
{
    const auto meantone = builtIn ("Meantone (1/4 comma)");
    // Each fifth is 3.4216 cents narrow. Degree 4 is four fifths up, so it is 4 * -3.4216 =
    // -13.6863, exactly a pure 5/4, and carries that label; the narrowed fifth at degree 7 has an
    // empty one.
    const double expected[] = { 0, -23.951, -6.8431, 10.2647, -13.6863, 3.4216, -20.5294, -3.4216, -27.3726, -10.2647, 6.8431, -17.1079 };
    ASSERT_EQ (meantone.centOffsets.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR (meantone.centOffsets[i], expected[i], 1e-3) << "degree " << i;
    EXPECT_EQ (meantone.degreeLabels[0], "1/1");
    EXPECT_EQ (meantone.degreeLabels[4], "5/4");
    EXPECT_EQ (meantone.degreeLabels[7], "");
}

TEST (TuningFactories, EdoAndScaleCents)
{
    const auto twelve = TuningDefinition::edo (12);
    EXPECT_EQ (twelve.centOffsets, std::vector<double> (12, 0.0));
    const auto nineteen = TuningDefinition::edo (19);
    EXPECT_EQ (nineteen.name, "19-EDO");
    EXPECT_FALSE (nineteen.rootDependent);
    // One step is 1200 / 19 = 63.1579 cents, and the offset is measured against 100 cents for
    // index 1.
    EXPECT_NEAR (nineteen.centOffsets[1], -36.8421, 1e-4);

    struct Case { std::vector<double> in; double period; std::vector<double> scale; double expectedPeriod; };
    // A 0 is put in front unless the first entry is already zero or as close to it as 1e-10, and
    // numIntervals counts it: 231 and 474 make three intervals. An empty list becomes { 0 }, and a
    // period of 1.0 is replaced by 1200.
    const Case cases[] = {
        { { 231, 474 }, 1200, { 0, 231, 474 }, 1200 },
        { { 1e-10, 300 }, 1200, { 1e-10, 300 }, 1200 },
        { {}, 1200, { 0 }, 1200 },
        { { 0, 100 }, 1.0, { 0, 100 }, 1200 },
        { { 0, 100 }, 1902, { 0, 100 }, 1902 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.size());
        const auto d = TuningDefinition::fromScaleCents ("x", "y", c.in, c.period, true);
        EXPECT_EQ (d.scaleCents, c.scale);
        EXPECT_EQ (d.numIntervals, (int) c.scale.size());
        EXPECT_EQ (d.periodCents, c.expectedPeriod);
    }
}

TEST (TuningNames, RatiosNamesAndFrequencies)
{
    EXPECT_NEAR (ratioTextToCents ("3/2"), 701.955, 1e-3);
    EXPECT_NEAR (ratioTextToCents ("2"), 1200.0, 1e-9);
    EXPECT_NEAR (ratioTextToCents ("  5/4 junk"), 386.3137, 1e-4);
    // Text without two positive numbers yields 0.0, the same value a unison has.
    for (const char* zero : { "0/1", "3/0", "-3/2", "3/-2", "abc", "" })
        EXPECT_EQ (ratioTextToCents (zero), 0.0) << zero;

    EXPECT_EQ (pitchClassName (-1), "B");
    // Octaves count from key 0 as C0, so 60 is 5 * 12 and reads C5, and 127 is 10 * 12 + 7 and
    // reads G10.
    EXPECT_EQ (noteNameWithOctave (60), "C5");
    EXPECT_EQ (noteNameWithOctave (69), "A5");
    EXPECT_EQ (noteNameWithOctave (0), "C0");
    EXPECT_EQ (noteNameWithOctave (-1), "B0");
    EXPECT_EQ (noteNameWithOctave (127), "G10");

    EXPECT_DOUBLE_EQ (frequencyToMidiNote (440, 440), 69.0);
    // A frequency or reference that has no logarithm returns -1.0 instead of an infinity or NaN.
    EXPECT_EQ (frequencyToMidiNote (0, 440), -1.0);
    EXPECT_EQ (frequencyToMidiNote (440, -5), -1.0);
    EXPECT_EQ (frequencyToMidiNote (std::numeric_limits<double>::quiet_NaN(), 440), -1.0);
}

TEST (TuningArithmetic, CentsOffsetGoldenNumbers)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    const auto nineteen = builtIn ("19-EDO");
    const auto sl = slendro();

    // With a keyboard map the scale starts at the middle note, and neither the root nor the
    // reference pitch counts. Key 64 is 200 cents above 62, the nearest step is 231, and the shift
    // of -20 gives 31 - 20 = 11.
    auto mapped = sl;
    mapped.rootDependent = true;
    mapped.kbmMiddleNote = 62;
    mapped.kbmShiftCents = -20;

    // Entries are absolute pitches in semitones, so 69.1 at key 69 means 10 cents, whatever the
    // root or reference. Keys outside 0 to 127 read the nearest end of the table.
    TuningDefinition table;
    table.keyTable.resize (128);
    for (int k = 0; k < 128; ++k)
        table.keyTable[(size_t) k] = k;
    table.keyTable[69] = 69.1;

    struct Case { const char* what; const TuningDefinition* t; int key; int root; double hz; double cents; };
    // For 19-EDO, key 66 is 600 / 63.1579 = 9.5 steps, rounded to 10, which is 631.5789 cents and
    // so 31.5789 above the key. Slendro key 58 asks for -200 and gets 955 - 1200 = -245, hence
    // -45. The 442 Hz shift is 1200 * log2 (442 / 440) = 7.8514, but the 0.02 cents that 440.005
    // Hz would add are dropped.
    const Case cases[] = {
        { "5-limit E", &fiveLimit, 64, 0, 440, -13.6863 },
        { "5-limit G", &fiveLimit, 67, 0, 440, 1.955 },
        { "5-limit C", &fiveLimit, 60, 0, 440, 0 },
        { "5-limit root E", &fiveLimit, 64, 4, 440, 0 },
        { "5-limit root E, G#", &fiveLimit, 68, 4, 440, -13.6863 },
        { "5-limit negative key", &fiveLimit, -8, 0, 440, -13.6863 },
        { "5-limit negative root", &fiveLimit, 64, -12, 440, -13.6863 },
        { "442 Hz", &fiveLimit, 60, 0, 442, 7.8514 },
        { "440.005 Hz", &fiveLimit, 60, 0, 440.005, 0 },
        { "zero Hz falls back to 440", &fiveLimit, 64, 0, 0, -13.6863 },
        { "NaN Hz falls back to 440", &fiveLimit, 64, 0, std::numeric_limits<double>::quiet_NaN(), -13.6863 },
        { "19-EDO key 61", &nineteen, 61, 0, 440, 26.3158 },
        { "19-EDO key 66 rounds up", &nineteen, 66, 0, 440, 31.5789 },
        { "slendro 60", &sl, 60, 0, 440, 0 },
        { "slendro 62", &sl, 62, 0, 440, 31 },
        { "slendro 72", &sl, 72, 0, 440, 0 },
        { "slendro 59", &sl, 59, 0, 440, 100 },
        { "slendro 58", &sl, 58, 0, 440, -45 },
        { "mapped 62", &mapped, 62, 5, 442, -20 },
        { "mapped 64", &mapped, 64, 0, 440, 11 },
        { "mapped 60", &mapped, 60, 0, 440, -65 },
        { "key table 69", &table, 69, 3, 450, 10 },
        { "key table 200 reads 127", &table, 200, 0, 440, 0 },
        { "key table -5 reads 0", &table, -5, 0, 440, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (c.t->centsOffset (c.key, c.root, c.hz), c.cents, 1e-3);
    }

    for (const double hz : { 0.0, -440.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (fiveLimit.referenceOffsetSemitones (hz), 0.0) << hz;
    // INT_MIN wraps to pitch class 4, because 2^31 leaves 8 when divided by 12. The root has to be
    // reduced before it is taken from the key, as 64 - INT_MIN does not fit an int.
    EXPECT_NEAR (fiveLimit.centsOffset (64, INT_MIN, 440), fiveLimit.centsOffset (64, 4, 440), 1e-9);

    // A definition without any scale data leaves keys alone, even at 442 Hz. Offsets with an
    // interval count of 0 give 0 too, since zero cannot serve as a modulus.
    TuningDefinition identity;
    EXPECT_EQ (identity.centsOffset (64, 0, 442), 0.0);
    identity.centOffsets = { 1, 2 };
    identity.numIntervals = 0;
    EXPECT_EQ (identity.centsOffset (64, 0, 440), 0.0);
}

TEST (TuningArithmetic, ScaleDegreeCentsAndGrids)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    const auto degrees = fiveLimit.scaleDegreeCents (12);
    const double expected[] = { 0, 111.731, 203.91, 315.641, 386.314, 498.045, 590.224, 701.955, 813.686, 884.359, 996.09, 1088.269 };
    ASSERT_EQ (degrees.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR (degrees[i], expected[i], 1e-3);
    // The count asked for must match the tuning's own 12 intervals; otherwise the list is empty.
    EXPECT_TRUE (fiveLimit.scaleDegreeCents (19).empty());

    const auto nineteen = builtIn ("19-EDO");
    const auto steps = nineteen.scaleDegreeCents (19);
    ASSERT_EQ (steps.size(), 19u);
    EXPECT_NEAR (steps[1], 63.1579, 1e-4);

    EXPECT_TRUE (fiveLimit.fitsDegreeCount (0));
    EXPECT_FALSE (fiveLimit.fitsDegreeCount (1));
    EXPECT_FALSE (fiveLimit.fitsDegreeCount (-3));
    EXPECT_TRUE (slendro().fitsDegreeCount (5));

    const EdoGrid grid19 { 19, 60.0 };
    // Pitch class 6 lies at 6 * 19 / 12 = 9.5 and rounds up to 10. Pitch class -1 wraps to 11
    // first, giving 17.42 and so 17.
    EXPECT_EQ (grid19.degreeOfPitchClass (6), 10);
    EXPECT_EQ (grid19.degreeOfPitchClass (-1), 17);
    EXPECT_EQ ((EdoGrid { 0, 60.0 }).degreeOfPitchClass (5), 0);

    auto mapped = slendro();
    mapped.kbmMiddleNote = 48;
    // The map's middle note sets the root here: 48 is 12 keys under the grid's 60, a full 19
    // divisions down, and the 3 is ignored. A tuning that does not depend on the root gives 0, and
    // for the 5-limit one -1 wraps over the 19 divisions to 18.
    EXPECT_EQ (mapped.rootDegree (grid19, 3), -19);
    EXPECT_EQ (slendro().rootDegree (grid19, 3), 0);
    EXPECT_EQ (fiveLimit.rootDegree (grid19, -1), 18);
    EXPECT_EQ (fiveLimit.rootDegree (EdoGrid { 0, 60.0 }, 4), 0);

    EXPECT_EQ (nearestPeriodicCents ({}, 500), 0.0);
    // The search covers neighbouring periods: 1150 is closer to 0 raised by 1200 than to 700, and
    // -450 is closest to 700 - 1200.
    EXPECT_DOUBLE_EQ (nearestPeriodicCents ({ 0, 700 }, 1150), 1200.0);
    EXPECT_DOUBLE_EQ (nearestPeriodicCents ({ 0, 700 }, -450), -500.0);
}

TEST (TuningArithmetic, NearestScaleCentsSurvivesExtremeInput)
{
    const auto sl = slendro();
    EXPECT_DOUBLE_EQ (sl.nearestScaleCents (1190), 1200.0);
    EXPECT_DOUBLE_EQ (sl.nearestScaleCents (-100), 0.0);
    // Values where k - 1, k and k + 1 are the same double must not hang.
    EXPECT_TRUE (std::isfinite (sl.nearestScaleCents (1e300)));
    // An infinite input returns 0, while a definition without a scale hands its input back
    // unchanged.
    EXPECT_EQ (sl.nearestScaleCents (std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ (TuningDefinition().nearestScaleCents (123.0), 123.0);
}

TEST (TuningArithmetic, NearestTunedOffset)
{
    const auto nineteen = builtIn ("19-EDO");
    // The second argument is an absolute pitch and the result is relative to key 60: 71.9 lies
    // near step 19, a whole octave, so the answer is 12.
    EXPECT_NEAR (nineteen.nearestTunedOffset (60, 71.9, 0, 440), 12.0, 1e-9);
    EXPECT_NEAR (nineteen.nearestTunedOffset (60, 61.1, 0, 440), 126.3158 / 100, 1e-6);
    EXPECT_NEAR (nineteen.nearestTunedOffset (60, 59.9, 0, 440), 0.0, 1e-9);
    // The reference shift is added after the step is chosen, so -12 becomes -12 + 0.078514 at 442
    // Hz.
    EXPECT_NEAR (nineteen.nearestTunedOffset (60, 47.9, 0, 442), -12.0 + 0.078514, 1e-6);

    EXPECT_NEAR (builtIn ("12-EDO").nearestTunedOffset (60, 61.4, 0, 440), 1.0, 1e-12);

    const auto fiveLimit = builtIn ("5-Limit Major");
    EXPECT_NEAR (fiveLimit.nearestTunedOffset (60, 63.9, 0, 440), 4 - 0.136863, 1e-6);
    EXPECT_NEAR (fiveLimit.nearestTunedOffset (60, 60.1, 0, 442), 0.078514, 1e-6);

    EXPECT_NEAR (slendro().nearestTunedOffset (60, 62.2, 0, 440), 2.31, 1e-9);

    TuningDefinition table;
    table.keyTable.resize (128);
    for (int k = 0; k < 128; ++k)
        table.keyTable[(size_t) k] = k + 0.25;
    EXPECT_NEAR (table.nearestTunedOffset (60, 64.4, 0, 440), 4.25, 1e-12);
}

TEST (TuningArithmetic, ExactHalfStepsRoundAwayFromZero)
{
    // Pitch classes that lie exactly halfway between two steps of the division: the step above wins.
    struct Case { int divisions; int pitchClass; double cents; int gridDegree; };
    // Each pitch class times divisions / 12 ends in exactly .5. For 5 divisions, 6 * 5 / 12 = 2.5
    // becomes 3 steps of 240, or 720 cents, 120 above the key. Dividing cents by a step size such
    // as 1200 / 57 could land just under the half and pick the lower step.
    const Case cases[] = {
        { 5, 6, 120.0, 3 },       // 2.5 steps
        { 9, 10, 66.6667, 8 },    // 7.5 steps
        { 18, 5, 33.3333, 8 },    // 7.5 steps
        { 33, 2, 18.1818, 6 },    // 5.5 steps
        { 57, 6, 10.5263, 29 },   // 28.5 steps
        { 59, 6, 10.1695, 30 },   // 29.5 steps
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.divisions) + "-EDO pitch class " + juce::String (c.pitchClass));
        const auto edo = TuningDefinition::edo (c.divisions);
        EXPECT_NEAR (edo.centsOffset (60 + c.pitchClass, 0, 440), c.cents, 1e-3);
        // The grid must round the same way as centsOffset, or a tuned note would sit on a
        // different degree than the one drawn from its pitch class.
        EXPECT_EQ ((EdoGrid { c.divisions, 60.0 }).degreeOfPitchClass (c.pitchClass), c.gridDegree);
    }
}
