#pragma once

#include "hosting/scanner/PluginEntry.h"
#include "hosting/scanner/SynthCatalogue.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

namespace glimmerkey::hosting
{
/** What the window's synth browser, effect picker, synth menu and hints show and start of the
    plug-in scanner, for the window's life: the lists and the column choices, the cached results,
    the scans on their workers and the guides. The scanner itself (PluginScanner) implements it;
    its folders, merging and workers' inner steps stay out of the window's reach. */
class PluginScannerControls
{
public:
    virtual ~PluginScannerControls() = default;

    virtual bool hasEntries() const = 0;
    virtual bool hasDeepScanResults() const = 0;
    virtual PluginEntryList entries() const = 0;
    virtual PluginEntryList entriesInColumn (int tier) const = 0;

    /** Fills the list from the last deep scan's file; false while a scan runs, or when it lists nothing. */
    virtual bool loadScanResultsCache() = 0;
    /** The same on the quick-scan worker; `finished` is posted to the message thread with the result. */
    virtual void startCacheLoadWorker (std::function<void (bool loaded)> finished) = 0;
    /** Start a scan on its worker; `finished` is posted to the message thread as the worker's last step. */
    virtual void startQuickScanWorker (bool force, std::function<void()> finished) = 0;
    virtual void startDeepScanWorker (std::function<void()> finished) = 0;

    /** The user's column choices: a copy of the preference, taken again after each change. */
    virtual TierOverrideMap tierOverrides() const = 0;
    /** Takes the column choices from the preference again and sorts the whole list anew. */
    virtual void reloadTierOverrides() = 0;
    /** The guide text the synth notices show for a name (remote when not blank, else built-in). */
    virtual juce::String guideTextFor (const juce::String& synthName) const = 0;

    /** Called on the message thread after downloaded guides sorted the list anew; replaces the
        previous callback. */
    virtual void setOnChange (std::function<void()> callback) = 0;

    /** Guards the list and the column choices, for reading several of them together. */
    virtual std::recursive_mutex& dataMutex() const noexcept = 0;
};
} // namespace glimmerkey::hosting
