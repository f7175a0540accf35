#pragma once

#include "views/synth/SynthBrowserActions.h"
#include "views/synth/SynthListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class DetachedSynthWindow;
class FloatContentHost;
class MpeGuideDialog;

namespace glimmerkey::uikit
{
class ConfirmDialog;
}

/** Stand-in for the synth view until the instrument views' own work replaces this file: it holds
    the hosted plug-in's editor (docked, or detached into a floating window), hides and shows it
    under overlays, and shows the synth browser: a search box, the scan buttons, help, browse and
    scan-paths buttons and the four columns of the scanner's catalogue, with the deep-scan
    confirmation and the guide pop-up. What the browser's controls do lives in SynthBrowserActions.
    The editor shell uses only what is declared here. */
class HostedPluginEditor : public juce::Component
{
public:
    HostedPluginEditor();
    ~HostedPluginEditor() override;

    /** Takes the plug-in's editor (may be null) and its name; replaces any previous one. */
    void setEditor (std::unique_ptr<juce::Component> editor, const juce::String& pluginName);
    void removePluginEditor();
    juce::Component* getPluginEditor() const noexcept { return pluginEditor.get(); }
    const juce::String& getPluginName() const noexcept { return pluginName; }

    bool isDetached() const noexcept { return detached; }
    /** true moves the plug-in's editor into a floating window, false docks it back. */
    void setDetached (bool shouldDetach);
    DetachedSynthWindow* getFloatingWindow() const noexcept { return floatingWindow.get(); }
    FloatContentHost* getFloatContentHost() const noexcept { return floatHost.get(); }

    /** While an overlay covers the window the plug-in's native view is hidden. */
    void hidePluginView();
    void restorePluginView();
    bool isPluginViewHidden() const noexcept { return viewHidden; }

    void setBrowserVisible (bool shouldShow);
    bool isBrowserVisible() const noexcept { return browserVisible; }
    void setLoadState (bool loading, const juce::String& statusText);
    bool isLoading() const noexcept { return loading; }
    /** The header margin m that the synth view keeps above the plug-in's editor. */
    void setHeaderMargin (int margin);
    int getHeaderMargin() const noexcept { return headerMargin; }

    //==============================================================================
    // The synth browser
    /** The scanner the browser shows (may be null; not owned). */
    void setScanner (glimmerkey::hosting::PluginScanner* scanner);
    SynthBrowserActions& browserActions() noexcept { return actions; }
    void startPluginScan (bool force);
    /** Asks "Deep Scan?" over the view; its answer goes to the browser's actions. */
    void confirmDeepScan();
    /** The four columns again from the scanner, filtered by the search box. */
    void refreshSynthList();
    void showSynthGuide (const juce::String& name, const juce::String& guideText);
    /** The column menu for an entry, shown at the mouse; its answer moves the entry. */
    void showColumnMenu (const glimmerkey::hosting::PluginEntry& entry);

    SynthListBox& column (int tier) noexcept { return *columns[(size_t) juce::jlimit (0, 3, tier)]; }
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }
    juce::TextButton& getQuickScanButton() noexcept { return quickScanButton; }
    juce::TextButton& getDeepScanButton() noexcept { return deepScanButton; }
    juce::TextButton& getHelpButton() noexcept { return helpButton; }
    juce::TextButton& getBrowseButton() noexcept { return browseButton; }
    juce::TextButton& getScanPathsButton() noexcept { return scanPathsButton; }
    glimmerkey::uikit::ConfirmDialog* getConfirmDialog() const noexcept { return confirmDialog.get(); }
    MpeGuideDialog* getGuideDialog() const noexcept { return guideDialog.get(); }

    /** Raised by the view's own controls. */
    std::function<void()> onQuickStartRequest;
    std::function<void (bool detached)> onDetachedStateChanged;
    /** The hosted plug-in's parameter list changed (the strip rebuilds its names). */
    std::function<void()> onParamListChanged;
    /** Fit the window around the view (set by the editor). */
    std::function<void()> onFitWindow;

    /** The status badge's kind, which the editor writes: 0 none, 1 amber, 2 red, other grey. */
    int badgeKind = 0;
    /** The synth view asks for an MPE check of the loaded synth. */
    std::function<void()> onMpeCheckRequest;
    std::function<void()> onHelp, onBrowse, onScanPaths, onBuiltInSynthChosen, onBuiltInSamplerChosen, onSpaceLock;
    std::function<void (const juce::File&)> onPluginFileChosen;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void syncScanButtons();
    void layOutBrowser();

    std::unique_ptr<juce::Component> pluginEditor;
    juce::String pluginName, loadText;
    bool detached = false, viewHidden = false, browserVisible = true, loading = false;
    int headerMargin = 28;

    SynthBrowserActions actions;
    juce::TextEditor searchBox;
    juce::TextButton quickScanButton { "Quick Scan" }, deepScanButton { "Deep Scan" }, helpButton { "?" },
        browseButton { "Browse..." }, scanPathsButton { "Paths" };
    std::array<std::unique_ptr<SynthListBox>, 4> columns;
    std::unique_ptr<glimmerkey::uikit::ConfirmDialog> confirmDialog;
    std::unique_ptr<MpeGuideDialog> guideDialog;
    std::unique_ptr<FloatContentHost> floatHost;
    std::unique_ptr<DetachedSynthWindow> floatingWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostedPluginEditor)
};
