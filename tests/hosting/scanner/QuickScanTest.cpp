/*
 * Covers the quick scan, the merging of duplicate entries and the cache that lets a later process
 * skip the probing. An unforced quick scan has three sources, tried here in turn by three
 * scanners: a real probe, the result shared inside the process, and the cache file with its
 * signature of the scan folders. The tests tell them apart by the breadcrumb lines, since the
 * entries come out alike.
 */
#include "ScannerSandbox.h"

#include "hosting/scanner/PluginEntry.h"
#include "hosting/scanner/QuickScanCache.h"
#include "hosting/scanner/ScanFiles.h"

using namespace glimmerkey;
using hosting::PluginEntry;
using hosting::PluginEntryList;
using hosting::QuickScanCache;

TEST (PluginEntries, DuplicatesKeepVst3OverAudioUnitAndTheSmallerTier)
{
    // Names are compared without case or outer spaces, so four entries are the same Synth. /c
    // wins: a VST3 beats an Audio Unit even when that has tier 0, and among the two VST3s tier 1
    // beats 3. The two Others tie at 3 and the first stays. A winner takes the place where its
    // name first appeared.
    auto list = test::ScannerSandbox::list ({
        { "Synth", "/a/Synth.component", 0, "", true }, { "Other", "/a/Other.vst3", 3, "", false },
        { " synth ", "/b/Synth.vst3", 3, "", false },   { "SYNTH", "/c/Synth.vst3", 1, "", false },
        { "Other", "/d/Other.vst3", 3, "", false },      { "synth", "/e/Synth.component", 0, "", true },
    });
    hosting::PluginEntries::dedupe (list);
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[0].path, "/c/Synth.vst3");
    EXPECT_EQ (list[1].path, "/a/Other.vst3");

    // Reading stops at the first character that is no digit, no digits at all give 0, and a number
    // too large for an int becomes the largest int.
    for (const auto& [field, tier] : std::vector<std::pair<juce::String, int>> {
             { " 2", 2 }, { "-1", -1 }, { "+3x", 3 }, { "abc", 0 }, { "", 0 }, { "99999999999999", 2147483647 } })
        EXPECT_EQ (hosting::PluginEntries::readTier (field), tier) << field;
}

TEST (QuickScan, FirstRunProbesAndASecondInstanceTakesItsResult)
{
    test::ScannerSandbox box;
    box.bundle ("vst3/Surge XT.vst3");              // directly in the scan folder, other case
    box.bundle ("vst3/Vital/Vital.vst3");           // in the folder named after it
    box.bundle ("vst3/Vendor/Diva.vst3");           // in another direct sub-folder
    box.bundle ("vst3/Vendor/Deeper/Serum.vst3");   // two folders down: not probed
    box.bundle ("vst3/Unknown Thing.vst3");         // no catalogue row
    box.bundle ("vst3/Ozone.vst3");                 // an effect row: never probed
    box.bundle ("vst3/synplant.vst3");              // the row with a display name

    auto first = box.scanner();
    first->runQuickScan (false);
    const auto found = first->entries();
    EXPECT_EQ (test::ScannerSandbox::names (found), juce::StringArray ({ "Diva", "Surge XT", "Synplant 2", "Vital" }));
    EXPECT_EQ (found[1].tier, 0);
    EXPECT_EQ (found[1].note, "STATUS: Enable MPE");
    EXPECT_FALSE (found[1].audioUnit);
    EXPECT_FALSE (first->hasDeepScanResults());

    auto log = box.breadcrumbs();
    EXPECT_TRUE (log.contains ("  [scan] no cache file yet\r\n"));
    EXPECT_TRUE (log.contains ("  [scan] cache miss - quick scan runs\r\n"));
    EXPECT_TRUE (log.contains ("  [scan] quick scan done: 4 entries, cache saved -> "
                               + hosting::ScanFiles::quickScanCache().getFullPathName()));

    auto second = box.scanner();
    second->runQuickScan (false);
    EXPECT_EQ (second->entries(), found);
    EXPECT_TRUE (box.breadcrumbs().contains ("  [scan] another instance's quick results: 4 entries, no scan\r\n"));

    // A later process (no shared result) takes the cache.
    hosting::PluginScanner::resetSharedQuickResultForTesting();
    // Without the reset above, this scanner would take the shared result as the second one did,
    // and the cache would not be read. Nothing in the folders has changed, so the signature still
    // matches.
    auto third = box.scanner();
    third->runQuickScan (false);
    EXPECT_EQ (test::ScannerSandbox::names (third->entries()), test::ScannerSandbox::names (found));
    EXPECT_TRUE (box.breadcrumbs().contains ("  [scan] cache hit (signature matches): 4 entries, no scan\r\n"));
}

