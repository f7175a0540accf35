/*
 * Fills one plug-in list from a quick probe, a deep folder walk or a saved cache, and places its
 * entries by guides and tier overrides. scanMutex lets one of these jobs run at a time, while the
 * data lock covers short reads and swaps of the list, guides and overrides. The first job also
 * starts a guide download, whose result is posted to the message thread and classifies the list
 * again. Quick results are shared between the scanners of the process through one locked record.
 */
#include "hosting/scanner/PluginScanner.h"

#include "hosting/scanner/BundleClassifier.h"
#include "hosting/scanner/BundleWalk.h"
#include "hosting/scanner/GuideDownload.h"
#include "hosting/scanner/QuickProbe.h"
#include "hosting/scanner/QuickScanCache.h"
#include "hosting/scanner/RemoteGuides.h"
#include "hosting/scanner/ScanFiles.h"
#include "hosting/scanner/ScanFolders.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "prefs/Preferences.h"
#include "platform/PostFromAnyThread.h"
#include "platform/PreparedReply.h"

#include <juce_events/juce_events.h>

#include <condition_variable>

namespace glimmerkey::hosting
{
namespace
{
/** The last quick result of any instance in this process, and whether a quick scan runs. */
struct QuickScanShared
{
    // Guards the fields below; a thread waiting on `changed` sleeps until `running` is false.
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    bool hasResults = false;
    juce::String signature;
    PluginEntryList entries;

    static QuickScanShared& instance()
    {
        static QuickScanShared shared;
        return shared;
    }
};

/** Clears the shared running flag and wakes the waiters however the probe ends. */
struct SharedRunningFlag
{
    ~SharedRunningFlag()
    {
        auto& shared = QuickScanShared::instance();
        {
            // Without the lock, a waiter that had just read `running` as true could miss the
            // wake-up and sleep on.
            const std::lock_guard<std::mutex> lock (shared.mutex);
            shared.running = false;
        }
        shared.changed.notify_all();
    }
};

// Joining a thread that was never started throws, and destroying or assigning over a joinable one
// ends the process.
void joinIfJoinable (std::thread& worker)
{
    if (worker.joinable())
        worker.join();
}
} // namespace

// Without a folder source, the preferences are read anew at each scan, so changed folders count
// from the next one. They are held by reference and must outlive the scanner. A given address
// replaces the stored one even when it is empty.
PluginScanner::PluginScanner (const prefs::Preferences& preferenceStore, FolderSource folders, std::optional<juce::String> address)
    : folderSource (folders ? std::move (folders) : FolderSource ([&preferenceStore] { return ScanFolders::fromPreferences (preferenceStore); })),
      guideAddress (address ? *address : preferenceStore.synthGuideAddress),
      preferences (preferenceStore)
{
    callbackState->scanner = this;
    overrides = preferences.synthTierOverrides;
}

PluginScanner::~PluginScanner()
{
    // Set before the joins, because the workers watch it to stop early.
    closing = true;
    // The scan workers are joined before guideWorker, since a scan still running may be the one
    // that starts it.
    joinIfJoinable (quickWorker);
    joinIfJoinable (deepWorker);
    {
        const std::lock_guard<std::mutex> lock (callbackState->mutex);
        // The download thread clears this pointer under the same mutex before its stream is
        // destroyed, so a non-null pointer means a live stream.
        if (callbackState->download != nullptr)
            callbackState->download->cancel();
    }
    joinIfJoinable (guideWorker);
    const std::lock_guard<std::mutex> lock (callbackState->mutex);
    // A guide reply may still be queued on the message thread; it shares this state, finds null
    // and does nothing.
    callbackState->scanner = nullptr;
}

bool PluginScanner::hasEntries() const
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    return ! list.isEmpty();
}

bool PluginScanner::hasDeepScanResults() const
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    return deepResults;
}

PluginEntryList PluginScanner::entries() const
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    return list;
}

PluginEntryList PluginScanner::entriesInColumn (int tier) const
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    PluginEntryList column;
    for (const auto& entry : list)
        if (entry.tier == tier)
            column.add (entry);
    return column;
}

void PluginScanner::setOnChange (std::function<void()> callback)
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    onChange = std::move (callback);
}

TierOverrideMap PluginScanner::tierOverrides() const
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    return overrides;
}

