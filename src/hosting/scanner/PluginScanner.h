#pragma once

#include "hosting/scanner/PluginEntry.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "hosting/scanner/SynthCatalogue.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::hosting
{
/** Finds the VST3 instruments installed on the computer and sorts each into one of the synth
    browser's four columns (MPE compatible, basic MIDI only, not compatible or effect, unknown).

    The quick scan probes a few paths per catalogue row and keeps its result in quick_scan.cache,
    shared with the other instances in the process; the deep scan walks the scan folders and keeps
    scan_results.cache. The catalogue, the downloaded guides and the user's column choices decide
    each entry's column and note. No module is opened: finding a plug-in needs only its bundle.

    One scanner per processor, created and destroyed on the message thread. Its three workers
    (quick scan, deep scan, guide download) are joined by the destructor; their results reach the
    message thread only through posted callbacks. Lock order: the scan mutex, then the shared quick
    result's mutex or the data mutex; the callback state's mutex before the data mutex. */
class PluginScanner final : public PluginScannerControls
{
public:
    using PluginEntry = hosting::PluginEntry;
    using FolderSource = std::function<juce::Array<juce::File>()>;

    /** Shared with every callback a worker posts: touches the scanner only while `scanner` is set. */
    struct AsyncCallbackState
    {
        std::mutex mutex;
        PluginScanner* scanner = nullptr;
        juce::WebInputStream* download = nullptr;
    };

    /** `folders` gives the scan folders (the system's VST3 folders and the user's in `preferences`
        by default); `guideAddress` is where the synth guides are fetched from (the preference by
        default). The column choices are read from `preferences`, which outlives the scanner. */
    explicit PluginScanner (const prefs::Preferences& preferences, FolderSource folders = {},
                            std::optional<juce::String> guideAddress = {});
    ~PluginScanner() override;

    bool hasEntries() const override;
    bool hasDeepScanResults() const override;
    PluginEntryList entries() const override;
    PluginEntryList entriesInColumn (int tier) const override;
    /** Called on the message thread after downloaded guides changed the list. */
    void setOnChange (std::function<void()> callback) override;

    /** The quick scan (on the quick-scan worker). Returns at once while another scan runs. */
    void runQuickScan (bool force);
    /** The deep scan (on the deep-scan worker): waits for a running quick scan, then replaces the
        list with what the walk found. */
    void runDeepScan();
    /** Fills the list from scan_results.cache; false while a scan runs, or when it lists nothing. */
    bool loadScanResultsCache() override;
    /** The same on the quick-scan worker (the file may be large, and is outside text); `finished`
        is posted to the message thread with the result. */
    void startCacheLoadWorker (std::function<void (bool loaded)> finished) override;

    /** Starts a worker in its slot, joining the previous one first; `finished` is posted to the
        message thread as the worker's last step. */
    void startQuickScanWorker (bool force, std::function<void()> finished) override;
    void startDeepScanWorker (std::function<void()> finished) override;

    /** Adds entries to the list, classifies, sorts and removes duplicates. */
    void mergeEntries (const PluginEntryList& added);
    /** Guides, then column choices, on each entry (with copies of the maps). */
    void applyGuidesAndOverrides (PluginEntryList& list) const;

    /** The user's column choices: a copy of the preference, taken again after each change. */
    TierOverrideMap tierOverrides() const override;
    /** Copies the preference "synthTierOverrides" and classifies the whole list again. */
    void reloadTierOverrides() override;

    RemoteGuideMap remoteGuides() const;
    /** The guide text the synth notices show for a name (remote when not blank, else built-in). */
    juce::String guideTextFor (const juce::String& synthName) const override;

    /** Loads the stored guides and starts their download, once per scanner. */
    void ensureGuidesLoaded();

    /** The data mutex: guards the list, the change callback, the deep-results flag and the maps. */
    std::recursive_mutex& dataMutex() const noexcept override { return data; }

    /** Forgets the quick result shared between the instances of this process (tests). */
    static void resetSharedQuickResultForTesting();

private:
    void publishQuickResult (const juce::String& signature, const PluginEntryList& list);
    void quickScanLocked (bool force);
    void setEntries (PluginEntryList list);
    void startGuideWorker();
    static void downloadRemoteGuides (std::shared_ptr<AsyncCallbackState> state, juce::String address,
                                      const std::atomic<bool>* closing);
    static void remoteGuidesArrived (const std::shared_ptr<AsyncCallbackState>& state, RemoteGuideMap guides);
    static void postToMessageThread (std::function<void()> job);

    FolderSource folderSource;
    juce::String guideAddress;

    std::atomic<bool> closing { false };
    std::thread quickWorker, deepWorker, guideWorker;
    std::mutex scanMutex;
    mutable std::recursive_mutex data;
    std::shared_ptr<AsyncCallbackState> callbackState = std::make_shared<AsyncCallbackState>();

    PluginEntryList list;
    std::function<void()> onChange;
    bool deepResults = false;
    const prefs::Preferences& preferences;
    TierOverrideMap overrides;
    RemoteGuideMap remote;
    std::atomic<bool> guidesStarted { false };

    JUCE_DECLARE_NON_COPYABLE (PluginScanner)
};
} // namespace glimmerkey::hosting
