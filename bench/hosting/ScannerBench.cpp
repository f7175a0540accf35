// The plug-in scanner: a deep scan of a large tree with the file system's cache warm, and the
// catalogue lookup that classifies every entry.
#include "hosting/scanner/PluginScanner.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "hosting/scanner/SynthCatalogue.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"

#include <benchmark/benchmark.h>

namespace
{
/** 10,000 entries under one scan folder: 100 vendor folders, each with 40 bundles (a third of them
    with a module description), 40 other files and a nested folder holding 18 more, plus decoys. */
struct ScanTree
{
    ScanTree()
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting (root);
        glimmerkey::prefs::Preferences::resetForTesting();
        glimmerkey::prefs::Preferences::instance().synthGuideAddress.clear();
        const auto scan = root.getChildFile ("vst3");
        int entries = 0;
        for (int v = 0; v < 100; ++v)
        {
            const auto vendor = scan.getChildFile ("Vendor " + juce::String (v));
            const auto nested = vendor.getChildFile ("Extras/Deep");
            nested.createDirectory();
            entries += 3;
            for (int i = 0; i < 40; ++i)
            {
                const auto bundle = vendor.getChildFile ("Synth " + juce::String (v) + "-" + juce::String (i) + ".vst3");
                bundle.getChildFile ("Contents/x86_64-linux").createDirectory();
                if (i % 3 == 0)
                    bundle.getChildFile ("Contents/Resources/moduleinfo.json").create();
                vendor.getChildFile ("readme " + juce::String (i) + ".txt").create();
                entries += 2;
            }
            for (int i = 0; i < 18; ++i)
                nested.getChildFile ("Extra " + juce::String (v) + "-" + juce::String (i) + ".vst3").createDirectory();
            entries += 18;
        }
        for (; entries < 10000; ++entries)
            scan.getChildFile ("decoy " + juce::String (entries)).create();
    }

    ~ScanTree()
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting ({});
        root.deleteRecursively();
    }

    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-" + juce::Uuid().toString());
};

void BM_DeepScanOf10000Entries (benchmark::State& state)
{
    ScanTree tree;
    const auto folder = tree.root.getChildFile ("vst3");
    glimmerkey::hosting::PluginScanner scanner (glimmerkey::prefs::Preferences::instance(), [folder] { return juce::Array<juce::File> { folder }; });
    scanner.runDeepScan(); // warms the file system's cache
    for (auto _ : state)
        scanner.runDeepScan();
    state.counters["entries"] = (double) scanner.entries().size();
}
BENCHMARK (BM_DeepScanOf10000Entries)->Unit (benchmark::kMillisecond)->Iterations (5);

void BM_CatalogueLookup (benchmark::State& state)
{
    using glimmerkey::hosting::SynthCatalogue;
    const auto& table = SynthCatalogue::builtInGuides();
    // Exact, longest prefix, longest start, and no match (both fuzzy passes over the whole table).
    const juce::String names[] = { "massive x", "serum 2 fx", "pigm", "no such synth at all" };
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (SynthCatalogue::find (table, names[i++ & 3]));
}
BENCHMARK (BM_CatalogueLookup)->Unit (benchmark::kMicrosecond);

/** A scan results field of 64 KB of per cent signs and wide characters, as a damaged or hostile
    cache holds it. */
void BM_ScanCacheLongFieldDecode (benchmark::State& state)
{
    const juce::String wide (juce::CharPointer_UTF8 ("\xc3\xa9%\xe2\x82\xac%25"));
    const auto field = juce::String::repeatedString (wide, 65536 / 10);
    for (auto _ : state)
        benchmark::DoNotOptimize (glimmerkey::hosting::ScanResultsCache::unescapeField (field));
    state.counters["bytes"] = (double) field.getNumBytesAsUTF8();
}
BENCHMARK (BM_ScanCacheLongFieldDecode)->Unit (benchmark::kMicrosecond);
} // namespace
