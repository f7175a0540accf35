// LFO preset, saved-shape and wave files: round trips, defaults, and outside input that is
// refused whole with a reason.
#include "dialogs/lfo/LfoCurveJson.h"
#include "dialogs/lfo/LfoPresetFile.h"
#include "dialogs/lfo/LfoShapeFiles.h"
#include "engines/FactoryLfoShapes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace glimmerkey;
using namespace glimmerkey::dialogs;

namespace
{
// Compares all seven fields with no tolerance, because a curve that was written and read back has
// to be the same to the last bit. The lengths are compared first, so the index stays valid in both
// lists.
bool samePoints (const std::vector<model::PitchPoint>& a, const std::vector<model::PitchPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].time != b[i].time || a[i].pitch != b[i].pitch || a[i].handleInX != b[i].handleInX || a[i].handleInY != b[i].handleInY
            || a[i].handleOutX != b[i].handleOutX || a[i].handleOutY != b[i].handleOutY || a[i].broken != b[i].broken)
            return false;
    return true;
}

// Builds a JSON array of n points with value 0, spread evenly over 0..1. jmax avoids a division by
// zero for a single point. Six decimals keep neighbours apart even at 4097 points, where they are
// about 0.00024 from each other, so the times stay in order.
juce::String manyPoints (int n)
{
    juce::String s ("[");
    for (int i = 0; i < n; ++i)
        s << (i ? "," : "") << "{\"t\":" << juce::String ((double) i / juce::jmax (1, n - 1), 6) << ",\"v\":0}";
    return s + "]";
}
} // namespace

TEST (LfoPresetFile, RoundTripsEverySettingExactly)
{
    test::TempFolder temp;
    const auto& folder = temp.get();
    LfoPreset p;
    // 7.3 has no exact binary form, so it comes back equal only if the file holds enough digits.
    // The other settings are mostly moved off their defaults, so that a key that was not written
    // would show.
    p.cycles = 7.3;
    p.depth = 12.5;
    p.noteBeats = 3.0;
    p.tiedEndpoints = false;
    p.perpMode = true;
    p.speedAnchor = 1;
    p.shape = engines::lfoShapeDecay();
    // Sets the flag on one point only, so that it has to be stored point by point.
    p.shape[1].broken = true;
    p.depthEnv = engines::lfoEnvelopeFadeIn();
    p.speedEnv = engines::lfoShapeArch();
    const auto file = folder.getChildFile ("Wobble.txt");
    ASSERT_TRUE (writeLfoPresetFile (file, p));
    const auto written = folder.getChildFile ("Wobble.gklfop");
    ASSERT_TRUE (written.existsAsFile()) << "the extension is replaced";
    const auto text = written.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_LT (text.indexOf ("\"version\": 2"), text.indexOf ("\"cycles\"")) << "version written first";

    const auto read = readLfoPresetFile (written);
    ASSERT_TRUE (read.preset.has_value()) << read.error;
    EXPECT_EQ (read.preset->cycles, 7.3);
    EXPECT_EQ (read.preset->depth, 12.5);
    EXPECT_EQ (read.preset->noteBeats, 3.0);
    EXPECT_FALSE (read.preset->tiedEndpoints);
    EXPECT_TRUE (read.preset->perpMode);
    EXPECT_EQ (read.preset->speedAnchor, 1);
    EXPECT_TRUE (samePoints (read.preset->shape, p.shape));
    EXPECT_TRUE (samePoints (read.preset->depthEnv, p.depthEnv));
    EXPECT_TRUE (samePoints (read.preset->speedEnv, p.speedEnv));
}

