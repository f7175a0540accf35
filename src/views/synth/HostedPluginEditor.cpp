/*
 * Keeps a hosted editor placed, visible and registered inside the tab, and paints the screen that
 * fits the current state. A docked editor is held in one of two ways, told apart by onDesktop: as
 * an ordinary child of this view, or as a native child window of the top-level window. Both take
 * their place from editorPlacement, which the resize, child and timer callbacks apply again. While
 * detached is set, the docking methods return early. When an editor leaves, the raw pointers to
 * its size rule are cut before it is let go.
 */
#include "views/synth/HostedPluginEditor.h"

#include "views/synth/BrowserLooks.h"
#include "views/synth/EditorRetirement.h"

#include "hosting/HostedWindowHooks.h"
#include "prefs/Preferences.h"
#include "uikit/ConfirmDialog.h"
#include "views/routing/MpeGuideDialog.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/EditorFrame.h"
#include "views/synth/EditorPlacement.h"
#include "views/synth/FloatContentHost.h"
#include "views/synth/FloatEditorConstrainer.h"
#include "views/synth/PluginWindowAccess.h"
#include "views/synth/SynthViewScreens.h"

HostedPluginEditor::HostedPluginEditor (glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore), actions (preferenceStore)
{
    // Construction of the browser's widgets lives with the browser.
    constructBrowser();
    startTimer (33);
}

HostedPluginEditor::~HostedPluginEditor()
{
    stopTimer();
    for (auto* b : { &quickScanButton, &deepScanButton, &helpButton, &browseButton, &scanPathsButton })
        b->setLookAndFeel (nullptr);
    clearFloatingEditor();
    removePluginEditor();
}

std::uint32_t HostedPluginEditor::now() const
{
    return clock ? clock() : juce::Time::getMillisecondCounter();
}

// The answer depends on pluginName, so the name has to be set before this is asked.
int HostedPluginEditor::wantsNativeHosting() const
{
    return plugin_window::wantsNativeChildHosting (pluginName, preferences.pluginHostingMode) ? 1 : 0;
}

//==============================================================================
void HostedPluginEditor::setEditor (std::unique_ptr<juce::Component> editor, const juce::String& name)
{
    // Runs before the new name is stored, because it clears pluginName.
    removePluginEditor();
    pluginName = name;
    if (editor == nullptr)
        return;
    pluginEditor = std::move (editor);
    pluginEditor->addComponentListener (this);
    onDesktop = false;
    // A new editor starts with fresh placement; the state left by the previous one must not decide
    // where it goes.
    placementState.placed = false;
    placementState.userMovedEditor = false;
    setBrowserVisible (false);
    if (wantsNativeHosting() != 0)
    {
        attachAsNativeChild();
        repaint();
        requestQuickStartOnce();
        return;
    }
    pluginEditor->setVisible (! hiddenByOverlay);
    addAndMakeVisible (*pluginEditor);
    // addAndMakeVisible has just shown the editor, so under an overlay it is hidden again;
    // syncDockedChildPresence below then takes it out of the children.
    if (hiddenByOverlay)
        pluginEditor->setVisible (false);
    positionDockedEditor();
    syncDockedChildPresence();
    // The true asks for events from nested children too, so presses anywhere in the editor's
    // components reach this view.
    pluginEditor->addMouseListener (this, true);
    const auto* peer = getPeer() != nullptr ? getPeer() : getTopLevelComponent()->getPeer();
    if (peer != nullptr)
        registerWindow (peer->getNativeHandle());
    repaint();
    requestQuickStartOnce();
}

void HostedPluginEditor::requestQuickStartOnce()
{
    // Once per window: the card explains the synth section over the first plug-in the user sees
    // in it, not every time the tab comes back.
    if (quickStartRequested || pluginEditor == nullptr || detached || hiddenByOverlay || ! isVisible()
        || ! preferences.showSynthQuickStart || onQuickStartRequest == nullptr)
        return;
    // Set before the hook runs, so a visibility change caused by the card cannot ask for it twice.
    // While a condition above fails, the one request is not used up.
    quickStartRequested = true;
    onQuickStartRequest();
}

