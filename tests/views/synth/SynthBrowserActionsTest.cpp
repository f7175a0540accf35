/*
 * Exercises the synth browser's scan buttons, entry choice and column menu through
 * SynthBrowserActions alone, with no view built. A fixture hands one process-wide Preferences
 * object to both the scanner and the actions, and gives the scanner a temporary folder holding a
 * single plugin. Scans report back while messages are pumped, so the tests wait on a flag or on
 * the scanner's results before they read the outcome.
 */
#include "views/synth/SynthBrowserActions.h"

#include "hosting/scanner/PluginScanner.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct SynthBrowser : ::testing::Test
{
    SynthBrowser()
    {
        // Preferences and the quick scan result are shared by the whole process, so what an
        // earlier test left in them is cleared here.
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        prefs::Preferences::instance().synthGuideAddress.clear();
        hosting::PluginScanner::resetSharedQuickResultForTesting();
        // This empty folder is all the scans can find; the entry counts of 1 below rest on it.
        root.get().getChildFile ("vst3/Vital.vst3").createDirectory();
        actions.setScanner (scanner.get());
        actions.refreshSynthList = [this] { ++refreshes; };
    }

    ~SynthBrowser() override
    {
        // The scanner ends while the app folders still point into the temporary root.
        scanner.reset();
        platform::AppFolders::overrideRootForTesting ({});
    }

    // Declared before the scanner, whose initialiser reads it, and therefore destroyed after it.
    test::TempFolder root;
    std::unique_ptr<hosting::PluginScanner> scanner = std::make_unique<hosting::PluginScanner> (glimmerkey::prefs::Preferences::instance(),
        [dir = root.get().getChildFile ("vst3")] { return juce::Array<juce::File> { dir }; });
    SynthBrowserActions actions { glimmerkey::prefs::Preferences::instance() };
    int refreshes = 0;
};

bool waitFor (const std::function<bool()>& done)
{
    return test::runMessagesUntil (done, 2000);
}
} // namespace

TEST_F (SynthBrowser, EachScanButtonIsOneShotUntilItsWorkerReportsBack)
{
    actions.startPluginScan (true);
    actions.startPluginScan (true); // ignored: one scan
    EXPECT_EQ (actions.quickButton.text, "Scanning...");
    EXPECT_FALSE (actions.quickButton.enabled);
    ASSERT_TRUE (waitFor ([&] { return ! actions.quickScanRunning; }));
    EXPECT_EQ (actions.quickButton.text, "Quick Scan");
    EXPECT_TRUE (actions.quickButton.enabled);
    // One refresh for two start calls shows that the second started nothing.
    EXPECT_EQ (refreshes, 1);
    EXPECT_EQ (scanner->entries().size(), 1);

    actions.finishDeepScanConfirm (false); // Cancel starts nothing
    EXPECT_FALSE (actions.deepScanRunning);

    actions.finishDeepScanConfirm (true);
    EXPECT_EQ (actions.deepButton.text, "Scanning...");
    EXPECT_FALSE (actions.deepButton.enabled);
    // A deep scan locks both buttons, and both come back when it ends.
    EXPECT_FALSE (actions.quickButton.enabled);
    ASSERT_TRUE (waitFor ([&] { return ! actions.deepScanRunning; }));
    EXPECT_EQ (actions.deepButton.text, "Deep Scan");
    EXPECT_TRUE (actions.quickButton.enabled && actions.deepButton.enabled);
    EXPECT_TRUE (scanner->hasDeepScanResults());
}

TEST_F (SynthBrowser, AViewClosedDuringADeepScanMissesOnlyTheFinish)
{
    auto closing = std::make_unique<SynthBrowserActions> (glimmerkey::prefs::Preferences::instance());
    closing->setScanner (scanner.get());
    closing->finishDeepScanConfirm (true);
    // The scan was only just started; the scanner belongs to the fixture and carries on without
    // its requester.
    closing.reset();
    ASSERT_TRUE (waitFor ([&] { return scanner->hasDeepScanResults(); }));
    // Keeps pumping after the results are in, so a finish still queued for the destroyed object
    // would arrive inside this test.
    test::runMessagesFor (50);
    EXPECT_EQ (scanner->entries().size(), 1);
}

TEST_F (SynthBrowser, ChoosingAnEntryPicksTheRightInstrument)
{
    juce::StringArray calls;
    actions.onBuiltInSynth = [&] { calls.add ("synth"); };
    actions.onBuiltInSampler = [&] { calls.add ("sampler"); };
    actions.onPluginFileChosen = [&] (const juce::File& f) { calls.add (f.getFileName()); };
    // An empty path means the built-in synth, and a last path part equal to the sentinel means the
    // sampler, with either kind of slash. The missing file and the relative path call nothing, so
    // five paths give three calls.
    for (const auto* path : { "", "/x/__glimmerkey_sampler_sentinel__", "C:\\x\\__glimmerkey_sampler_sentinel__",
                              "/nowhere/Gone.vst3", "relative.vst3" })
        actions.chooseBrowserEntry (path);
    actions.chooseBrowserEntry (root.get().getChildFile ("vst3/Vital.vst3").getFullPathName());
    EXPECT_EQ (calls, juce::StringArray ({ "synth", "sampler", "sampler", "Vital.vst3" }));
}

TEST_F (SynthBrowser, ColumnMenuMovesASynthAndBackToTheDatabasesRating)
{
    hosting::PluginEntry vital { "Vital", "/opt/Vital.vst3", 3, "", false };
    hosting::PluginEntryList one;
    one.add (vital);
    scanner->mergeEntries (one);
    // An entry without a path gets no menu, so the built-in cannot be moved.
    EXPECT_TRUE (actions.columnMenu ({ "Built-in", "", 0, "", false }).empty());

    auto menu = actions.columnMenu (vital);
    ASSERT_EQ (menu.size(), 4u);
    EXPECT_EQ (menu[0].text, "Vital");
    EXPECT_TRUE (menu[1].enabled && menu[2].enabled);
    // The last item undoes a move, so it stays disabled until an override exists.
    EXPECT_FALSE (menu[3].enabled);

    // The choice is the index in the menu: item 2 stands for column 1, and the override is stored
    // under the lower-case name.
    actions.applyColumnChoice ("Vital", 2);
    EXPECT_EQ (scanner->entriesInColumn (1).size(), 1);
    EXPECT_EQ (prefs::Preferences::instance().synthTierOverrides.at ("vital"), 1);
    menu = actions.columnMenu (vital);
    EXPECT_TRUE (menu[2].ticked);
    EXPECT_FALSE (menu[2].enabled);
    EXPECT_TRUE (menu[3].enabled);

    actions.applyColumnChoice ("Vital", 0); // dismissed
    EXPECT_EQ (refreshes, 1);
    actions.applyColumnChoice ("Vital", 3);
    // The entry was merged with tier 3 but lands in column 0: without an override the database's
    // rating decides.
    EXPECT_EQ (scanner->entriesInColumn (0).size(), 1);
    EXPECT_TRUE (prefs::Preferences::instance().synthTierOverrides.empty());
}