TEST (LfoPresetFile, MissingKeysTakeDefaultsAndValuesAreHeldToTheirLimits)
{
    // One key is enough for a valid preset. The rest must come out as in a new LfoPreset: depth 2,
    // tied end points, no anchor and an empty shape.
    const auto only = parseLfoPreset ("{\"cycles\": 8}");
    ASSERT_TRUE (only.preset.has_value());
    EXPECT_EQ (only.preset->cycles, 8.0);
    EXPECT_EQ (only.preset->depth, 2.0);
    EXPECT_TRUE (only.preset->tiedEndpoints);
    EXPECT_FALSE (only.preset->perpMode);
    EXPECT_EQ (only.preset->speedAnchor, 0);
    EXPECT_TRUE (only.preset->shape.empty());

    struct Case
    {
        const char* json;
        double cycles, depth;
        int anchor;
    };
    // Numbers outside the limits are moved to the nearest one, not refused: 5000 cycles become
    // 1000 and 0 becomes 0.1. Keys a case leaves out show their defaults, 4 cycles and depth 2.
    // Typed entries in the dialog differ: there a value out of range is ignored.
    const Case cases[] = { { "{\"speedAnchor\": 7}", 4, 2, 2 },    { "{\"speedAnchor\": -3}", 4, 2, 0 },
                           { "{\"cycles\": 5000, \"depth\": 99}", 1000, 48, 0 }, { "{\"cycles\": 0, \"depth\": -1}", 0.1, 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        const auto read = parseLfoPreset (c.json);
        ASSERT_TRUE (read.preset.has_value());
        EXPECT_EQ (read.preset->cycles, c.cycles);
        EXPECT_EQ (read.preset->depth, c.depth);
        EXPECT_EQ (read.preset->speedAnchor, c.anchor);
    }
    EXPECT_EQ (lfoPresetSummary (LfoPreset {}), "4.0 cyc | 2.0 st");
    // A preset without a note length leaves the beats out of its summary; they appear once
    // noteBeats is set.
    LfoPreset withBeats;
    withBeats.noteBeats = 4.0;
    EXPECT_EQ (lfoPresetSummary (withBeats), "4.0 cyc | 2.0 st  |  4.0 beats");
}

TEST (LfoFiles, BrokenInputIsRefusedWholeWithAReason)
{
    struct Case
    {
        juce::String text;
        const char* reasonPart;
    };
    // Each text is paired with a part of the reason it must give. 1e999 is well-formed JSON but
    // too large for a double, so it needs a check of its own. A curve with one point over the cap,
    // times running backwards and a time below 0 are refused too, not trimmed or sorted.
    const Case cases[] = {
        { "", "JSON object" },
        { "{\"cycles\": ", "not valid JSON" },
        { "[1, 2]", "JSON object" },
        { "{\"cycles\": 1e999}", "finite" },
        { "{\"shape\": " + manyPoints (LfoFileLimits::maxPointsPerCurve + 1) + "}", "at most 4096" },
        { "{\"shape\": [{\"t\": 0.5, \"v\": 0}, {\"t\": 0.2, \"v\": 0}]}", "time order" },
        { "{\"depthEnv\": [{\"t\": 0, \"v\": 1e300}, {\"t\": 1, \"v\": 0}]}", "out of range" },
        { "{\"speedEnv\": [{\"t\": -1, \"v\": 1}, {\"t\": 1, \"v\": 1}]}", "time order" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 60));
        const auto preset = parseLfoPreset (c.text);
        // One bad curve or number is enough to lose the whole preset, so a caller never gets some
        // settings from the file and defaults for the others.
        EXPECT_FALSE (preset.preset.has_value());
        EXPECT_TRUE (preset.error.contains (c.reasonPart)) << preset.error;
    }
    EXPECT_TRUE (parseLfoPreset ("{\"shape\": " + manyPoints (LfoFileLimits::maxPointsPerCurve) + "}").preset.has_value())
        << "exactly the cap is fine";

    // A preset may come without any curve, but a wave file is nothing except its points, so a
    // missing, empty or wrongly typed list is an error here.
    const juce::String waves[] = { "{}", "{\"points\": []}", "{\"points\": 5}", "nonsense",
                                   "{\"points\": " + manyPoints (LfoFileLimits::maxPointsPerCurve + 1) + "}" };
    for (const auto& w : waves)
    {
        SCOPED_TRACE (w.substring (0, 40));
        const auto read = parseWave (w);
        EXPECT_FALSE (read.ok());
        EXPECT_TRUE (read.points.empty()) << "nothing half-loaded";
    }

    test::TempFolder temp;
    const auto& folder = temp.get();
    const auto big = folder.getChildFile ("big.gklfop");
    // Ten bytes over the limit and filled with zeros, so it is no JSON either. The reason has to
    // name the size, which shows that the size is looked at before the contents.
    juce::MemoryBlock block ((size_t) LfoFileLimits::maxFileBytes + 10, true);
    big.replaceWithData (block.getData(), block.getSize());
    EXPECT_TRUE (readLfoPresetFile (big).error.contains ("too large"));
    EXPECT_TRUE (readWaveFile (big).error.contains ("too large"));
    // A file that is not there is reported like any other failure, with a reason to show; its
    // wording is left open.
    EXPECT_TRUE (readLfoPresetFile (folder.getChildFile ("missing.gklfop")).error.isNotEmpty());
}

