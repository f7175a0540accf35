/*
 * Runs a scanner over sandbox folders and checks what a deep scan lists, how entries get their
 * tier and note, and what the results cache gives back. A test first lays out bundles, module
 * info, effect list and column choices, because the scan reads them, and then compares entries by
 * name. The cache tests also write the file by hand, which fixes its line format: tier, name,
 * path, note and an AU mark, split by '|'. The last tests change column choices and reload them
 * without scanning.
 */
#include "ScannerSandbox.h"

#include "hosting/scanner/ScanFiles.h"
#include "hosting/scanner/ScanFolders.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "prefs/Preferences.h"

#include <unistd.h>

using namespace glimmerkey;
using hosting::PluginEntryList;

namespace
{
const hosting::PluginEntry* named (const PluginEntryList& list, const juce::String& name)
{
    for (const auto& e : list)
        if (e.name == name)
            return &e;
    return nullptr;
}

// The sub-categories are pasted into the JSON as they come, so a caller supplies the quotes and
// commas itself. With inResources false the file lands at the root of the bundle, the older
// layout.
void writeModuleInfo (const juce::File& bundle, const juce::String& subCategories, bool inResources = true)
{
    const auto file = inResources ? bundle.getChildFile ("Contents/Resources/moduleinfo.json") : bundle.getChildFile ("moduleinfo.json");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("{ \"Name\": \"x\", \"Classes\": [ { \"Sub Categories\": [ " + subCategories + " ] } ] }");
}
} // namespace

TEST (DeepScan, WalksFourFoldersDownAndKeepsOneEntryPerName)
{
    test::ScannerSandbox box;
    box.bundle ("vst3/a/b/c/d/Four Down.vst3");
    box.bundle ("vst3/a/b/c/d/e/Five Down.vst3");
    box.bundle ("vst3/Synth.vst3");
    box.bundle ("more/Synth.vst3");            // same key in a later folder: the first one stays
    box.bundle ("vst3/Synth.component");       // second key, merged away as an Audio Unit
    box.bundle ("vst3/Empty.vst3", false);     // a bundle without a binary still names a plug-in
    box.bundle ("vst3/Glimmerkey MIDI FX.vst3"); // never itself
    box.bundle ("vst3/Inner.vst3/Contents/Nested.vst3"); // bundles are not descended into
    box.folder ("vst3/.hidden/Hidden.vst3");

    // A link back up must not walk forever.
    ASSERT_EQ (::symlink (box.folder ("vst3/a").getFullPathName().toRawUTF8(),
                          (box.root / "vst3/a/b/loop").getFullPathName().toRawUTF8()), 0);

    // The order matters: vst3 comes before more, which decides the Synth.vst3 that stays. The test
    // never makes the third folder, so a missing one must not stop the scan.
    auto scanner = box.scanner ({ "vst3", "more", "not there" });
    scanner->runDeepScan();
    const auto list = scanner->entries();
    // Four Down sits in a/b/c/d, four folders below vst3, and is found; Five Down is one folder
    // deeper and is not. Hidden shows that folders starting with a dot are searched too.
    EXPECT_EQ (test::ScannerSandbox::names (list),
               juce::StringArray ({ "Empty", "Four Down", "Hidden", "Inner", "Synth" }));
    EXPECT_EQ (named (list, "Synth")->path, (box.root / "vst3/Synth.vst3").getFullPathName());
    EXPECT_FALSE (named (list, "Synth")->audioUnit);
    EXPECT_TRUE (scanner->hasDeepScanResults());
    EXPECT_EQ (hosting::ScanResultsCache::read(), list);
}