TEST (QuickScan, ABundleAlreadyListedIsNotAddedTwice)
{
    test::ScannerSandbox box;
    const auto vital = box.bundle ("vst3/Vital.vst3");
    auto scanner = box.scanner();
    scanner->mergeEntries (test::ScannerSandbox::list ({ { "vital", vital.getFullPathName(), 3, "", false } }));
    scanner->runQuickScan (true);
    EXPECT_TRUE (box.breadcrumbs().contains ("  [scan] forced quick scan\r\n"));
    ASSERT_EQ (scanner->entries().size(), 1);
    EXPECT_EQ (scanner->entries()[0].tier, 0); // classified by the merge
}

TEST (QuickScanCache, SignatureFollowsTheScanFoldersTopLevelOnly)
{
    test::ScannerSandbox box;
    const auto folder = box.folder ("vst3");
    const auto sub = box.folder ("vst3/Vendor");
    const juce::Array<juce::File> folders { folder };
    // Set after Vendor was made, because adding a sub-folder changes the folder's own time. The
    // value is in milliseconds and a whole 1000 seconds, so a file system that keeps whole seconds
    // returns it unchanged.
    folder.setLastModificationTime (juce::Time (1000000));
    const auto before = QuickScanCache::signature (folders);
    EXPECT_EQ (before, "quick-v2\n" + folder.getFullPathName().toLowerCase() + "@1000000");

    sub.getChildFile ("New.vst3").createDirectory();
    EXPECT_EQ (QuickScanCache::signature (folders), before);
    folder.getChildFile ("New.vst3").createDirectory();
    EXPECT_NE (QuickScanCache::signature (folders), before);
    // A missing folder is kept in the signature with time 0, so the signature changes once the
    // folder appears.
    EXPECT_EQ (QuickScanCache::signature ({ box.root / "missing" }), "quick-v2\n" + (box.root / "missing").getFullPathName().toLowerCase() + "@0");
}

TEST (QuickScanCache, ReadsBackWhatStillExistsAndRefusesForeignFiles)
{
    test::ScannerSandbox box;
    const auto kept = box.bundle ("vst3/Kept|Odd\nName.vst3");
    const auto gone = box.bundle ("vst3/Gone.vst3");
    // Kept is marked as an Audio Unit although its path ends in .vst3: the flag must come from the
    // stored field, not from the extension.
    const auto written = test::ScannerSandbox::list ({ { "Kept", kept.getFullPathName(), 1, juce::String::fromUTF8 (u8"note with | and \u00fc"), true },
                                    { "Gone", gone.getFullPathName(), 0, "", false } });
    ASSERT_TRUE (QuickScanCache::write ("sig", written));
    EXPECT_TRUE (hosting::ScanFiles::quickScanCache().loadFileAsString().endsWith ("|VST3\r\n"));

    PluginEntryList read;
    ASSERT_TRUE (QuickScanCache::read ("sig", read, true));
    EXPECT_EQ (read, written);
    EXPECT_FALSE (box.breadcrumbs().contains ("dropped"));

    gone.deleteRecursively();
    read.clear();
    ASSERT_TRUE (QuickScanCache::read ("sig", read, true));
    ASSERT_EQ (read.size(), 1);
    EXPECT_TRUE (box.breadcrumbs().contains ("  [scan] 1 cached entries dropped: their files no longer exist\r\n"));

    EXPECT_FALSE (QuickScanCache::read ("other", read, true));
    EXPECT_TRUE (box.breadcrumbs().contains ("cache signature differs (a scan folder changed since it was written)"));
    // With the last argument false a different signature is accepted. The format line is still
    // checked, as the V1 file below shows.
    EXPECT_TRUE (QuickScanCache::read ("other", read, false));

    const auto file = hosting::ScanFiles::quickScanCache();
    const auto text = file.loadFileAsString();
    file.replaceWithText ("GLIMMERKEY_QUICK_V1" + text.fromFirstOccurrenceOf ("\r\n", true, false));
    EXPECT_FALSE (QuickScanCache::read ("sig", read, false));
    EXPECT_TRUE (box.breadcrumbs().contains ("  [scan] cache file unreadable / old format\r\n"));

    // Broken fields: too few, bad Base64, relative and removed paths.
    file.replaceWithText (juce::String (QuickScanCache::header) + "\r\nc2ln\r\n1|a|b\r\n0|@@@|"
                          + juce::Base64::toBase64 ("relative/x.vst3") + "|@@|VST3\r\n2|x|"
                          + juce::Base64::toBase64 (gone.getFullPathName()) + "||AU\r\n");
    // The three rows fail one by one: the first has too few fields, the second a relative path,
    // the third the path of the bundle deleted above. A read that keeps no entry answers false,
    // while one survivor was enough for true earlier.
    EXPECT_FALSE (QuickScanCache::read ("sig", read, true));
    EXPECT_TRUE (box.breadcrumbs().contains ("  [scan] cache listed no plugin that still exists\r\n"));
}
