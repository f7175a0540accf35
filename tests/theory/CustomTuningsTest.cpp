/*
 * Checks how custom tunings are named, written as JSON, read back, listed, deleted and imported
 * from Scala files. The fixture points the app's root folder at a temporary one, so saving,
 * loading and deleting meet in a real folder on disk. Most tests build a definition in code, save
 * it, load the folder as a list sorted by file name, and compare fields or paths. Loading fills in
 * tuningFilePath, which ties a definition to its file: later saves and deletes go by that path,
 * not by the name.
 */
#include "platform/AppFolders.h"
#include "support/TempFolder.h"
#include "support/WaitingPipe.h"
#include "theory/CustomTunings.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace glimmerkey::theory;
using glimmerkey::platform::AppFolders;

namespace
{
class CustomTuningsTest : public ::testing::Test
{
protected:
    // Members are built before the constructor body runs, so temp already exists here.
    CustomTuningsTest() { AppFolders::overrideRootForTesting (temp.get()); }
    // The body of a destructor runs before its members are destroyed, so the override is lifted
    // while temp is still there.
    ~CustomTuningsTest() override { AppFolders::overrideRootForTesting ({}); }

    // Puts text into the tunings folder directly, past the writer, for entries that
    // saveCustomTuning would not produce. A failed ASSERT leaves just this helper, not the calling
    // test.
    void writeRaw (const juce::String& fileName, const juce::String& text)
    {
        ASSERT_TRUE (tuningsFolder().getChildFile (fileName).replaceWithText (text));
    }

    glimmerkey::test::TempFolder temp;
};

// Sets no scale, map or file path. Two calls with the same name give equal definitions, which the
// collision test needs to show that an identical tuning reuses its file.
TuningDefinition plainTuning (const juce::String& name)
{
    TuningDefinition d;
    d.name = name;
    d.category = "Custom";
    d.builtIn = false;
    d.centOffsets = { 0, -10.5, 3 };
    return d;
}
} // namespace

TEST_F (CustomTuningsTest, FolderLivesUnderTheUserDataFolder)
{
    const auto folder = tuningsFolder();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getFileName(), "tunings");
    EXPECT_TRUE (folder.isAChildOf (temp.get()));
}

TEST_F (CustomTuningsTest, FileNamesAreSanitised)
{
    EXPECT_EQ (customTuningFileName ("A/B:C d"), "A_B_C_d.gktune");
    EXPECT_EQ (customTuningFileName ("a\\b*c?d\"e<f>g|h"), "a_b_c_d_e_f_g_h.gktune");
    EXPECT_EQ (customTuningFileName ("tab\there\nnewline"), "tab_here_newline.gktune");
    EXPECT_EQ (customTuningFileName (""), "Custom.gktune");
    // Each slash becomes an underscore, giving ".._.._etc_passwd", and then the leading dot is
    // replaced too. The other dots stay, as no separator is left for them to act on.
    EXPECT_EQ (customTuningFileName ("../../etc/passwd"), "_._.._etc_passwd.gktune");
    EXPECT_EQ (customTuningFileName (".hidden"), "_hidden.gktune");
    // 400 two-byte letters come to 800 bytes, so the limit has to be kept in bytes and not in
    // characters.
    EXPECT_LE (customTuningFileName (juce::String::repeatedString ("\xc3\xa9", 400)).getNumBytesAsUTF8(), 255u);
}