// No row here has both a catalogue guide and a column choice, so this test does not settle which
// of the two wins. AColumnChoiceReclassifiesTheListAtOnce does: there a choice moves Vital out of
// the catalogue's column.
TEST (DeepScan, ClassifiesByGuideThenChoiceThenModuleInfoThenEffectList)
{
    test::ScannerSandbox box;
    writeModuleInfo (box.bundle ("vst3/Reverb Box.vst3"), "\"Fx\", \"Reverb\"");
    writeModuleInfo (box.bundle ("vst3/Both Ways.vst3"), "\"Instrument\", \"Fx\"");
    writeModuleInfo (box.bundle ("vst3/Old Layout.vst3"), "\"Delay\"", false);
    writeModuleInfo (box.bundle ("vst3/Vital.vst3"), "\"Fx\"");      // the catalogue decides
    writeModuleInfo (box.bundle ("vst3/Chosen.vst3"), "\"EQ\"");     // so does the user's column
    const auto listed = box.bundle ("vst3/Listed.vst3");
    const auto capitals = box.bundle ("vst3/Capitals.vst3");
    box.bundle ("vst3/Plain.vst3");
    // A line is a path and a kind. Listed has two, other and then a padded fx, and becomes an
    // effect, so a later line counts and spaces around the kind do not. Capitals is written with
    // its upper-case letters and must not match: the list is expected to hold lower-case paths.
    hosting::ScanFiles::fxCache().replaceWithText (
        listed.getFullPathName().toLowerCase() + "|other\n" + listed.getFullPathName().toLowerCase() + "| fx \n"
        + capitals.getFullPathName() + "|fx\n" + (box.root / "vst3/both ways.vst3").getFullPathName().toLowerCase()
        + "|instrument\n" + (box.root / "vst3/both ways.vst3").getFullPathName().toLowerCase() + "|fx\n");
    prefs::Preferences::instance().synthTierOverrides["chosen"] = 0;

    auto scanner = box.scanner();
    scanner->runDeepScan();
    const auto list = scanner->entries();

    // Tier 3 with an empty note is what remains when nothing decides, as for Plain. Vital's note
    // is read from the catalogue itself, so rewording that guide does not break the row.
    const struct
    {
        const char* name;
        int tier;
        juce::String note;
    } expected[] = {
        { "Reverb Box", 2, "Effect plugin" }, { "Both Ways", 3, "" },  { "Old Layout", 2, "Effect plugin" },
        { "Vital", 0, hosting::SynthCatalogue::builtInGuides().at ("vital").note },
        { "Chosen", 0, hosting::SynthCatalogue::columnSetByYou },      { "Listed", 2, "Effect plugin" },
        { "Capitals", 3, "" },                 { "Plain", 3, "" },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        const auto* entry = named (list, e.name);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->tier, e.tier);
        EXPECT_EQ (entry->note, e.note);
    }
}

TEST (DeepScan, NothingFoundWritesAnEmptyCacheThatLoadsAsNothing)
{
    test::ScannerSandbox box;
    box.folder ("vst3");
    auto scanner = box.scanner();
    EXPECT_FALSE (scanner->loadScanResultsCache());
    scanner->runDeepScan();
    // The scan leaves a file of zero bytes rather than none, and the next scanner treats it like a
    // missing one: loading answers false.
    EXPECT_TRUE (hosting::ScanFiles::scanResultsCache().existsAsFile());
    EXPECT_EQ (hosting::ScanFiles::scanResultsCache().getSize(), 0);
    EXPECT_FALSE (box.scanner()->loadScanResultsCache());
}

TEST (ScanResultsCache, LoadsOddNamesAndSkipsBrokenLines)
{
    test::ScannerSandbox box;
    const auto written = test::ScannerSandbox::list ({ { "Pipe|Name", "/opt/x|y/Pipe|Name.vst3", 1, "100% sure", false },
                                    { "Line\r\nBreak", "/opt/Line\nBreak.vst3", 3, "", true } });
    ASSERT_TRUE (hosting::ScanResultsCache::write (written));
    EXPECT_EQ (hosting::ScanResultsCache::read(), written);

    // Lines of an older file: plain fields, missing ones, junk.
    hosting::ScanFiles::scanResultsCache().replaceWithText (
        "0|Vital|/opt/Vital.vst3\r\nbad line\r\n\r\n x|Odd|/opt/Odd%20Name.vst3|a note|AU|extra\r\n2|Rel|relative.vst3\r\n");
    // Two of the five lines survive. The first has three fields, so its note is empty and it is no
    // Audio Unit. The x line has no number for a tier and reads as 0, and its extra field is
    // ignored. The line without separators, the empty one and the one with a relative path are
    // dropped.
    const auto read = hosting::ScanResultsCache::read();
    ASSERT_EQ (read.size(), 2);
    EXPECT_EQ (read[0], (hosting::PluginEntry { "Vital", "/opt/Vital.vst3", 0, "", false }));
    EXPECT_EQ (read[1], (hosting::PluginEntry { "Odd", "/opt/Odd%20Name.vst3", 0, "a note", true }));

    // Loading classifies: the catalogue row and the user's column choice apply.
    auto scanner = box.scanner();
    ASSERT_TRUE (scanner->loadScanResultsCache());
    EXPECT_EQ (scanner->entries()[1].tier, 0);
    EXPECT_TRUE (scanner->hasDeepScanResults());
}