void HostedPluginEditor::dropHeldEditor()
{
    if (pluginEditor == nullptr)
        return;
    // The window and the constrainer hold plain pointers that do not follow the editor's lifetime,
    // so both are cleared first.
    if (floatingWindow != nullptr)
        floatingWindow->setConstrainer (nullptr);
    if (constrainer != nullptr)
        constrainer->editorConstrainer = nullptr;
    // The editor is deleted later from a posted message, when this view may be gone; a listener
    // left on it would then be called on freed memory.
    pluginEditor->removeMouseListener (this);
    pluginEditor->removeComponentListener (this);
    // Out of sight now, deleted once the calls the window system queued for it have run.
    plugin_window::retireHostedEditor (std::move (pluginEditor));
    onDesktop = false;
}

void HostedPluginEditor::removePluginEditor()
{
    dropHeldEditor();
    unregisterHostedWindow();
    pluginName.clear();
    setBrowserVisible (true);
    refreshFirstColumnOrScan();
    repaint();
}

void HostedPluginEditor::registerWindow (void* nativeWindow)
{
    if (nativeWindow == nullptr)
        return;
    unregisterHostedWindow();
    // Kept so that unregistering names the window that was registered, even if the view sits in
    // another one by then. One window is registered at a time, and a null handle leaves the
    // earlier one in place.
    registeredWindow = nativeWindow;
    glimmerkey::hosting::HostedWindowHooks::registerHostedWindow (nativeWindow);
}

void HostedPluginEditor::unregisterHostedWindow()
{
    if (registeredWindow == nullptr)
        return;
    glimmerkey::hosting::HostedWindowHooks::unregisterHostedWindow (registeredWindow);
    registeredWindow = nullptr;
}

// JUCE calls this from the component's destructor, so the editor's derived part no longer exists
// and only its address is compared. Ownership is released and not reset, since the deletion is
// already running.
void HostedPluginEditor::componentBeingDeleted (juce::Component& component)
{
    if (&component != pluginEditor.get())
        return;
    // Deleted by its plug-in or host: let go of it without a second delete.
    if (floatHost != nullptr)
        floatHost->setContent (nullptr, false);
    if (floatingWindow != nullptr)
        floatingWindow->setConstrainer (nullptr);
    if (constrainer != nullptr)
        constrainer->editorConstrainer = nullptr;
    component.removeComponentListener (this);
    (void) pluginEditor.release();
    onDesktop = false;
    hiddenByOverlay = false;
    setBrowserVisible (true);
    refreshFirstColumnOrScan();
    repaint();
}

//==============================================================================
juce::Rectangle<int> HostedPluginEditor::editorPlacement()
{
    editor_placement::Input in;
    in.viewWidth = getWidth();
    // Placement works in the area below the header and is shifted back at the end: with a margin
    // of 40 a view 700 high offers 660, and a result at y 10 becomes 50.
    in.viewHeight = getHeight() - headerMargin;
    in.reservedRight = reservedRight;
    in.reservedBottom = reservedBottom;
    in.hasEditor = pluginEditor != nullptr;
    if (pluginEditor != nullptr)
    {
        in.editorWidth = pluginEditor->getWidth();
        in.editorHeight = pluginEditor->getHeight();
    }
    in.mouseDown = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
    in.titleDragging = frameState.titleDragging;
    return editor_placement::place (placementState, in).translated (0, headerMargin);
}

void HostedPluginEditor::positionDockedEditor()
{
    if (detached || pluginEditor == nullptr || onDesktop)
        return;
    const auto at = editorPlacement().getPosition();
    // Moving the child makes JUCE call childBoundsChanged, which leads back here; the comparison
    // ends that loop and spares a repaint on each timer tick.
    if (pluginEditor->getPosition() != at)
    {
        pluginEditor->setTopLeftPosition (at);
        repaint();
    }
}

