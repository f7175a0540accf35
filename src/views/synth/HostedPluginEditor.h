#pragma once

#include "views/synth/SynthBrowserActions.h"
#include "views/synth/SynthViewState.h"
#include "views/synth/TierPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class DetachedSynthWindow;
class FloatContentHost;
class FloatEditorConstrainer;
class MpeGuideDialog;

namespace glimmerkey::uikit
{
class ConfirmDialog;
}
namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The Synth tab: the hosted instrument's editor docked in a frame (with its title bar, pills,
    detach, grip and close), or the detached screen while the editor lives in a floating window,
    the loading screen while a plug-in loads, or else the synth browser. The editor is never moved
    between parents: detaching and re-docking delete it and ask the owner for a new one
    (`makeHostedEditor`). The owner talks to the view through the calls below and hears back
    through the hooks; an unset hook does nothing. Message thread only. */
class HostedPluginEditor : public juce::Component,
                           public juce::TooltipClient,
                           private juce::Timer,
                           private juce::ComponentListener
{
public:
    class BevelLF;
    class GearBtnLF;

    /** The view saves its choices (pin, detach, space lock, column moves) in `preferences` and
        paints in the skin `themes` holds; both outlive it. */
    HostedPluginEditor (glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~HostedPluginEditor() override;

    /** Takes the plug-in's editor (may be null: the browser stays) and its name. */
    void setEditor (std::unique_ptr<juce::Component> editor, const juce::String& pluginName);
    void removePluginEditor();
    /** Replaces the editor with a new one from `makeHostedEditor`; where the plug-in cannot make it
        while the old one is still being deleted, it comes a message later. */
    void reattachEditor (const juce::String& pluginName);
    bool hasEditor() const noexcept { return pluginEditor != nullptr; }
    juce::Component* getPluginEditor() const noexcept { return pluginEditor.get(); }
    const juce::String& getPluginName() const noexcept { return pluginName; }

    bool isDetached() const noexcept { return detached; }
    /** true moves the editor into a floating window (a new editor from `makeHostedEditor`),
        false docks a new one back; the state goes to "synthOpensDetached". */
    void setDetached (bool shouldDetach);
    /** Drops the floating window without docking (the owner replaces or removes the synth next). */
    void clearFloatingEditor();
    /** Makes the floating window topmost again after the window stepped it behind. */
    void reassertTopmost();
    /** The window put the floating window behind itself (pin off, pointer over the window). */
    void setSteppedBehind (bool behind) noexcept { steppedBehind = behind; }
    bool isSteppedBehind() const noexcept { return steppedBehind; }
    DetachedSynthWindow* getFloatingWindow() const noexcept { return floatingWindow.get(); }
    FloatContentHost* getFloatContentHost() const noexcept { return floatHost.get(); }
    FloatEditorConstrainer* getFloatConstrainer() const noexcept { return constrainer.get(); }
    /** The floating window's bounds when it last closed (reused at the next detach). */
    juce::Rectangle<int> getRememberedFloatBounds() const noexcept { return floatBounds; }

    /** While an overlay covers the window the plug-in's view is hidden. */
    void hidePluginView();
    void restorePluginView();
    bool isPluginViewHidden() const noexcept { return hiddenByOverlay; }

    void setBrowserVisible (bool shouldShow);
    bool isBrowserVisible() const noexcept { return browserVisible; }
    void setLoadState (bool loading, const juce::String& statusText);
    bool isLoading() const noexcept { return loading; }
    /** The plug-in files loaded lately, most recent first, as the window last handed them over. */
    void setRecentPaths (const juce::StringArray& paths) { recentPaths = paths; }
    const juce::StringArray& getRecentPaths() const noexcept { return recentPaths; }
    /** The header margin the window keeps above the view's content. */
    void setHeaderMargin (int margin);
    int getHeaderMargin() const noexcept { return headerMargin; }
    /** Strips at the right and bottom that the docked editor must not cover. */
    int reservedRight = 0, reservedBottom = 0;

    /** The docked editor's rectangle in view coordinates (updates the placement). */
    juce::Rectangle<int> editorPlacement();
    const EditorPlacementState& placement() const noexcept { return placementState; }
    /** The frame's and the detached screen's hit areas as last laid out. */
    const EditorFrameState& frame() const noexcept { return frameState; }
    const DetachedScreenState& detachedScreen() const noexcept { return screenState; }
    /** Lays out the frame or the detached screen now (painting does it too). */
    void layOutScreens();
    /** The clock of the size following (the millisecond counter unless a test sets it). */
    std::function<std::uint32_t()> clock;

    //==============================================================================
    // The synth browser
    void setScanner (glimmerkey::hosting::PluginScannerControls* scanner);
    SynthBrowserActions& browserActions() noexcept { return actions; }
    void startPluginScan (bool force);
    void confirmDeepScan();
    void refreshSynthList();
    void showSynthGuide (const juce::String& name, const juce::String& guideText);
    void showColumnMenu (const glimmerkey::hosting::PluginEntry& entry);

    /** The list of catalogue tier 0..3 (0 MPE compatible, 1 basic MIDI, 2 not compatible or
        effects, 3 unknown), and the four columns as shown, left to right and top to bottom. */
    SynthListBox& column (int tier) noexcept;
    TierPanel& tierPanel (int shownIndex) noexcept { return *panels[(size_t) juce::jlimit (0, 3, shownIndex)]; }

    /** The card the browser is laid out on, in view coordinates. */
    struct BrowserCard
    {
        int x = 0, width = 0, top = 0, toolbarY = 0, columnsTop = 0, bottom = 0;
    };
    BrowserCard browserCard() const;
    /** The first column from the catalogue's tier 0: the built-in synth, the MPE-ready synths,
        then the others, each group by name. */
    static glimmerkey::hosting::PluginEntryList mpeColumnOrder (glimmerkey::hosting::PluginEntryList tier0);
    /** The entries whose name holds the search text (trimmed, any case). */
    static glimmerkey::hosting::PluginEntryList matchingSearch (glimmerkey::hosting::PluginEntryList list, const juce::String& searchText);
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }
    juce::TextButton& getQuickScanButton() noexcept { return quickScanButton; }
    juce::TextButton& getDeepScanButton() noexcept { return deepScanButton; }
    juce::TextButton& getHelpButton() noexcept { return helpButton; }
    juce::TextButton& getBrowseButton() noexcept { return browseButton; }
    juce::TextButton& getScanPathsButton() noexcept { return scanPathsButton; }
    glimmerkey::uikit::ConfirmDialog* getConfirmDialog() const noexcept { return confirmDialog.get(); }
    MpeGuideDialog* getGuideDialog() const noexcept { return guideDialog.get(); }

    //==============================================================================
    // Hooks the owner sets
    /** A new editor of the hosted instrument (owned by the caller), or null. */
    std::function<std::unique_ptr<juce::Component>()> makeHostedEditor;
    std::function<void (bool detached)> onDetachedChanged;
    std::function<void()> onCloseSynth, onShowSynthGuide, onCheckMpe, onSpaceToggled, onResetSize;
    std::function<void()> onWindowDragStart, onWindowDragEnd;
    std::function<void (juce::Point<int> offset)> onWindowDrag;
    /** The first time in this window that a hosted plug-in's view shows docked in the tab while
        the preference `showSynthQuickStart` is on (the card covers that view). */
    std::function<void()> onQuickStartRequest;
    /** The hosted plug-in's parameter list changed (the strip rebuilds its names). */
    std::function<void()> onParamListChanged;
    /** Fit the window around the view (set by the editor). */
    std::function<void()> onFitWindow;
    std::function<void()> onShowBrowserHelp, onBrowse, onOpenScanSettings, onSelectBuiltInSynth, onSelectBuiltInSampler;
    std::function<void (const juce::File&)> onLoadPluginFile;

    /** The MPE badge: 0 compatible, 1 basic MIDI, 2 not compatible, other unknown (3 at first). */
    int badgeKind = 3;

    juce::String getTooltip() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    /** The docked editor is a child exactly while it may show (see the .cpp for why). */
    void syncDockedChildPresence();
    void parentHierarchyChanged() override;
    void childBoundsChanged (juce::Component* child) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    // No wheel forwarding: under X11 a wheel turned over a hosted editor's window, a native child
    // or an embedded one, goes from the X server straight to the window under the pointer, so the
    // view never sees a wheel meant for the editor and forwards none.

private:
    void timerCallback() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

    void constructBrowser();
    void syncScanButtons();
    void layOutBrowser();
    void paintBrowserHeader (juce::Graphics& g);
    void refreshFirstColumnOrScan();
    void positionDockedEditor();
    void positionNativeChild();
    void attachAsNativeChild();
    void syncNativeChildVisibility();
    void registerWindow (void* nativeWindow);
    void unregisterHostedWindow();
    void detachEditor();
    void redockEditor();
    void hostFloatingEditor (std::unique_ptr<juce::Component> editor);
    void makeEditorAfterRetirement();
    void dropHeldEditor();
    void dockLater();
    void togglePin();
    bool handleDetachedScreenPress (juce::Point<float> p);
    bool handleFramePress (const juce::MouseEvent& e);
    int wantsNativeHosting() const;
    void requestQuickStartOnce();
    std::uint32_t now() const;

    glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    std::unique_ptr<juce::Component> pluginEditor;
    juce::String pluginName, loadText;
    juce::StringArray recentPaths;
    bool onDesktop = false, hiddenByOverlay = false, focusWasInside = false, quickStartRequested = false;
    void* nativeParent = nullptr;
    void* registeredWindow = nullptr;
    bool detached = false, browserVisible = true, loading = false, steppedBehind = false;
    int headerMargin = 0;

    EditorPlacementState placementState;
    EditorFrameState frameState;
    DetachedScreenState screenState;
    SizeFollowState follow;
    juce::Rectangle<int> floatBounds;

    SynthBrowserActions actions;
    juce::TextEditor searchBox;
    juce::TextButton quickScanButton { "Quick Scan" }, deepScanButton { "Deep Scan" }, helpButton { "?" },
        browseButton { "Browse..." }, scanPathsButton;
    std::array<std::unique_ptr<TierPanel>, 4> panels;
    // After the buttons, so they go first: the destructor takes them off the buttons before.
    std::unique_ptr<BevelLF> quickLook, deepLook, browseLook;
    std::unique_ptr<GearBtnLF> gearLook;
    std::unique_ptr<glimmerkey::uikit::ConfirmDialog> confirmDialog;
    std::unique_ptr<MpeGuideDialog> guideDialog;
    std::unique_ptr<FloatEditorConstrainer> constrainer;
    std::unique_ptr<FloatContentHost> floatHost;
    std::unique_ptr<DetachedSynthWindow> floatingWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostedPluginEditor)
};