RemoteGuideMap PluginScanner::remoteGuides() const
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    return remote;
}

juce::String PluginScanner::guideTextFor (const juce::String& synthName) const
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    return SynthCatalogue::guideTextFor (synthName, remote);
}

void PluginScanner::reloadTierOverrides()
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    overrides = preferences.synthTierOverrides;
    SynthCatalogue::classify (list, remote, overrides);
}

// Classifies with copies of the guides and overrides, so other threads can use the list while a
// long one is worked through.
void PluginScanner::applyGuidesAndOverrides (PluginEntryList& entries) const
{
    RemoteGuideMap remoteCopy;
    TierOverrideMap overridesCopy;
    {
        const std::lock_guard<std::recursive_mutex> lock (data);
        remoteCopy = remote;
        overridesCopy = overrides;
    }
    SynthCatalogue::classify (entries, remoteCopy, overridesCopy);
}

void PluginScanner::setEntries (PluginEntryList entries)
{
    const std::lock_guard<std::recursive_mutex> lock (data);
    list.swapWith (entries);
}

void PluginScanner::mergeEntries (const PluginEntryList& added)
{
    auto merged = entries();
    // Current entries go first and the sort is stable, so of two with the same name, format and
    // tier the one already listed is kept.
    merged.addArray (added);
    applyGuidesAndOverrides (merged);
    PluginEntries::sortByName (merged);
    PluginEntries::dedupe (merged);
    setEntries (std::move (merged));
}

// Locks the shared mutex itself, so the caller must have released it.
void PluginScanner::publishQuickResult (const juce::String& signature, const PluginEntryList& entries)
{
    auto& shared = QuickScanShared::instance();
    const std::lock_guard<std::mutex> lock (shared.mutex);
    shared.signature = signature;
    shared.entries = entries;
    shared.hasResults = true;
}

void PluginScanner::resetSharedQuickResultForTesting()
{
    auto& shared = QuickScanShared::instance();
    const std::lock_guard<std::mutex> lock (shared.mutex);
    shared.hasResults = false;
    shared.signature.clear();
    shared.entries.clear();
}

void PluginScanner::runQuickScan (bool force)
{
    // Gives up at once when another scan or cache load holds the mutex, even if forced, instead of
    // queueing behind it.
    std::unique_lock<std::mutex> scanLock (scanMutex, std::try_to_lock);
    if (! scanLock.owns_lock() || closing)
        return;
    quickScanLocked (force);
}

void PluginScanner::quickScanLocked (bool force)
{
    auto working = entries();
    ensureGuidesLoaded();
    const auto folders = folderSource();
    const auto signature = QuickScanCache::signature (folders);

    auto& shared = QuickScanShared::instance();
    std::unique_lock<std::mutex> sharedLock (shared.mutex);
    // One probe runs per process. If two scanners start together on the same folders, the second
    // waits here, then finds the first one's signature and merges its entries without probing. A
    // forced scan waits too, but then probes anyway.
    shared.changed.wait (sharedLock, [&] { return ! shared.running; });
    if (! force && shared.hasResults && shared.signature == signature)
    {
        const auto others = shared.entries;
        sharedLock.unlock();
        ScanFiles::log ("another instance's quick results: " + juce::String (others.size()) + " entries, no scan");
        mergeEntries (others);
        return;
    }
    shared.running = true;
    sharedLock.unlock();
    // Covers every return and exception from here on. Its destructor takes the shared mutex, so
    // that must be unlocked by then.
    const SharedRunningFlag clearRunningWhenDone;

    PluginEntryList cached;
    if (! force && QuickScanCache::read (signature, cached, true))
    {
        ScanFiles::log ("cache hit (signature matches): " + juce::String (cached.size()) + " entries, no scan");
        publishQuickResult (signature, cached);
        mergeEntries (cached);
        return;
    }

    ScanFiles::log (force ? "forced quick scan" : "cache miss - quick scan runs");
    if (! force)
    {
        PluginEntryList previous;
        if (QuickScanCache::read (signature, previous, false))
        {
            ScanFiles::log ("showing last session's list meanwhile: " + juce::String (previous.size()) + " entries");
            // Shown in this scanner only and not published, so no other scanner takes the old list
            // for a fresh result.
            mergeEntries (previous);
        }
    }

    QuickProbe probe (folders, closing);
    // When the probe reports false, the list, the shared result and the cache all stay as they
    // were.
    if (! probe.run (working))
        return;
    // A probe may have been cut short by closing, and a partial list must not be shared or saved
    // under this signature.
    if (closing)
    {
        ScanFiles::log ("quick scan ABORTED before it could save");
        return;
    }
    PluginEntries::sortByName (working);
    PluginEntries::dedupe (working);
    publishQuickResult (signature, working);
    const bool saved = QuickScanCache::write (signature, working);
    ScanFiles::log ("quick scan done: " + juce::String (working.size()) + " entries, cache "
                    + (saved ? "saved" : "NOT SAVED (write failed) - the list will be rebuilt next time") + " -> "
                    + ScanFiles::quickScanCache().getFullPathName());
    setEntries (std::move (working));
}

