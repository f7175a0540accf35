// A scanner closed while its workers run, and the cache load that must not wait for a scan.
#include "ScannerSandbox.h"
#include "prefs/Preferences.h"

#include "hosting/scanner/QuickScanCache.h"
#include "hosting/scanner/ScanFiles.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "support/GivenUpPosts.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace glimmerkey;

namespace
{
/** Scan folders that take a while to list: `entered` is set when a scan asks for them, and the
    answer comes `holdMs` later (or as soon as `release` is set). */
struct SlowFolders
{
    juce::File root;
    std::atomic<bool> entered { false }, release { false };
    int holdMs = 400;

    hosting::PluginScanner::FolderSource source()
    {
        return [this] {
            entered = true;
            const auto start = std::chrono::steady_clock::now();
            while (! release && std::chrono::steady_clock::now() - start < std::chrono::milliseconds (holdMs))
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            return juce::Array<juce::File> { root.getChildFile ("vst3") };
        };
    }

    bool awaitEntered()
    {
        return test::pumpUntil ([this] { return entered.load(); }, 5000);
    }
};

/** The names a cache file lists, read back as the next session would read it. */
juce::StringArray cachedNames (bool deep)
{
    hosting::PluginEntryList listed;
    if (deep)
        listed = hosting::ScanResultsCache::read();
    else
        hosting::QuickScanCache::read ({}, listed, false);
    return test::ScannerSandbox::names (listed);
}

std::uint32_t millisecondsToDestroy (std::unique_ptr<hosting::PluginScanner>& scanner)
{
    const auto start = juce::Time::getMillisecondCounter();
    scanner.reset();
    return juce::Time::getMillisecondCounter() - start;
}
} // namespace

TEST (PluginScanner, ClosingMidScanEndsTheWorkerAndKeepsTheCaches)
{
    struct Case
    {
        const char* name;
        bool deep;
    };
    for (const auto& c : { Case { "quick", false }, Case { "deep", true } })
    {
        SCOPED_TRACE (c.name);
        test::ScannerSandbox box;
        box.bundle ("vst3/Vital.vst3");
        box.scanner()->runQuickScan (false);
        box.scanner()->runDeepScan();
        const auto cache = c.deep ? hosting::ScanFiles::scanResultsCache() : hosting::ScanFiles::quickScanCache();
        const auto before = cache.loadFileAsString();
        ASSERT_EQ (cachedNames (c.deep), juce::StringArray ("Vital")); // names are stored encoded, not as plain text

        // What a finished scan would find now differs from the caches.
        box.bundle ("vst3/Diva.vst3");
        hosting::PluginScanner::resetSharedQuickResultForTesting();
        SlowFolders folders { box.root.get() };
        auto scanner = std::make_unique<hosting::PluginScanner> (glimmerkey::prefs::Preferences::instance(), folders.source());
        if (c.deep)
            scanner->startDeepScanWorker ({});
        else
            scanner->startQuickScanWorker (true, {});
        ASSERT_TRUE (folders.awaitEntered());

        EXPECT_LT (millisecondsToDestroy (scanner), 2000u);
        test::pumpFor (50);
        EXPECT_EQ (cache.loadFileAsString(), before) << "a closed scan never writes a partial result";

        // The quick result shared by the process is free again: the next scanner scans.
        auto next = box.scanner();
        next->runQuickScan (true);
        EXPECT_TRUE (test::ScannerSandbox::names (next->entries()).contains ("Diva"));
    }
}

TEST (PluginScanner, CacheLoadDuringAScanGivesUpAtOnceAndLoadsAfterIt)
{
    test::ScannerSandbox box;
    box.bundle ("vst3/Vital.vst3");
    box.scanner()->runDeepScan();
    ASSERT_TRUE (hosting::ScanFiles::scanResultsCache().loadFileAsString().contains ("Vital"));

    SlowFolders folders { box.root.get() };
    folders.holdMs = 5000;
    hosting::PluginScanner scanner (glimmerkey::prefs::Preferences::instance(), folders.source());
    bool finished = false;
    scanner.startDeepScanWorker ([&finished] { finished = true; });
    ASSERT_TRUE (folders.awaitEntered());

    // The message thread never waits for the scan: the load is refused while it runs.
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (scanner.loadScanResultsCache());
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 200u);
    EXPECT_FALSE (scanner.hasEntries());

    folders.release = true;
    ASSERT_TRUE (test::pumpUntil ([&finished] { return finished; }, 10000));
    EXPECT_TRUE (scanner.loadScanResultsCache());
    EXPECT_EQ (test::ScannerSandbox::names (scanner.entries()), juce::StringArray ("Vital"));
}

// The plug-in list shows a scan running until its worker's finished callback comes: each of the
// three workers' callbacks comes when memory stays short for longer than a post made at the
// worker's end would wait (it was given up, and the list said it was scanning for ever).
TEST (PluginScanner, EachWorkersFinishedCallbackComesWhenEveryLatePostIsGivenUp)
{
    test::ScannerSandbox box;
    box.bundle ("vst3/Vital.vst3");
    box.scanner()->runDeepScan(); // a results cache for the cache load to find
    auto scanner = box.scanner();
    const testsupport::GivenUpPosts givenUp;

    bool quick = false, deep = false, cacheAnswered = false, cacheLoaded = false;
    scanner->startQuickScanWorker (true, [&quick] { quick = true; });
    EXPECT_TRUE (test::pumpUntil ([&] { return quick; }, 10000)) << "the quick scan never finished";
    scanner->startDeepScanWorker ([&deep] { deep = true; });
    EXPECT_TRUE (test::pumpUntil ([&] { return deep; }, 10000)) << "the deep scan never finished";
    scanner->startCacheLoadWorker ([&] (bool loaded) {
        cacheAnswered = true;
        cacheLoaded = loaded;
    });
    EXPECT_TRUE (test::pumpUntil ([&] { return cacheAnswered; }, 10000)) << "the cache load never answered";
    EXPECT_TRUE (cacheLoaded);
    EXPECT_EQ (test::ScannerSandbox::names (scanner->entries()), juce::StringArray ("Vital"));
}
