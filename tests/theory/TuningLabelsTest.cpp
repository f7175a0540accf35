/*
 * Pins down how a pitch gets its ratio name and how tuning changes are worded. The first test
 * works on bare cents; the later ones pass a whole tuning, with a root and reference pitch, to the
 * functions that build labels on it. An empty string is the agreed answer for "no label", so many
 * cases check that nothing is shown. Tests alter copies of built-in tunings and share no changing
 * state.
 */
#include "theory/TuningLabels.h"
#include "support/BuiltInTuning.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;

namespace
{
// The explicit UTF-8 wrapper is needed because juce::String's plain char constructor expects
// ASCII.
const juce::String cent (juce::CharPointer_UTF8 ("\xc2\xa2"));
} // namespace

TEST (RatioLabels, NearestAndExactLabels)
{
    struct Case { double cents; const char* near; const char* exact; };
    // The near label accepts 386, about 0.31 cents off 5/4, but refuses 390; the exact one already
    // refuses 386.2. Octaves fold away: -813.686 + 1200 = 386.314. Just below the octave only the
    // exact label wraps round to 1/1.
    const Case cases[] = {
        { 386, "5/4", "" },
        { 386.3137, "5/4", "5/4" },
        { 386.2, "5/4", "" },
        { 390, "", "" },
        { -813.686, "5/4", "5/4" },
        { 1199.5, "", "" },
        { 1199.995, "", "1/1" },
        { -0.005, "", "1/1" },
        { 1199.98, "", "" },
        { 701.955, "3/2", "3/2" },
        { 2400, "1/1", "1/1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cents);
        EXPECT_EQ (justRatioLabel (c.cents), c.near);
        EXPECT_EQ (exactJustRatioLabel (c.cents), c.exact);
    }
    EXPECT_EQ (justRatioLabel (std::numeric_limits<double>::quiet_NaN()), "");
}

TEST (RatioLabels, WhichTuningsHaveLabels)
{
    for (const auto& t : builtInTunings())
    {
        SCOPED_TRACE (t.name);
        const bool expected = ! (t.category == "EDO" || t.name.startsWith ("Slendro") || t.name.startsWith ("Pelog"));
        EXPECT_EQ (t.hasRatioLabels(), expected);
    }

    auto offsetsOnly = builtIn ("5-Limit Major");
    // Without degree labels, rootDependent alone still earns ratio labels, until it is cleared
    // too.
    offsetsOnly.degreeLabels.clear();
    EXPECT_TRUE (offsetsOnly.hasRatioLabels());
    offsetsOnly.rootDependent = false;
    EXPECT_FALSE (offsetsOnly.hasRatioLabels());

    auto emptyLabels = builtIn ("5-Limit Major");
    // Twelve blank entries differ from an empty list: they turn labels off even though
    // rootDependent is still set.
    emptyLabels.degreeLabels.assign (12, {});
    EXPECT_FALSE (emptyLabels.hasRatioLabels());

    // The period here is 1901.955 cents, not an octave.
    auto tritave = TuningDefinition::fromScaleCents ("bp", "Custom", { 0, 701.955 }, 1901.955, true);
    EXPECT_FALSE (tritave.hasRatioLabels());
}

TEST (RatioLabels, PitchRatioLabel)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    EXPECT_EQ (pitchRatioLabel (fiveLimit, 63.863137, 0, 440, 0.01), "5/4");
    EXPECT_EQ (pitchRatioLabel (fiveLimit, 64.0, 0, 440, 0.01), "");
    EXPECT_EQ (pitchRatioLabel (fiveLimit, 67.01955, 0, 440, 0.01), "3/2");
    EXPECT_EQ (pitchRatioLabel (fiveLimit, 60.0, 0, 440, 0.01), "1/1");
    // A 442 Hz reference raises everything by 1200 * log2 (442 / 440) = 7.85 cents, so the root
    // sits at 60.0785.
    EXPECT_EQ (pitchRatioLabel (fiveLimit, 60.078514, 0, 442, 0.01), "1/1");
    // With root 4 the interval counts from 64: 67.863137 - 64 = 3.863137 semitones, again 5/4.
    EXPECT_EQ (pitchRatioLabel (fiveLimit, 67.863137, 4, 440, 0.01), "5/4");

    // A scale without labels names its pitches by exact ratios only.
    const auto justScale = TuningDefinition::fromScala ("j\n3\n5/4\n3/2\n2/1\n", "j", "");
    EXPECT_EQ (pitchRatioLabel (justScale, 67.01955, 0, 440, 0.01), "3/2");
    EXPECT_EQ (pitchRatioLabel (justScale, 66.863137, 3, 440, 0.01), "5/4");
    EXPECT_EQ (pitchRatioLabel (justScale, 65.0, 0, 440, 0.01), "");

    TuningDefinition table = fiveLimit;
    // A filled key table suppresses the label, although the copied degree labels remain.
    table.keyTable.assign (128, 0.0);
    EXPECT_EQ (pitchRatioLabel (table, 63.863137, 0, 440, 0.01), "");
}

TEST (RatioLabels, DegreeLabelOnGrid)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    const EdoGrid grid12 { 12, 60.0 };
    EXPECT_EQ (degreeLabelOnGrid (fiveLimit, grid12, 63.863137, 0, 440, 0.01), "5/4");
    EXPECT_EQ (degreeLabelOnGrid (fiveLimit, grid12, 51.863137, 0, 440, 0.01), "5/4");
    EXPECT_EQ (degreeLabelOnGrid (fiveLimit, grid12, 64.0, 0, 440, 0.01), "");
    // Twelve degrees don't fit a 19-step grid, and a grid of zero steps must also give an empty
    // label.
    EXPECT_EQ (degreeLabelOnGrid (fiveLimit, EdoGrid { 19, 60.0 }, 63.863137, 0, 440, 0.01), "");
    EXPECT_EQ (degreeLabelOnGrid (fiveLimit, EdoGrid { 0, 60.0 }, 63.863137, 0, 440, 0.01), "");

    const auto shruti = builtIn ("22 Shruti (Indian)");
    EXPECT_EQ (degreeLabelOnGrid (shruti, EdoGrid { 22, 60.0 }, 60 + 7.01955, 0, 440, 0.01), "3/2");
}

TEST (TuningTexts, CentsAndPreviewLines)
{
    EXPECT_EQ (signedCentsText (13.686), "+13.69" + cent);
    EXPECT_EQ (signedCentsText (-5), "-5.00" + cent);
    // A value that rounds to zero loses its sign, while 0.005 rounds up and keeps its plus.
    EXPECT_EQ (signedCentsText (-0.004), "0.00" + cent);
    EXPECT_EQ (signedCentsText (0.004), "0.00" + cent);
    EXPECT_EQ (signedCentsText (0.005), "+0.01" + cent);

    const auto fiveLimit = builtIn ("5-Limit Major");
    // 386.314 - 400 = -13.686 cents, shown to one decimal.
    EXPECT_EQ (tuningChangeText (64, fiveLimit, 0, 440), "E5   -13.7" + cent + "  (flatter)");
    EXPECT_EQ (tuningChangeText (60, fiveLimit, 0, 440), "C5   no change");
    // The extra key 67 makes the text describe that note instead of 60: 701.955 - 700 = +1.955.
    EXPECT_EQ (tuningChangeText (60, fiveLimit, 0, 440, 67), "G5   +2.0" + cent + "  (sharper)");
    EXPECT_EQ (edoGridHint (19), "19-EDO grid: load a 19-note scale to tune its rows");
}