TEST (LfoShapeFiles, NumbersFillGapsAndTheListIgnoresCaseAndBadFiles)
{
    // The first number picks the word for the tab, the second is padded to two digits. 100 simply
    // takes three.
    EXPECT_EQ (shapeFileName (0, 7), "Shape 07.gkshape");
    EXPECT_EQ (shapeFileName (1, 100), "Depth 100.gkshape");
    EXPECT_EQ (shapeFileName (2, 1), "Speed 01.gkshape");

    test::TempFolder root;
    const auto folder = shapeLibraryFolder (root.get());
    ASSERT_TRUE (folder.isDirectory());
    ASSERT_TRUE (writeShapeFile (folder.getChildFile ("Shape 01.gkshape"), engines::lfoShapeSine(), false));
    ASSERT_TRUE (writeShapeFile (folder.getChildFile ("Shape 03.gkshape"), engines::lfoShapeSaw(), false));
    // 01 and 03 are taken, so the gap at 02 is used before 04.
    EXPECT_EQ (nextShapeFile (folder, 0).getFileName(), "Shape 02.gkshape");

    ASSERT_TRUE (writeShapeFile (folder.getChildFile ("Depth 01.gkshape"), engines::lfoShapeTriangle(), true));
    ASSERT_TRUE (writeShapeFile (folder.getChildFile ("speed 01.gkshape"), engines::lfoShapeFlat(), true));
    ASSERT_TRUE (writeShapeFile (folder.getChildFile ("Speed 02.gkshape"), engines::lfoShapeFlat(), true));
    (folder.getChildFile ("One point.gkshape")).replaceWithText ("{\"points\": [{\"t\": 0, \"v\": 0}]}");
    (folder.getChildFile ("Garbage.gkshape")).replaceWithText ("{{{{");
    (folder.getChildFile ("No range.gkshape")).replaceWithText ("{\"points\": [{\"t\": 0, \"v\": -1}, {\"t\": 1, \"v\": 1}]}");

    // Files without a usable curve are left out without an error: one point is too few and "{{{{"
    // is no JSON. One bad file must not hide the others.
    const auto entries = listSavedShapes (folder);
    juce::StringArray names;
    for (const auto& e : entries)
        names.add (e.name);
    // "speed 01" stands before "Speed 02" because case is ignored. Sorted by character code, the
    // lower-case name would come last.
    EXPECT_EQ (names.joinIntoString ("|"), "Depth 01|No range|Shape 01|Shape 03|speed 01|Speed 02");
    EXPECT_TRUE (entries[0].range01);
    EXPECT_FALSE (entries[1].range01) << "no \"range01\": a -1..1 shape";
    EXPECT_TRUE (samePoints (entries[2].points, engines::lfoShapeSine()));
}

TEST (LfoShapeFiles, SavedShapesConvertBetweenRangesAndWaveFilesRoundTrip)
{
    std::vector<model::PitchPoint> envelope (3);
    envelope[1].time = 0.5;
    envelope[1].pitch = 0.5;
    envelope[1].handleOutY = 0.2;
    envelope[2].time = 1.0;
    envelope[2].pitch = 1.0;
    // The two flags say whether the source and the target use 0..1, and the last two numbers are
    // the limits of the canvas. A value v becomes 2v - 1, so 0.5 gives 0.0. A handle is only
    // scaled, from 0.2 to 0.4.
    const auto asShape = convertSavedShape (envelope, true, false, -1.0, 1.0);
    EXPECT_EQ (asShape[0].pitch, -1.0);
    EXPECT_EQ (asShape[1].pitch, 0.0);
    EXPECT_EQ (asShape[1].handleOutY, 0.4);
    EXPECT_EQ (asShape[2].pitch, 1.0);
    // The way back halves what was doubled. With these numbers nothing is lost to rounding, so
    // even the exact comparison holds.
    const auto back = convertSavedShape (asShape, false, true, 0.0, 1.0);
    EXPECT_TRUE (samePoints (back, envelope));
    // Source and target share a range here, so nothing is scaled and only the limits can change
    // the curve: 1.7 comes down to 1.0.
    auto overshoot = engines::lfoShapeSine();
    overshoot[1].pitch = 1.7;
    overshoot[1].handleOutY = 3.0;
    const auto held = convertSavedShape (overshoot, false, false, -1.0, 1.0);
    EXPECT_EQ (held[1].pitch, 1.0) << "values are held to the canvas range";
    EXPECT_EQ (held[1].handleOutY, 3.0) << "handles are not";

    test::TempFolder temp;
    const auto& folder = temp.get();
    // The extension given is replaced here too, so the file is read back as "wave.gkwav".
    ASSERT_TRUE (writeWaveFile (folder.getChildFile ("wave.json"), envelope));
    const auto file = folder.getChildFile ("wave.gkwav");
    const auto text = file.loadFileAsString();
    EXPECT_LT (text.indexOf ("\"points\""), text.indexOf ("\"version\": 1"));
    const auto read = readWaveFile (file);
    ASSERT_TRUE (read.ok()) << read.error;
    EXPECT_TRUE (samePoints (read.points, envelope)) << "a 0..1 curve keeps its values";
}