void PluginScanner::runDeepScan()
{
    // Waits for a running scan, where a quick scan would give up; closing is tested afterwards
    // because the wait can be long.
    const std::lock_guard<std::mutex> scanLock (scanMutex);
    if (closing)
        return;
    ensureGuidesLoaded();
    const auto remoteCopy = remoteGuides();
    const auto folders = folderSource();

    const auto overridesCopy = tierOverrides();
    const BundleClassifier contents;
    BundleWalk walk (closing, [&] (PluginEntry& entry) {
        const bool guided = SynthCatalogue::applyGuide (entry, remoteCopy);
        // The override stands first in the condition so that it is applied even to a guided entry.
        // The bundle's contents are consulted only when neither a guide nor an override placed it.
        if (! SynthCatalogue::applyTierOverride (entry, overridesCopy) && ! guided)
            contents.classify (entry);
    });

    PluginEntryList found;
    for (const auto& folder : folders)
    {
        // Leaving here drops the partial result and keeps the previous list.
        if (closing)
            return;
        if (folder.isDirectory())
            walk.scanFolder (folder, 0, found);
    }
    if (closing)
        return;

    PluginEntries::sortByName (found);
    // The walk lists both formats of a plug-in; this leaves one entry per name.
    PluginEntries::dedupe (found);
    {
        const std::lock_guard<std::recursive_mutex> lock (data);
        // Copied, not swapped, because `found` is still needed for the cache, which is written
        // after the lock is released.
        list = found;
        deepResults = true;
    }
    if (! closing)
        ScanResultsCache::write (found);
}

bool PluginScanner::loadScanResultsCache()
{
    std::unique_lock<std::mutex> scanLock (scanMutex, std::try_to_lock);
    if (! scanLock.owns_lock() || closing)
        return false;
    ensureGuidesLoaded();
    if (! ScanFiles::scanResultsCache().existsAsFile())
        return false;

    auto loaded = ScanResultsCache::read();
    applyGuidesAndOverrides (loaded);
    // An empty cache leaves the current list alone and does not count as deep scan results.
    if (loaded.isEmpty())
        return false;
    PluginEntries::sortByName (loaded);
    PluginEntries::dedupe (loaded);
    if (closing)
        return true;
    const std::lock_guard<std::recursive_mutex> lock (data);
    list.swapWith (loaded);
    deepResults = true;
    return true;
}

void PluginScanner::postToMessageThread (std::function<void()> job)
{
    platform::postFromAnyThread (std::move (job));
}

namespace
{
/** Runs a scan on its worker: one that runs out of memory ends there, keeping the list it had
    (the list is replaced only once a scan is whole), instead of ending the app from the worker. */
template <typename Scan>
void scanOrStopShort (Scan&& scan) noexcept
{
    try
    {
        scan();
    }
    catch (const std::bad_alloc&)
    {
    }
}
} // namespace

// Each worker's finished callback is made into its reply here, before the worker starts: made at
// the worker's end, it could be given up for lack of memory, and the window would show the scan
// running for ever.
void PluginScanner::startQuickScanWorker (bool force, std::function<void()> finished)
{
    // The cache load uses this thread as well, so the caller blocks here until the earlier job of
    // either kind has ended.
    joinIfJoinable (quickWorker);
    const platform::PreparedReply reply (std::move (finished));
    quickWorker = std::thread ([this, force, reply] {
        scanOrStopShort ([&] { runQuickScan (force); });
        reply.post();
    });
}

