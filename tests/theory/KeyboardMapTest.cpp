/*
 * Checks reading the header of a Scala keyboard map, applying it to a tuning, and the number that
 * stands for the state of an MTS-ESP master. A map goes from text to a header, whose valid flag
 * must be checked first, and applyKeyboardMap then makes a new tuning from a source and that
 * header. The new tuning's shift makes the reference key sound at the map's frequency.
 */
#include "platform/MtsEspClient.h"
#include "platform/MtsEspStandIn.h"
#include "theory/KeyboardMap.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;

namespace
{
// JUCE returns an empty string for a file it cannot open, so a missing data file shows up as an
// invalid header and not as a file error.
juce::String dataText (const char* name)
{
    return juce::File (GK_TEST_DATA_DIR).getChildFile ("theory").getChildFile (name).loadFileAsString();
}

TuningDefinition fiveLimitMajor() { return builtInTunings()[0]; }
} // namespace

TEST (KeyboardMapHeader, ReadsRealWorldMaps)
{
    // The numbers are compared for refused maps too: a middle key of 200 or a frequency of 0 stays
    // in the header, so a caller must look at valid before using them.
    struct Case
    {
        const char* file;
        bool valid;
        int size, middle, reference;
        double hz;
    };
    const Case cases[] = {
        { "standard_12.kbm", true, 12, 60, 69, 440.0 },
        { "inline_comments.kbm", true, 0, 62, 69, 432.0 },
        { "short_header.kbm", false, 0, 60, 69, 440.0 },
        { "out_of_range.kbm", false, 12, 200, 69, 440.0 },
        { "zero_hz.kbm", false, 12, 60, 69, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto header = readKeyboardMapHeader (dataText (c.file));
        EXPECT_EQ (header.valid, c.valid);
        EXPECT_EQ (header.mapSize, c.size);
        EXPECT_EQ (header.middleKey, c.middle);
        EXPECT_EQ (header.referenceKey, c.reference);
        EXPECT_DOUBLE_EQ (header.referenceHz, c.hz);
    }

    // The lines are map size, first key, last key, middle key, reference key and frequency. These
    // three fail on a reference key of -1, a frequency that is not a number, and a middle key too
    // large for an int.
    EXPECT_FALSE (readKeyboardMapHeader ("12\n0\n127\n60\n-1\n440\n").valid);
    EXPECT_FALSE (readKeyboardMapHeader ("12\n0\n127\n60\n69\nnan\n").valid);
    EXPECT_FALSE (readKeyboardMapHeader ("12\n0\n127\n99999999999999\n69\n440\n").valid);
    EXPECT_FALSE (readKeyboardMapHeader ("").valid);
    EXPECT_FALSE (loadKeyboardMapFile (juce::File (GK_TEST_DATA_DIR).getChildFile ("theory/missing.kbm")).valid);
    EXPECT_TRUE (loadKeyboardMapFile (juce::File (GK_TEST_DATA_DIR).getChildFile ("theory/standard_12.kbm")).valid);
    EXPECT_EQ (keyboardMapRefusalText (juce::File ("/x/short_header.kbm")), "Not a readable keyboard map: short_header.kbm");
}

TEST (KeyboardMapApply, ShiftsFiveLimitMajorToKeepA440)
{
    const auto header = readKeyboardMapHeader (dataText ("standard_12.kbm"));
    ASSERT_TRUE (header.valid);
    auto source = fiveLimitMajor();
    // The mapped tuning has to drop this path, or saving it would write over the source tuning's
    // file.
    source.tuningFilePath = "/somewhere/else.gktune";
    const auto mapped = applyKeyboardMap (source, header, "standard_12");

    EXPECT_EQ (mapped.name, "5-Limit Major @ standard_12");
    EXPECT_EQ (mapped.category, "Custom");
    EXPECT_FALSE (mapped.rootDependent);
    EXPECT_FALSE (mapped.builtIn);
    EXPECT_TRUE (mapped.centOffsets.empty());
    EXPECT_TRUE (mapped.tuningFilePath.isEmpty());
    EXPECT_EQ (mapped.degreeLabels, source.degreeLabels);
    ASSERT_EQ (mapped.scaleCents.size(), 12u);
    EXPECT_NEAR (mapped.scaleCents[9], 884.359, 1e-3);
    EXPECT_EQ (mapped.periodCents, 1200.0);
    EXPECT_EQ (mapped.kbmMiddleNote, 60);
    EXPECT_EQ (mapped.kbmName, "standard_12");
    // Key 69 is nine steps above 60, where the scale has 5/3 = 884.359 cents instead of 900, so
    // the shift is 900 - 884.359 = 15.641.
    EXPECT_NEAR (mapped.kbmShiftCents, 15.641, 1e-3);

    // Key 69 now sounds at 440 Hz: its deviation cancels the 5/3 being flat of 900 cents.
    EXPECT_NEAR (mapped.centsOffset (69, 0, 432), 0.0, 1e-9);
    EXPECT_NEAR (mapped.centsOffset (60, 0, 440), 15.641, 1e-3);
}

TEST (KeyboardMapApply, KeepsAnExistingScale)
{
    auto slendro = builtInTunings()[16];
    const auto header = readKeyboardMapHeader (dataText ("inline_comments.kbm"));
    const auto mapped = applyKeyboardMap (slendro, header, "d432");
    EXPECT_EQ (mapped.scaleCents, slendro.scaleCents);
    EXPECT_EQ (mapped.periodCents, slendro.periodCents);
    EXPECT_EQ (mapped.kbmMiddleNote, 62);
    // Key 69 is 700 cents above 62: the nearest scale pitch is 717.
    const double expectedShift = 1200.0 * std::log2 (432.0 / (440.0 * std::pow (2.0, (7.17 + 62 - 69) / 12.0)));
    EXPECT_NEAR (mapped.kbmShiftCents, expectedShift, 1e-9);
    EXPECT_EQ (mapped.name, "Slendro (Gamelan) @ d432");
}

TEST (MtsFingerprint, ZeroWithoutAMasterAndChangesWithTheTable)
{
    EXPECT_EQ (mtsMasterFingerprint (nullptr), 0.0);

    glimmerkey::platform::MtsEspStandIn master;
    glimmerkey::platform::MtsEspClient client;
    EXPECT_NEAR (mtsMasterFingerprint (&client), 0.0, 1e-9); // a master that retunes nothing

    master.setRetuning (64, -0.137);
    const double first = mtsMasterFingerprint (&client);
    EXPECT_NE (first, 0.0);
    master.setRetuning (67, 0.02);
    EXPECT_NE (mtsMasterFingerprint (&client), first);

    // The retunings are still set, so the 0 must come from the master not running.
    master.setMasterRunning (false);
    EXPECT_EQ (mtsMasterFingerprint (&client), 0.0);
}