TEST (ScanResultsCache, LongFieldsOfEscapesAndWideCharactersDecodeInOnePass)
{
    // A 64 KB name of '%' signs (the file that took a minute to open the browser), and fields
    // mixing escapes with characters of two, three and four bytes: each decodes to what was
    // written, and escapes cut short or unknown stay as they are.
    const juce::String wide (juce::CharPointer_UTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9"));
    // Built in one go: the library's repeatedString appends piece by piece, finding the end each time.
    const auto repeated = [] (const juce::String& piece, int times)
    {
        juce::StringArray pieces;
        pieces.ensureStorageAllocated (times);
        for (int i = 0; i < times; ++i)
            pieces.add (piece);
        return pieces.joinIntoString ({});
    };
    struct Case
    {
        const char* name;
        juce::String field, decoded;
    };
    // A piece of the second row is 3 wide characters and 12 characters of escapes; 4000 of them
    // make 60000 characters that decode to 4000 x 7 = 28000. Hex digits count in either case. %41
    // has two hex digits and stays all the same, as it stands for none of '|', CR, LF and '%'.
    const Case cases[] = {
        { "64 KB of per cent signs", repeated ("%", 65536), repeated ("%", 65536) },
        { "escapes among wide characters", repeated (wide + "%7c%0D%0a%25", 4000), repeated (wide + "|\r\n%", 4000) },
        { "a wide character after a per cent sign", "%" + wide + "%2", "%" + wide + "%2" },
        { "an escape at the very end", "x%7C", "x|" },
        { "an unknown escape", "%41%7", "%41%7" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (hosting::ScanResultsCache::unescapeField (c.field), c.decoded);
    }

    // Through the file: the hostile cache's line, and a written one round trip.
    test::ScannerSandbox box;
    hosting::ScanFiles::scanResultsCache().replaceWithText ("0|" + repeated ("%", 64000) + "|/opt/Long.vst3|\r\n");
    const auto read = hosting::ScanResultsCache::read();
    ASSERT_EQ (read.size(), 1);
    EXPECT_EQ (read[0].name.length(), 64000);
    const auto written = test::ScannerSandbox::list ({ { repeated (wide + "%|", 3000), "/opt/" + wide + ".vst3", 1, "", false } });
    ASSERT_TRUE (hosting::ScanResultsCache::write (written));
    EXPECT_EQ (hosting::ScanResultsCache::read(), written);
}

TEST (PluginScanner, AColumnChoiceReclassifiesTheListAtOnce)
{
    test::ScannerSandbox box;
    auto scanner = box.scanner();
    scanner->mergeEntries (test::ScannerSandbox::list ({ { "Vital", "/opt/Vital.vst3", 3, "", false }, { "Homebrew", "/opt/Homebrew.vst3", 3, "", false } }));
    EXPECT_EQ (scanner->entriesInColumn (0).size(), 1);

    auto& overrides = prefs::Preferences::instance().synthTierOverrides;
    overrides["vital"] = 1;
    overrides["homebrew"] = 0;
    scanner->reloadTierOverrides();
    EXPECT_EQ (test::ScannerSandbox::names (scanner->entriesInColumn (0)), juce::StringArray ({ "Homebrew" }));
    EXPECT_EQ (test::ScannerSandbox::names (scanner->entriesInColumn (1)), juce::StringArray ({ "Vital" }));

    overrides.clear();
    scanner->reloadTierOverrides();
    // Vital goes from 1 back to the catalogue's 0. Homebrew has no row to go back to, so it keeps
    // the 0 its former choice gave it, not the 3 it came with.
    EXPECT_EQ (test::ScannerSandbox::names (scanner->entriesInColumn (0)), juce::StringArray ({ "Homebrew", "Vital" }));
}

TEST (PluginScanner, ColumnChoicesAndScanFoldersComeFromThePreferencesItIsGiven)
{
    // A store apart from the process's: its column choice classifies the list, its scan path is
    // searched, and the process's store (holding neither) is never read.
    test::ScannerSandbox box;
    prefs::Preferences own;
    own.synthTierOverrides["vital"] = 1;
    own.customScanPaths = { box.folder ("mine").getFullPathName(), "relative/not/searched" };
    hosting::PluginScanner scanner (own);
    scanner.mergeEntries (test::ScannerSandbox::list ({ { "Vital", "/opt/Vital.vst3", 3, "", false } }));
    scanner.reloadTierOverrides();
    EXPECT_EQ (test::ScannerSandbox::names (scanner.entriesInColumn (1)), juce::StringArray ({ "Vital" }));
    EXPECT_TRUE (prefs::Preferences::instance().synthTierOverrides.empty());

    // The given path goes after the defaults, and the relative one is dropped. The place matters
    // because a deep scan keeps the first bundle it finds under a name.
    auto expected = hosting::ScanFolders::defaults();
    expected.add (box.folder ("mine"));
    EXPECT_EQ (hosting::ScanFolders::fromPreferences (own), expected);
}
