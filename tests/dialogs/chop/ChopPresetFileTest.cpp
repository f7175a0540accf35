// Chop preset files: what is written, what is read back, and what a hostile file gets.
#include "dialogs/chop/ChopPresetFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::dialogs;

// Builds presets in memory or as literal text, passes them through chopPresetText and
// parseChopPreset, and checks the fields that come back. A read result carries a preset or an
// error, so the tests look at has_value() before they dereference the preset. Finite numbers out
// of range are pulled to a limit, while a text that cannot be taken as a whole yields no preset.
// Reading from disk is exercised for refusals, inside a temporary folder.
TEST (ChopPresetFile, RoundTripsEverySetting)
{
    ChopPreset p;
    p.mode = 1;
    p.slices = 12;
    p.gap = 0.35;
    p.followCurve = false;
    p.rate = 2.5;
    p.rhythm = juce::String ("Waltz");
    p.speed = { { 0.0, 0.2 }, { 0.5, 0.9, -0.1, 0.0, 0.1, 0.05, true, false }, { 1.0, 0.4 } };
    p.gapCurve = flatChopCurve();
    p.velocity = { { 0.0, 1.0 }, { 1.0, 0.5 } };
    const auto text = chopPresetText (p);
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_TRUE (text.indexOf ("\"version\"") < text.indexOf ("\"mode\""));
    const auto read = parseChopPreset (text);
    ASSERT_TRUE (read.preset.has_value()) << read.error;
    const auto& q = *read.preset;
    EXPECT_EQ (q.mode, 1);
    EXPECT_EQ (q.slices, 12);
    EXPECT_DOUBLE_EQ (q.gap, 0.35);
    EXPECT_FALSE (q.followCurve);
    EXPECT_DOUBLE_EQ (q.rate, 2.5);
    // value_or keeps a lost rhythm a failed comparison instead of a dereference of an empty
    // optional.
    EXPECT_EQ (q.rhythm.value_or ("?"), "Waltz");
    ASSERT_EQ (q.speed.size(), 3u);
    EXPECT_TRUE (q.speed[1].broken);
    EXPECT_DOUBLE_EQ (q.speed[1].handleOutY, 0.05);
    EXPECT_EQ (q.velocity.size(), 2u);
}

TEST (ChopPresetFile, OutOfRangeValuesAreHeldAndShortCurvesAreFlat)
{
    const auto read = parseChopPreset (R"({"slices": 500, "gap": 1.5, "rate": 0, "mode": 7,
                                           "speedEnv": [{"t": 0.5, "v": 0.2}],
                                           "gapEnv": [{"t": 1.0, "v": 3}, {"t": -2, "v": -1}]})");
    ASSERT_TRUE (read.preset.has_value()) << read.error;
    const auto& p = *read.preset;
    EXPECT_EQ (p.slices, 256);
    EXPECT_DOUBLE_EQ (p.gap, 0.99);
    EXPECT_DOUBLE_EQ (p.rate, 0.1);
    EXPECT_EQ (p.mode, 1);
    EXPECT_FALSE (p.rhythm.has_value());
    ASSERT_EQ (p.speed.size(), 2u) << "one point reads as flat at 1";
    EXPECT_EQ (p.speed[0].pitch, 1.0);
    ASSERT_EQ (p.gapCurve.size(), 2u);
    // The point at t = -2 is written second but sorts to the front, where its time is held to 0
    // and its value -1 to 0; the value 3 at t = 1 becomes 1.
    EXPECT_EQ (p.gapCurve[0].time, 0.0) << "sorted by time and kept inside 0..1";
    EXPECT_EQ (p.gapCurve[0].pitch, 0.0);
    EXPECT_EQ (p.gapCurve[1].pitch, 1.0);
    EXPECT_EQ (p.velocity.size(), 2u) << "a missing curve is flat";

    const auto defaults = parseChopPreset ("{}");
    ASSERT_TRUE (defaults.preset.has_value());
    EXPECT_EQ (defaults.preset->slices, 4);
    EXPECT_DOUBLE_EQ (defaults.preset->gap, 0.1);
    EXPECT_TRUE (defaults.preset->followCurve);
}

TEST (ChopPresetFile, BrokenFilesAreRefusedWithAReason)
{
    // 1e999 overflows a double, so these two are refused, whereas a finite 500 slices is merely
    // held to 256.
    const char* const bad[] = { "", "[1, 2]", "not json", R"({"gap": -1e999})", R"({"slices": 1e999})" };
    for (const auto* text : bad)
    {
        SCOPED_TRACE (text);
        const auto read = parseChopPreset (text);
        EXPECT_FALSE (read.preset.has_value());
        EXPECT_TRUE (read.error.isNotEmpty());
    }
    juce::String many = "{\"speedEnv\": [";
    // Each point is acceptable alone and the commas keep the JSON well formed, so the count of
    // 5000 is what gets refused.
    for (int i = 0; i < 5000; ++i)
        many << (i > 0 ? "," : "") << "{\"t\":0.5,\"v\":0.5}";
    many << "]}";
    EXPECT_FALSE (parseChopPreset (many).preset.has_value()) << "a curve over the point cap";

    test::TempFolder folder;
    EXPECT_FALSE (readChopPresetFile (folder / "missing.gkchop").preset.has_value());
    const auto big = folder / "big.gkchop";
    // Leading spaces are legal JSON, which leaves the file's size as the reason for refusal.
    big.replaceWithText (juce::String::repeatedString (" ", 2 * 1024 * 1024) + "{}");
    EXPECT_FALSE (readChopPresetFile (big).preset.has_value());
}
