#pragma once

#include "hosting/scanner/PluginScannerControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
}

/** What the synth browser's controls do: starting and finishing the scans, choosing an entry,
    and the column menu with which the user moves a synth to another column. The synth view owns
    one and binds its buttons, lists and callbacks to it; worker completions reach it through a
    weak reference, so a view closed meanwhile simply misses them. Message thread only. */
class SynthBrowserActions
{
public:
    using Scanner = glimmerkey::hosting::PluginScannerControls;

    /** A scan button as the view shows it. */
    struct Button
    {
        juce::String text;
        bool enabled = true;
    };

    /** One item of the column menu (id 0 is the section header). */
    struct MenuItem
    {
        int id = 0;
        juce::String text;
        bool enabled = true, ticked = false;
    };

    /** Column moves are saved in `preferences`, which outlives the actions. */
    explicit SynthBrowserActions (glimmerkey::prefs::Preferences& preferenceStore) : preferences (preferenceStore) {}

    void setScanner (Scanner* scannerToUse) noexcept { scanner = scannerToUse; }
    Scanner* getScanner() const noexcept { return scanner; }

    /** "Quick Scan" (forced). Ignored while a quick scan of this view runs or without a scanner. */
    void startPluginScan (bool force);
    /** The browser's first look when the scanner knows nothing yet: the last deep scan's file,
        read on the scanner's worker (it may be large), else a quick scan. The quick button waits
        meanwhile. */
    void loadCacheOrScan();
    /** The answer to "Deep Scan?": yes starts the deep scan unless one runs. */
    void finishDeepScanConfirm (bool yes);
    void quickScanFinished();
    void deepScanFinished();

    /** An empty path is the built-in synth, the sampler sentinel the built-in sampler; otherwise an
        existing file or bundle goes to the plug-in callback and a missing one is ignored. */
    void chooseBrowserEntry (const juce::String& path);

    /** The column menu for an entry; empty when none is offered (no scanner, a built-in entry). */
    std::vector<MenuItem> columnMenu (const glimmerkey::hosting::PluginEntry& entry) const;
    /** Stores the chosen column (1 MPE compatible, 2 basic MIDI, 3 the database's rating, 0 none)
        in the preferences and classifies the scanner's list again. */
    void applyColumnChoice (const juce::String& entryName, int item);

    /** Whether a path names the built-in sampler's entry. */
    static bool isSamplerSentinel (const juce::String& path);

    Button quickButton { "Quick Scan" }, deepButton { "Deep Scan" };
    bool quickScanRunning = false, deepScanRunning = false;

    std::function<void()> refreshSynthList, onBuiltInSynth, onBuiltInSampler;
    std::function<void (const juce::File&)> onPluginFileChosen;

private:
    glimmerkey::prefs::Preferences& preferences;
    Scanner* scanner = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SynthBrowserActions)
};