// A Scala file's description names its tuning. One of 236 bytes or more made the save's hidden
// temporary file pass the 255 bytes a file name may hold ("Could not save the tuning"), and the
// name was cut a character at a time (20,000 characters took 1.9 s). Every name saves, under a
// file name of its first 120 bytes, and the whole name stays inside the file.
TEST_F (CustomTuningsTest, EveryNameSavesUnderAShortFileNameAndKeepsItsWholeSelf)
{
    const juce::String letter ("A"), accented (juce::CharPointer_UTF8 ("\xc3\xa9"));
    // The cut falls at 120 bytes but never inside a letter: 60 two-byte letters fill it exactly,
    // while "B" and 59 of them stop at 119, because a 60th would end at byte 121. An empty
    // fileName means the name depends on a collision and is checked after the loop.
    const struct
    {
        const char* what;
        juce::String name;
        juce::String fileName;
    } cases[] = {
        { "236 letters", juce::String::repeatedString (letter, 236), juce::String::repeatedString (letter, 120) + ".gktune" },
        { "80,000 letters", juce::String::repeatedString (letter, 80000), {} },
        { "two-byte letters, cut between letters", juce::String::repeatedString (accented, 200), juce::String::repeatedString (accented, 60) + ".gktune" },
        { "an odd cut", "B" + juce::String::repeatedString (accented, 200), "B" + juce::String::repeatedString (accented, 59) + ".gktune" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto saved = saveCustomTuning (plainTuning (c.name));
        ASSERT_TRUE (saved.existsAsFile()) << saved.getFullPathName();
        // Allows for a collision number of up to four digits after the 120 bytes: 120 + 12 = 132.
        EXPECT_LE (saved.getFileName().getNumBytesAsUTF8(), 120u + std::strlen ("_9999.gktune"));
        if (c.fileName.isNotEmpty())
            EXPECT_EQ (saved.getFileName(), c.fileName);
        EXPECT_EQ (customTuningFromJson (saved.loadFileAsString())->name, c.name);
    }
    // 80,000 letters share their first 120 with 236: a file of its own, the other stays.
    const auto loaded = loadCustomTunings();
    // The list is sorted by file name, so the 236-letter tuning comes first and the numbered file
    // of the 80,000-letter one second.
    ASSERT_EQ (loaded.size(), 4u);
    EXPECT_EQ (juce::File (loaded[1].tuningFilePath).getFileName(), juce::String::repeatedString (letter, 120) + "_2.gktune");
}

TEST_F (CustomTuningsTest, JsonWritesTheMembersInOrderOnOneLine)
{
    const auto plain = customTuningToJson (plainTuning ("Plain"));
    EXPECT_FALSE (plain.containsChar ('\n'));
    auto parsed = juce::JSON::parse (plain);
    const auto& props = parsed.getDynamicObject()->getProperties();
    // Members left at their defaults, such as the scale and the map, are not written, so a plain
    // tuning has five.
    ASSERT_EQ (props.size(), 5);
    const char* order[] = { "name", "category", "rootDependent", "numIntervals", "centOffsets" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (props.getName (i).toString(), order[i]);

    auto full = plainTuning ("Full");
    // The six values set from here on each add one member after the first five, at indexes 5 to
    // 10, which makes eleven.
    full.sourcePath = "/x/y.scl";
    full.scaleCents = { 0, 100 };
    full.periodCents = 1300;
    full.kbmMiddleNote = 62;
    full.kbmShiftCents = 15.5;
    full.kbmName = "map";
    // Assigning to parsed lets go of the first object, so props refers to nothing from here on and
    // the members are fetched anew as all.
    parsed = juce::JSON::parse (customTuningToJson (full));
    const auto& all = parsed.getDynamicObject()->getProperties();
    ASSERT_EQ (all.size(), 11);
    EXPECT_EQ (all.getName (5).toString(), "sourcePath");
    EXPECT_EQ (all.getName (10).toString(), "kbmName");
    // Whole numbers must be written without a decimal point, or they would parse back as doubles.
    EXPECT_TRUE (all["numIntervals"].isInt());
    EXPECT_TRUE (all["kbmMiddleNote"].isInt());
}

TEST_F (CustomTuningsTest, ReaderAppliesDefaultsAndRules)
{
    // One JSON text and the fields expected from it. A middle of -1 means no keyboard map.
    struct Case
    {
        const char* what;
        const char* json;
        juce::String name;
        bool rootDependent;
        int numIntervals;
        std::vector<double> scale;
        double period;
        int middle;
    };
    // Where a member is missing or of the wrong type, the expected value is the default: "Custom",
    // root-dependent, 12 intervals, no scale, a period of 1200 and no map. A scale that is present
    // sets the interval count, with the added 0 included: [100,250] becomes three entries, and an
    // empty list gives 0 rather than 12.
    const Case cases[] = {
        { "category is always Custom", R"({"name":"H","category":"Historical"})", "H", true, 12, {}, 1200, -1 },
        { "bare array keeps defaults", "[1,2,3]", "Custom", true, 12, {}, 1200, -1 },
        { "scale gets a leading 0", R"({"scaleCents":[100,250]})", "Custom", true, 3, { 0, 100, 250 }, 1200, -1 },
        { "empty scale", R"({"scaleCents":[]})", "Custom", true, 0, {}, 1200, -1 },
        { "map forces not root-dependent", R"({"kbmMiddleNote":62,"rootDependent":true})", "Custom", false, 12, {}, 1200, 62 },
        { "wrong types fall back", R"({"name":5,"rootDependent":"yes","numIntervals":"x","kbmMiddleNote":"60"})", "Custom", true, 12, {}, 1200, -1 },
        { "out-of-range middle key ignored", R"({"kbmMiddleNote":500})", "Custom", true, 12, {}, 1200, -1 },
        { "huge interval count capped", R"({"numIntervals":2000000000})", "Custom", true, 4096, {}, 1200, -1 },
        { "period kept as read", R"({"scaleCents":[0,700],"periodCents":1902})", "Custom", true, 2, { 0, 700 }, 1902, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto d = customTuningFromJson (c.json);
        // Must stay an ASSERT, as the lines below dereference d.
        ASSERT_TRUE (d.has_value());
        EXPECT_EQ (d->name, c.name);
        EXPECT_EQ (d->category, "Custom");
        EXPECT_FALSE (d->builtIn);
        EXPECT_EQ (d->rootDependent, c.rootDependent);
        EXPECT_EQ (d->numIntervals, c.numIntervals);
        EXPECT_EQ (d->scaleCents, c.scale);
        EXPECT_EQ (d->periodCents, c.period);
        EXPECT_EQ (d->kbmMiddleNote, c.middle);
    }

    // Text that holds no JSON value, or just null, gives no definition at all, unlike the bare
    // array above, which reads as a default tuning.
    for (const char* bad : { "", "null", "{not json", "   " })
        EXPECT_FALSE (customTuningFromJson (bad).has_value()) << bad;

    // Deep nesting is refused before the (recursive) parser sees it.
    EXPECT_FALSE (customTuningFromJson (juce::String::repeatedString ("[", 200000)).has_value());
    // Brackets inside a string are text and not nesting, and a few real levels in centOffsets are
    // allowed, so this file has to be accepted with its name whole.
    const auto nested = R"({"name":"[[[[ in a string ]]]]","centOffsets":[[[1]]]})";
    ASSERT_TRUE (customTuningFromJson (nested).has_value());
    EXPECT_EQ (customTuningFromJson (nested)->name, "[[[[ in a string ]]]]");
}

TEST_F (CustomTuningsTest, SaveAndLoadRoundTripSortedByFileName)
{
    // 3/2 is 1200 * log2(1.5) = 701.955 cents and lands at index 1, behind the leading 0. The
    // closing 2/1 is not part of the list, so two entries are expected below.
    auto scale = TuningDefinition::fromScala ("Zeta scale\n2\n3/2\n2/1\n", "z", "/scales/zeta.scl");
    auto mapped = scale;
    mapped.name = "Alpha @ map";
    mapped.kbmMiddleNote = 62;
    mapped.kbmShiftCents = 15.64;
    mapped.kbmName = "map";
    ASSERT_NE (saveCustomTuning (scale), juce::File());
    ASSERT_NE (saveCustomTuning (mapped), juce::File());
    ASSERT_NE (saveCustomTuning (plainTuning ("Middle")), juce::File());
    // Three entries that loading must pass over: text that does not parse, a name with a leading
    // dot, and another extension. The dotted one holds valid JSON, so its name alone has to keep
    // it out.
    writeRaw ("broken.gktune", "{ nope");
    writeRaw (".leftover_temp.gktune", "{\"name\":\"half-written\"}");
    writeRaw ("ignored.txt", "{}");

    const auto loaded = loadCustomTunings();
    ASSERT_EQ (loaded.size(), 3u);
    // Saved as Zeta, Alpha, Middle but listed by file name, so the order does not depend on when a
    // file was written.
    EXPECT_EQ (loaded[0].name, "Alpha @ map");
    EXPECT_EQ (loaded[1].name, "Middle");
    EXPECT_EQ (loaded[2].name, "Zeta scale");

    EXPECT_FALSE (loaded[0].rootDependent);
    EXPECT_EQ (loaded[0].kbmMiddleNote, 62);
    EXPECT_NEAR (loaded[0].kbmShiftCents, 15.64, 1e-12);
    EXPECT_EQ (loaded[0].kbmName, "map");
    EXPECT_EQ (loaded[1].centOffsets, (std::vector<double> { 0, -10.5, 3 }));
    EXPECT_EQ (loaded[2].scaleCents.size(), 2u);
    EXPECT_NEAR (loaded[2].scaleCents[1], 701.955, 1e-3);
    EXPECT_EQ (loaded[2].sourcePath, "/scales/zeta.scl");
    for (const auto& d : loaded)
    {
        EXPECT_EQ (d.category, "Custom");
        EXPECT_FALSE (d.builtIn);
        // The path must be set on loading, because editing and deleting find the file through it.
        EXPECT_TRUE (juce::File (d.tuningFilePath).existsAsFile());
    }

    const auto text = tuningsFolder().getChildFile ("Middle.gktune").loadFileAsString();
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.startsWith ("\xef\xbb\xbf"));
}

TEST_F (CustomTuningsTest, NameCollisionsNeverOverwriteAnotherTuning)
{
    const auto first = saveCustomTuning (plainTuning ("A B"));
    auto other = plainTuning ("A_B");
    other.centOffsets = { 7 };
    // "A B" and "A_B" both turn into A_B.gktune. The contents differ, so the second tuning gets
    // the suffix _2 and the first file is left alone.
    const auto second = saveCustomTuning (other);
    EXPECT_EQ (first.getFileName(), "A_B.gktune");
    EXPECT_EQ (second.getFileName(), "A_B_2.gktune");

    // Saving the identical tuning again reuses its file instead of piling up copies.
    EXPECT_EQ (saveCustomTuning (plainTuning ("A B")), first);

    auto loaded = loadCustomTunings();
    ASSERT_EQ (loaded.size(), 2u);

    // Editing a loaded tuning writes back to its own file.
    auto edited = loaded[1];
    edited.centOffsets = { 1, 2, 3 };
    EXPECT_EQ (saveCustomTuning (edited).getFullPathName(), edited.tuningFilePath);
    EXPECT_EQ (loadCustomTunings().size(), 2u);
}

TEST_F (CustomTuningsTest, DeleteActsOnTheTuningsOwnFile)
{
    saveCustomTuning (plainTuning ("A B"));
    auto other = plainTuning ("A_B");
    other.centOffsets = { 7 };
    saveCustomTuning (other);

    auto loaded = loadCustomTunings();
    ASSERT_EQ (loaded.size(), 2u);
    // Deleting must go by path: the name "A_B" of this tuning leads to A_B.gktune, which belongs
    // to the other one.
    EXPECT_TRUE (deleteCustomTuning (loaded[1]));
    loaded = loadCustomTunings();
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0].name, "A B");

    // Built-ins, unsaved tunings and files outside the folder are refused.
    EXPECT_FALSE (deleteCustomTuning (builtInTunings()[0]));
    // Shares its name with the tuning still on disk but has no path, so the name alone must not be
    // enough to delete a file.
    EXPECT_FALSE (deleteCustomTuning (plainTuning ("A B")));
    // Lies in the parent of the tunings folder, with the right extension and an existing path, so
    // its location is the sole reason to refuse it.
    const auto outside = temp.get().getChildFile ("outside.gktune");
    outside.replaceWithText ("{}");
    auto stray = plainTuning ("x");
    stray.tuningFilePath = outside.getFullPathName();
    EXPECT_FALSE (deleteCustomTuning (stray));
    EXPECT_TRUE (outside.existsAsFile());
}