void HostedPluginEditor::positionNativeChild()
{
    if (detached || pluginEditor == nullptr || ! onDesktop)
        return;
    // A native child is positioned relative to the top-level window, so the view's own offset is
    // added: a view at (0, 60) with a placement of (10, 20) gives (10, 80).
    const auto at = getTopLevelComponent()->getLocalPoint (this, juce::Point<int>()) + editorPlacement().getPosition();
    if (pluginEditor->getPosition() != at)
    {
        pluginEditor->setTopLeftPosition (at);
        repaint();
    }
}

void HostedPluginEditor::attachAsNativeChild()
{
    if (pluginEditor == nullptr || onDesktop)
        return;
    auto* peer = getTopLevelComponent()->getPeer();
    if (peer == nullptr)
        return; // parentHierarchyChanged tries again once the view is on screen
    pluginEditor->addToDesktop (0, peer->getNativeHandle());
    pluginEditor->setVisible (isShowing() && ! hiddenByOverlay);
    // Must be set before positionNativeChild, which returns at once while it is false.
    onDesktop = true;
    nativeParent = peer->getNativeHandle();
    positionNativeChild();
}

void HostedPluginEditor::syncNativeChildVisibility()
{
    if (hiddenByOverlay || detached || pluginEditor == nullptr || ! onDesktop)
        return;
    // isShowing also asks whether the parents are visible, so the native window goes away when an
    // outer component is hidden.
    if (pluginEditor->isVisible() != isShowing())
        pluginEditor->setVisible (isShowing());
}

void HostedPluginEditor::parentHierarchyChanged()
{
    if (pluginEditor != nullptr && ! onDesktop && ! detached && wantsNativeHosting() != 0)
        attachAsNativeChild();
}

void HostedPluginEditor::childBoundsChanged (juce::Component*)
{
    if (onDesktop)
        positionNativeChild();
    else
        positionDockedEditor();
}

void HostedPluginEditor::timerCallback()
{
    if (pluginEditor == nullptr || detached)
        return;
    if (! onDesktop)
    {
        const bool inside = plugin_window::isFocusInPluginWindow (*pluginEditor);
        // Raised only on the tick where the focus enters, not on each tick while it stays inside.
        if (inside && ! focusWasInside)
            plugin_window::raisePluginChildWindow (*pluginEditor);
        focusWasInside = inside;
        if (isVisible())
            positionDockedEditor();
        return;
    }
    // When the top-level window gets a new native handle, the editor is still attached to the old
    // one and has to be attached again. Under an overlay it is not shown here.
    if (auto* peer = getTopLevelComponent()->getPeer(); peer != nullptr && peer->getNativeHandle() != nativeParent)
    {
        pluginEditor->addToDesktop (0, peer->getNativeHandle());
        if (! hiddenByOverlay)
            pluginEditor->setVisible (isShowing());
        nativeParent = peer->getNativeHandle();
    }
    if (isVisible())
    {
        // A parent that moves within the window does not resize this view, so resized is not
        // called; the tick brings the native child back to its place.
        positionNativeChild();
        syncNativeChildVisibility();
    }
}

//==============================================================================
void HostedPluginEditor::hidePluginView()
{
    if (pluginEditor == nullptr)
        return;
    pluginEditor->setVisible (false);
    hiddenByOverlay = true;
    syncDockedChildPresence();
}

void HostedPluginEditor::restorePluginView()
{
    if (pluginEditor == nullptr || ! hiddenByOverlay)
        return;
    // Cleared before syncDockedChildPresence, which reads it to decide whether the editor may
    // return to the children.
    hiddenByOverlay = false;
    pluginEditor->setVisible (true);
    syncDockedChildPresence();
}