void PluginScanner::startCacheLoadWorker (std::function<void (bool)> finished)
{
    joinIfJoinable (quickWorker);
    // The reply is made before the result is known, so it shares this flag with the worker. It
    // stays false if the load runs out of memory.
    auto loaded = std::make_shared<std::atomic<bool>> (false);
    const platform::PreparedReply reply ([finished = std::move (finished), loaded] {
        if (finished)
            finished (loaded->load());
    });
    quickWorker = std::thread ([this, loaded, reply] {
        scanOrStopShort ([&] { loaded->store (loadScanResultsCache()); });
        reply.post();
    });
}

void PluginScanner::startDeepScanWorker (std::function<void()> finished)
{
    joinIfJoinable (deepWorker);
    const platform::PreparedReply reply (std::move (finished));
    deepWorker = std::thread ([this, reply] {
        scanOrStopShort ([&] { runDeepScan(); });
        reply.post();
    });
}

void PluginScanner::ensureGuidesLoaded()
{
    // Only the first call goes on. The callers hold scanMutex, so a later one finds the stored
    // guides already in place.
    if (guidesStarted.exchange (true))
        return;
    auto stored = RemoteGuides::loadStored();
    {
        const std::lock_guard<std::recursive_mutex> lock (data);
        // The stored guides serve until the download replaces them, and remain if it fails.
        remote.swap (stored);
    }
    // The thread shares ownership of the state and copies the address. The pointer to `closing`
    // stays valid because the destructor joins this thread.
    guideWorker = std::thread (downloadRemoteGuides, callbackState, guideAddress, &closing);
}

void PluginScanner::downloadRemoteGuides (std::shared_ptr<AsyncCallbackState> state, juce::String address,
                                          const std::atomic<bool>* closingFlag)
{
    if (closingFlag->load() || ! GuideDownload::isAllowedAddress (address))
        return;
    try
    {
        juce::WebInputStream stream (juce::URL (address), false);
        stream.withConnectionTimeout (GuideDownload::connectionTimeoutMs);
        {
            const std::lock_guard<std::mutex> lock (state->mutex);
            if (state->scanner == nullptr)
                return;
            // From here on the destructor can cancel the stream, which ends a blocked connection
            // or read early.
            state->download = &stream;
        }
        // Declared after the stream and so destroyed before it: the pointer is cleared while the
        // stream still exists, on every return or exception.
        struct ClearDownload
        {
            AsyncCallbackState& s;
            ~ClearDownload()
            {
                const std::lock_guard<std::mutex> lock (s.mutex);
                s.download = nullptr;
            }
        } clearWhenDone { *state };

        juce::String body;
        if (! GuideDownload::fetch (stream, *closingFlag, body))
            return;
        RemoteGuideMap guides;
        if (! RemoteGuides::parse (body, guides))
            return;
        // Saved only once it has parsed, so an unusable reply leaves the stored table as it was.
        ScanFiles::replaceWithText (RemoteGuides::file(), body);
        if (closingFlag->load())
            return;
        // The job captures the shared state and neither the scanner nor closingFlag, since it may
        // run after the scanner is gone.
        postToMessageThread ([state, guides = std::move (guides)]() mutable { remoteGuidesArrived (state, std::move (guides)); });
    }
    catch (...)
    {
    }
}

void PluginScanner::remoteGuidesArrived (const std::shared_ptr<AsyncCallbackState>& state, RemoteGuideMap guides)
{
    // Held until the callback returns, so the scanner cannot finish being destroyed while it is in
    // use here. The order is this mutex first, then the data lock.
    const std::lock_guard<std::mutex> lock (state->mutex);
    auto* scanner = state->scanner;
    if (scanner == nullptr || scanner->closing)
        return;
    std::function<void()> callback;
    {
        const std::lock_guard<std::recursive_mutex> dataLock (scanner->data);
        scanner->remote.swap (guides);
        SynthCatalogue::classify (scanner->list, scanner->remote, scanner->overrides);
        // Copied under the data lock and called after its release, so other threads can read the
        // list while the callback runs.
        callback = scanner->onChange;
    }
    if (callback)
        callback();
}
} // namespace glimmerkey::hosting
