/*
 * Feeds Scala scale text, straight from strings and from data files, to
 * TuningDefinition::fromScala and loadScalaFile, and checks the name, scale and period that come
 * out. The text cases pin the line rules one at a time, and the file cases repeat them with real
 * encodings and line ends. Input without a usable pitch shows up as an empty scaleCents, which the
 * tests take as the sign of failure. A last test pushes random text through the Scala, JSON and
 * keyboard map readers and checks only that the numbers stay finite and in range.
 */
#include "theory/CustomTunings.h"
#include "theory/KeyboardMap.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;

namespace
{
// An empty name resolves to the data folder itself, which the folder case further down relies on.
juce::File dataFile (const char* name)
{
    return juce::File (GK_TEST_DATA_DIR).getChildFile ("theory").getChildFile (name);
}

// The size check must come first, because the loop indexes actual by expected's length. A failed
// ASSERT leaves only this helper, so the calling test goes on with its other checks.
void expectCents (const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1e-3) << "entry " << i;
}
} // namespace

TEST (ScalaText, ParsesTheDocumentedShapes)
{
    struct Case
    {
        const char* what;
        const char* text;
        juce::String name;
        std::vector<double> scale;
        double period;
    };
    // The first line that is not a comment is the description, then come the count and the
    // pitches. The last pitch counted becomes the period and the scale starts at 0: in the first
    // case 200.0, 5/4 and 2/1 give { 0, 200, 386.3137 } with period 1200, and the empty
    // description falls back to the default name. A negative ratio such as -3/2 is skipped, while
    // negative cents such as -50.0 stay.
    const Case cases[] = {
        { "empty description, ratios and cents", "! a comment\n\n3\n200.0\n5/4\n2/1\n", "fallback", { 0, 200, 386.3137 }, 1200 },
        { "cents with a trailing comment", "d\n2\n701.955 fifth\n1200.0\n", "d", { 0, 701.955 }, 1200 },
        { "ratio with tab and text", "d\n2\n3/2\tfifth\n2/1\n", "d", { 0, 701.955 }, 1200 },
        { "skipped lines do not count", "d\n2\n0/1\n1x\n-3/2\n3/2\n2\n", "d", { 0, 701.955 }, 1200 },
        { "pitches beyond the count ignored", "d\n1\n2/1\n3/2\n", "d", { 0 }, 1200 },
        { "tiny period becomes 1200", "d\n2\n100.0\n0.5\n", "d", { 0, 100 }, 1200 },
        { "negative cents kept", "d\n2\n-50.0\n1200.0\n", "d", { 0, -50 }, 1200 },
        { "count before a space", "d\n 2 notes\n100.\n1200.\n", "d", { 0, 100 }, 1200 },
        { "comment lines between pitches", "d\n2\n! x\n100.0\n!\n1200.0\n", "d", { 0, 100 }, 1200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto d = TuningDefinition::fromScala (c.text, "fallback", "/some/file.scl");
        EXPECT_EQ (d.name, c.name);
        expectCents (d.scaleCents, c.scale);
        EXPECT_NEAR (d.periodCents, c.period, 1e-9);
        EXPECT_EQ (d.numIntervals, (int) c.scale.size());
        EXPECT_EQ (d.category, "Custom");
        EXPECT_FALSE (d.builtIn);
        EXPECT_TRUE (d.rootDependent);
        EXPECT_EQ (d.sourcePath, "/some/file.scl");
    }
}

TEST (ScalaText, FilesWithoutAPitchHaveNoScale)
{
    // Each text fails at another stage: no count line, a count that is zero, not a number or
    // negative, pitch lines that are all unusable, and a cents value too large for a double.
    const char* texts[] = {
        "",
        "description only\n",
        "d\n0\n100.0\n",
        "d\nnone\n100.0\n",
        "d\n-3\n100.0\n",
        "d\n2\n0/1\nabc\n",
        "d\n1\n1e99999.\n",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE (text);
        const auto d = TuningDefinition::fromScala (text, "f", "p");
        EXPECT_TRUE (d.scaleCents.empty());
        EXPECT_EQ (d.numIntervals, 0);
    }
}

TEST (ScalaFile, ReadsRealWorldFiles)
{
    struct Case
    {
        const char* file;
        juce::String name;
        std::vector<double> scale;
        double period;
    };
    // Pitches keep their file order, so a repeated 701.955 and a 1901.955 above the 1200 period
    // both survive. With a count of seven and five pitches given, the fifth still serves as the
    // period.
    const Case cases[] = {
        { "werckmeister_crlf.scl", "Andreas Werckmeister's temperament III (the most famous one, 1681)",
          { 0, 90.225, 192.18, 294.135, 390.225, 498.045, 588.27, 696.09, 792.18, 888.27, 996.09, 1092.18 }, 1200 },
        { "ji_utf8_bom.scl", "5-limit just intonation, ratios only",
          { 0, 111.731, 203.91, 315.641, 386.314, 498.045, 590.224, 701.955, 813.686, 884.359, 1017.596, 1088.269 }, 1200 },
        { "pentatonic_utf16le.scl", "Slendro-like pentatonic, UTF-16", { 0, 231, 474, 717, 955 }, 1200 },
        { "old_mac_cr.scl", "Three steps, classic Mac line ends", { 0, 400, 800 }, 1200 },
        { "tabs_and_inline.scl", "Mixed shapes", { 0, 701.955, 701.955, 1901.955 }, 1200 },
        { "count_short.scl", "Count says seven, five given", { 0, 100, 200, 300, 400 }, 1200 },
        { "count_long.scl", "Count says three, five given", { 0, 100, 200 }, 1200 },
        { "bohlen_pierce.scl", "Bohlen-Pierce equal temperament, 13 steps of the tritave",
          { 0, 146.30423, 292.60846, 438.91269, 585.21692, 731.52115, 877.82538, 1024.12961, 1170.43384, 1316.73807,
            1463.04230, 1609.34653, 1755.65076 },
          1901.955 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto file = dataFile (c.file);
        // A missing file also loads as an empty definition, so this tells a wrong data path apart
        // from a parsing error.
        ASSERT_TRUE (file.existsAsFile());
        const auto d = loadScalaFile (file);
        EXPECT_EQ (d.name, c.name);
        expectCents (d.scaleCents, c.scale);
        EXPECT_NEAR (d.periodCents, c.period, 1e-3);
        EXPECT_EQ (d.sourcePath, file.getFullPathName());
    }

    // The Bohlen-Pierce tritave is not an octave: the scale repeats every 3/1.
    const auto bp = loadScalaFile (dataFile ("bohlen_pierce.scl"));
    // Key 79 lies 19 semitones, or 1900 cents, above 60. The nearest scale pitch is the 0 repeated
    // one period up at 1901.955, which leaves an offset of 1.955 cents.
    EXPECT_NEAR (bp.centsOffset (60 + 19, 0, 440), 1901.955 - 1900, 1e-3);
}

TEST (ScalaFile, UnreadableFilesAreRefusedByName)
{
    for (const char* name : { "description_only.scl", "does_not_exist.scl" })
    {
        SCOPED_TRACE (name);
        const auto file = dataFile (name);
        const auto d = loadScalaFile (file);
        EXPECT_TRUE (d.scaleCents.empty());
        EXPECT_EQ (scalaRefusalText (file), juce::String ("Not a readable Scala file: ") + name);
    }
    // A folder reads as empty text and takes its name as the default.
    const auto folder = loadScalaFile (dataFile (""));
    EXPECT_TRUE (folder.scaleCents.empty());
    EXPECT_EQ (folder.name, "theory");
}

TEST (ScalaFile, GarbageInputIsHandledSafely)
{
    // Random text built from the characters the readers care about, plus arbitrary bytes.
    juce::Random random (1234);
    // The seed is fixed, so a failing round comes back on a rerun. One character in eight is drawn
    // from 1 to 0x2ff instead, never 0, and the index range leaves out the array's closing null.
    const char alphabet[] = "0123456789./-+! \t\r\nexE[]{}\":,";
    for (int round = 0; round < 2000; ++round)
    {
        juce::String text;
        const int length = random.nextInt (200);
        for (int i = 0; i < length; ++i)
            text << juce::String::charToString (random.nextInt (8) == 0 ? (juce::juce_wchar) (1 + random.nextInt (0x2ff))
                                                                         : (juce::juce_wchar) alphabet[random.nextInt ((int) sizeof (alphabet) - 1)]);
        const auto scale = TuningDefinition::fromScala (text, "f", "p");
        for (const double c : scale.scaleCents)
            ASSERT_TRUE (std::isfinite (c)) << text;
        ASSERT_TRUE (std::isfinite (scale.periodCents));
        // A period of 1 cent or less is replaced by 1200, so this must hold even for text that
        // gives no scale.
        ASSERT_GT (scale.periodCents, 1.0);
        if (const auto custom = customTuningFromJson (text))
        {
            for (const double c : custom->centOffsets)
                ASSERT_TRUE (std::isfinite (c));
        }
        const auto header = readKeyboardMapHeader (text);
        // The ranges are promised only for a header marked valid; an invalid one may hold other
        // values.
        ASSERT_TRUE (! header.valid || (header.referenceHz > 0.0 && header.middleKey >= 0 && header.middleKey <= 127));
        ASSERT_TRUE (std::isfinite (scale.centsOffset (random.nextInt (256) - 128, random.nextInt (24) - 12, 440.0)));
    }
}