TEST_F (CustomTuningsTest, ScalaImportStoresReadableFilesOnly)
{
    const auto data = juce::File (GK_TEST_DATA_DIR).getChildFile ("theory");
    const auto refused = importScalaFile (data.getChildFile ("description_only.scl"));
    EXPECT_FALSE (refused.ok);
    EXPECT_EQ (refused.message, "Not a readable Scala file: description_only.scl");
    // A refused import must leave no file behind in the folder.
    EXPECT_TRUE (loadCustomTunings().empty());

    const auto imported = importScalaFile (data.getChildFile ("werckmeister_crlf.scl"));
    ASSERT_TRUE (imported.ok);
    EXPECT_TRUE (juce::File (imported.definition.tuningFilePath).existsAsFile());
    const auto loaded = loadCustomTunings();
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0].name, imported.definition.name);
    EXPECT_EQ (loaded[0].scaleCents.size(), 12u);
    // sourcePath keeps the place of the Scala file, while tuningFilePath points to the stored copy
    // in the tunings folder.
    EXPECT_EQ (loaded[0].sourcePath, data.getChildFile ("werckmeister_crlf.scl").getFullPathName());
}

TEST_F (CustomTuningsTest, ImportingAnEditedScaleOfATakenNameReplacesThatTuning)
{
    const auto scale = temp.get().getChildFile ("mine.scl");
    // Writes a three-note scale in which just the middle note varies. As in writeRaw, a failed
    // ASSERT leaves the lambda and not the test.
    const auto write = [&scale] (const char* third) {
        ASSERT_TRUE (scale.replaceWithText (juce::String ("! mine.scl\nMy fifths\n3\n!\n100.0\n") + third + "\n2/1\n"));
    };
    write ("701.955");
    const auto first = importScalaFile (scale);
    ASSERT_TRUE (first.ok) << first.message;
    write ("696.578");
    const auto second = importScalaFile (scale);
    ASSERT_TRUE (second.ok) << second.message;

    // Importing differs from saving here: saveCustomTuning would give changed contents under a
    // taken name a numbered file, whereas a second import writes to the same one.
    EXPECT_EQ (second.definition.tuningFilePath, first.definition.tuningFilePath);
    const auto loaded = loadCustomTunings();
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0].name, first.definition.name);
    ASSERT_EQ (loaded[0].scaleCents.size(), 3u);
    // With the leading 0 the list is 0, 100 and the varied note, so index 2 shows which version
    // was kept.
    EXPECT_NEAR (loaded[0].scaleCents[2], 696.578, 1e-6);
}

// The tunings folder is read whenever a tuning list opens: a pipe named like a tuning (here through
// a link, as any folder entry may be) waited there for a writer and froze the window.
TEST_F (CustomTuningsTest, APipeInTheTuningsFolderIsPassedOverUnopened)
{
    glimmerkey::test::WaitingPipe pipe ("held.gktune");
    ASSERT_TRUE (pipe.wasMade());
    ASSERT_NE (saveCustomTuning (plainTuning ("Kept")), juce::File());
    // The link has the tuning extension, so its name does not exclude it: the loader has to look
    // at what kind of entry it is before opening it.
    ASSERT_TRUE (pipe.file().createSymbolicLink (tuningsFolder().getChildFile ("piped.gktune"), true));

    const auto loaded = loadCustomTunings();
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0].name, "Kept");
    EXPECT_FALSE (pipe.someoneWaited());
}