void HostedPluginEditor::syncDockedChildPresence()
{
    // A plug-in's editor embeds its own X window, which the framework keeps mapped while the
    // component is merely hidden: it would stay on top of the roll or an overlay. Out of the
    // view's children it is unmapped, so a docked editor that must not show is taken out, and put
    // back (where it was) when it may.
    if (pluginEditor == nullptr || onDesktop || detached)
        return;
    const bool wanted = isVisible() && ! hiddenByOverlay;
    const bool present = pluginEditor->getParentComponent() == this;
    if (wanted && ! present)
    {
        addAndMakeVisible (*pluginEditor);
        positionDockedEditor();
    }
    else if (! wanted && present)
    {
        // Only ends the parent link; pluginEditor still owns the component.
        removeChildComponent (pluginEditor.get());
    }
}

void HostedPluginEditor::setLoadState (bool isLoading, const juce::String& statusText)
{
    loading = isLoading;
    loadText = statusText;
    // The browser comes back only when nothing is loading and no editor is held.
    setBrowserVisible (! isLoading && pluginEditor == nullptr);
    repaint();
}

void HostedPluginEditor::setHeaderMargin (int margin)
{
    headerMargin = margin;
    // The margin changes the layout but not this view's bounds, so JUCE would not call it.
    resized();
}

void HostedPluginEditor::visibilityChanged()
{
    // Both calls are made without a test because each returns early in the other's mode: the first
    // needs onDesktop, the second needs it to be false.
    syncNativeChildVisibility();
    syncDockedChildPresence();
    if (isVisible() && pluginEditor == nullptr)
        refreshFirstColumnOrScan();
    requestQuickStartOnce();
}

//==============================================================================
void HostedPluginEditor::layOutScreens()
{
    if (pluginEditor != nullptr && ! detached)
    {
        // paint fills the same input again; a field added here has to be added there too, or the
        // hit areas and the picture drift apart.
        editor_frame::Input in;
        in.placement = editorPlacement();
        in.name = pluginName;
        in.hasResetSize = onResetSize != nullptr;
        in.hasWindowDrag = onWindowDrag != nullptr;
        in.scale = preferences.uiScaleFactor();
        editor_frame::layOut (frameState, in);
    }
    if (detached)
        synth_screens::layOutDetached (screenState, getLocalBounds());
}

void HostedPluginEditor::resized()
{
    if (onDesktop)
        positionNativeChild();
    else if (! detached && pluginEditor != nullptr)
        positionDockedEditor();
    if (pluginEditor == nullptr)
        layOutBrowser();
    layOutScreens();
    // The dialogs cover the whole view, so they follow its bounds; either pointer is null while
    // there is no such dialog.
    for (auto* overlay : std::initializer_list<juce::Component*> { confirmDialog.get(), guideDialog.get() })
        if (overlay != nullptr)
            overlay->setBounds (getLocalBounds());
}

void HostedPluginEditor::paint (juce::Graphics& g)
{
    const auto& prefs = preferences;
    synth_screens::paintBackground (g, themes, getLocalBounds(), pluginEditor != nullptr || detached || loading);
    // Laid out again because scale, hooks and name can change without a resize.
    layOutScreens();
    // Tested before the editor, so an editor held while detached does not bring up the docked
    // frame. The loading screen shows only when neither applies.
    if (detached)
        synth_screens::paintDetached (g, themes, screenState, getLocalBounds(), pluginName, prefs.detachedSynthOnTop);
    else if (pluginEditor != nullptr)
    {
        editor_frame::Input in;
        in.placement = editorPlacement();
        in.name = pluginName;
        in.hasResetSize = onResetSize != nullptr;
        in.hasWindowDrag = onWindowDrag != nullptr;
        in.scale = prefs.uiScaleFactor();
        editor_frame::paint (g, frameState, in, badgeKind, prefs.synthSpaceLock);
    }
    else if (loading)
        synth_screens::paintLoading (g, themes, getLocalBounds(), loadText);
    else
        paintBrowserHeader (g);
}