TEST (LfoShapeFiles, ADeletedShapeGoesToTheTrashWhereItCanBeRestored)
{
    test::TempFolder temp;
    // Only named, not created: the trash has to make every folder it needs below it.
    const auto dataHome = temp.get().getChildFile ("data");
    const auto previous = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    const auto folder = shapeLibraryFolder (temp.get());
    const auto file = folder.getChildFile ("Shape 01.gkshape");
    ASSERT_TRUE (writeShapeFile (file, engines::lfoShapeSine(), false));

    EXPECT_TRUE (trashSavedShape (file)) << "the trash folders are made when missing";
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (dataHome.getChildFile ("Trash/files/Shape 01.gkshape").existsAsFile());
    // The info file beside the trashed one records where it came from. Without its Path entry a
    // file manager could not put the shape back.
    EXPECT_TRUE (dataHome.getChildFile ("Trash/info/Shape 01.gkshape.trashinfo").loadFileAsString().contains ("Path="));
    EXPECT_TRUE (listSavedShapes (folder).empty());

    // A trash that cannot be written keeps the shape where it was.
    ASSERT_TRUE (writeShapeFile (file, engines::lfoShapeSine(), false));
    // An ordinary file stands where the data folder should be, so no folder can be made below it.
    // Unlike removed write permission, this also stops a user with full rights.
    const auto blocked = temp.get().getChildFile ("blocked");
    blocked.replaceWithText ("a file where the trash folder would be");
    ::setenv ("XDG_DATA_HOME", blocked.getFullPathName().toRawUTF8(), 1);
    // A failed move has to be reported and must leave the shape in place; it must not fall back to
    // deleting it.
    EXPECT_FALSE (trashSavedShape (file));
    EXPECT_TRUE (file.existsAsFile());
    // Empty text means the variable was not set before, so it is removed and not left behind
    // empty.
    if (previous.isEmpty())
        ::unsetenv ("XDG_DATA_HOME");
    else
        ::setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
}

TEST (LfoPresetFile, TheFolderIsListedByName)
{
    test::TempFolder temp;
    const auto folder = lfoPresetsFolder (temp.get());
    // Written out of order, so the list has to sort. Numbers count by value, which puts "Arp 9"
    // before "Arp 10", and case is ignored, or "pad" would not be compared fairly with the
    // capitals.
    for (const char* name : { "pad", "Bell", "Arp 10", "Arp 9" })
        ASSERT_TRUE (writeLfoPresetFile (folder.getChildFile (name), LfoPreset {}));
    juce::StringArray names;
    for (const auto& f : listLfoPresetFiles (folder))
        names.add (lfoPresetName (f));
    EXPECT_EQ (names.joinIntoString ("|"), "Arp 9|Arp 10|Bell|pad");
}

TEST (LfoFiles, BytesThatAreNotUtf8AreReadAsTheChecksSawThem)
{
    // Stray continuation bytes that the library's own UTF-8 reading would take for digits: a
    // twenty-digit "number" the checks before the parser never saw (it overflowed the parser).
    std::string bytes ("[");
    // 0xb7 is 0x80 + 0x37, and 0x37 is the digit 7 in ASCII. A reader that drops the high bits of
    // such a stray byte therefore sees a number where the file has none.
    bytes.append (90, '\xb7');
    bytes += "{\"points\": [1]}";
    test::TempFolder temp;
    const auto shapes = shapeLibraryFolder (temp.get());
    // The same bytes go through all three readers, written as raw data so that no text conversion
    // alters them on the way to the file.
    for (const auto& file : { shapes.getChildFile ("Shape 01.gkshape"), temp.get().getChildFile ("a.gklfop"),
                              temp.get().getChildFile ("a.gkwav") })
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    // The listing drops the file while the two readers below report failure: each has to come
    // through without passing the run of bytes on as a number.
    EXPECT_TRUE (listSavedShapes (shapes).empty());
    EXPECT_FALSE (readLfoPresetFile (temp.get().getChildFile ("a.gklfop")).preset.has_value());
    EXPECT_FALSE (readWaveFile (temp.get().getChildFile ("a.gkwav")).ok());
}
