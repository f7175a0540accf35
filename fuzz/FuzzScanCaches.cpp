// The plug-in scanner's files in the data folder, read as the synth browser and the scans read
// them: the first byte picks the file (the deep scan's results, the quick scan's cache, the local
// effect list, a bundle's module description), the rest is its content.
#include "support/FuzzJuce.h"

#include "hosting/LoadBreadcrumbs.h"
#include "hosting/scanner/BundleClassifier.h"
#include "hosting/scanner/QuickScanCache.h"
#include "hosting/scanner/ScanFiles.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "platform/AppFolders.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    const auto root = glimmerkey::fuzz::scratchFile ("root", nullptr, 0).getSiblingFile ("data");
    root.createDirectory();
    glimmerkey::platform::AppFolders::overrideRootForTesting (root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::hosting;
    if (size < 1)
        return 0;
    const auto* content = data + 1;
    const auto length = size - 1;
    switch (data[0] % 4)
    {
        case 0:
            ScanFiles::scanResultsCache().replaceWithData (content, length);
            ScanResultsCache::read();
            break;
        case 1:
        {
            ScanFiles::quickScanCache().replaceWithData (content, length);
            PluginEntryList entries;
            QuickScanCache::read ({}, entries, false);
            LoadBreadcrumbs::logFile().deleteFile(); // every read leaves a line in it
            break;
        }
        case 2:
        {
            ScanFiles::fxCache().replaceWithData (content, length);
            BundleClassifier classifier;
            PluginEntry entry { "Fuzz", "/opt/vst3/Fuzz.vst3", 3, "", false };
            classifier.classify (entry);
            break;
        }
        default:
        {
            const auto bundle = glimmerkey::fuzz::scratchFile ("Fuzz.vst3", nullptr, 0);
            bundle.deleteRecursively();
            bundle.createDirectory();
            bundle.getChildFile ("moduleinfo.json").replaceWithData (content, length);
            BundleClassifier::moduleInfoNamesEffect (bundle);
            break;
        }
    }
    return 0;
}
