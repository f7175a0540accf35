/*
 * Runs the synth browser's scans and reacts to the entries and menu items the user picks, keeping
 * the button texts and running flags that the view shows. Each scan sets its flag and button
 * before it hands the work to the scanner; the completion clears them and refreshes the list.
 * Column choices are written to the preferences first and then reloaded by the scanner.
 */
#include "views/synth/SynthBrowserActions.h"

#include "prefs/Preferences.h"

namespace
{
void refresh (SynthBrowserActions& actions)
{
    if (actions.refreshSynthList)
        actions.refreshSynthList();
}
} // namespace

void SynthBrowserActions::startPluginScan (bool force)
{
    if (scanner == nullptr || quickScanRunning)
        return;
    quickScanRunning = true;
    quickButton = { "Scanning...", false };
    juce::WeakReference<SynthBrowserActions> self (this);
    scanner->startQuickScanWorker (force, [self] {
        if (auto* actions = self.get())
            actions->quickScanFinished();
    });
}

void SynthBrowserActions::loadCacheOrScan()
{
    if (scanner == nullptr || quickScanRunning)
        return;
    quickScanRunning = true;
    quickButton = { "Loading...", false };
    juce::WeakReference<SynthBrowserActions> self (this);
    scanner->startCacheLoadWorker ([self] (bool loaded) {
        auto* actions = self.get();
        if (actions == nullptr)
            return;
        // Cleared before startPluginScan is called below, because that method returns at once
        // while the flag is set.
        actions->quickScanRunning = false;
        if (loaded)
            actions->quickScanFinished();
        else
        {
            actions->startPluginScan (false);
            refresh (*actions);
        }
    });
}

void SynthBrowserActions::finishDeepScanConfirm (bool yes)
{
    if (! yes || scanner == nullptr || deepScanRunning)
        return;
    deepScanRunning = true;
    deepButton = { "Scanning...", false };
    // The quick button stays disabled until both scans are over: quickScanFinished enables it if
    // no deep scan runs, deepScanFinished if no quick scan does.
    quickButton.enabled = false;
    juce::WeakReference<SynthBrowserActions> self (this);
    scanner->startDeepScanWorker ([self] {
        if (auto* actions = self.get())
            actions->deepScanFinished();
    });
}

void SynthBrowserActions::quickScanFinished()
{
    quickScanRunning = false;
    quickButton = { "Quick Scan", ! deepScanRunning };
    refresh (*this);
}

void SynthBrowserActions::deepScanFinished()
{
    deepScanRunning = false;
    deepButton = { "Deep Scan", true };
    quickButton.enabled = ! quickScanRunning;
    refresh (*this);
}

bool SynthBrowserActions::isSamplerSentinel (const juce::String& path)
{
    // fromLastOccurrenceOf returns the whole string when the separator is absent, so the bare
    // sentinel matches as well as one behind a folder path with either kind of slash.
    return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false)
           == "__glimmerkey_sampler_sentinel__";
}

void SynthBrowserActions::chooseBrowserEntry (const juce::String& path)
{
    if (path.isEmpty())
    {
        if (onBuiltInSynth)
            onBuiltInSynth();
        return;
    }
    if (isSamplerSentinel (path))
    {
        if (onBuiltInSampler)
            onBuiltInSampler();
        return;
    }
    // juce::File expects an absolute path, so anything relative is dropped before a File is made
    // from it.
    if (! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (file.exists() && onPluginFileChosen)
        onPluginFileChosen (file);
}

std::vector<SynthBrowserActions::MenuItem> SynthBrowserActions::columnMenu (const glimmerkey::hosting::PluginEntry& entry) const
{
    if (scanner == nullptr || entry.path.isEmpty() || isSamplerSentinel (entry.path))
        return {};
    // -1 means no override, 0 the MPE column and 1 the basic MIDI column. With 1 stored, item 2 is
    // ticked and disabled, while items 1 and 3 can be chosen.
    int stored = -1;
    {
        const std::lock_guard<std::recursive_mutex> lock (scanner->dataMutex());
        const auto overrides = scanner->tierOverrides();
        if (const auto found = overrides.find (entry.name.toLowerCase().trim()); found != overrides.end())
            stored = found->second;
    }
    return { { 0, entry.name, false, false },
             { 1, "Move to MPE COMPATIBLE", stored != 0, stored == 0 },
             { 2, "Move to BASIC MIDI ONLY", stored != 1, stored == 1 },
             { 3, "Use the database's rating", stored >= 0, false } };
}

void SynthBrowserActions::applyColumnChoice (const juce::String& entryName, int item)
{
    if (scanner == nullptr || item < 1 || item > 3)
        return;
    // Must be built just as in columnMenu, or a stored choice would not be found there: " My Synth
    // " becomes "my synth".
    const auto key = entryName.toLowerCase().trim();
    if (key.isNotEmpty())
    {
        // Item ids are one above the stored values: item 1 stores 0 and item 2 stores 1. Item 3
        // erases the key, which columnMenu then sees as -1.
        if (item == 3)
            preferences.synthTierOverrides.erase (key);
        else
            preferences.synthTierOverrides[key] = item == 2 ? 1 : 0;
        preferences.save();
        scanner->reloadTierOverrides();
    }
    refresh (*this);
}
