// The synth view's floating window: detaching into it, docking back, and following the editor's
// size without fighting the editor's own size rule.
#include "views/synth/HostedPluginEditor.h"

#include "hosting/HostedWindowHooks.h"
#include "prefs/Preferences.h"
#include "uikit/KeepAbove.h"
#include "views/synth/DetachPlacement.h"
#include "views/synth/DetachedSynthWindow.h"
#include "uikit/WindowStacking.h"
#include "views/synth/FloatContentHost.h"
#include "views/synth/FloatEditorConstrainer.h"
#include "views/synth/PluginWindowAccess.h"
#include "views/synth/SizeFollow.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
void breadcrumb (const juce::String& line)
{
    glimmerkey::hosting::HostedWindowHooks::hostBreadcrumb (line);
}

juce::String yesNo (bool yes, const char* no = "NO")
{
    return yes ? juce::String ("yes") : juce::String (no);
}

// A null pointer, or a component that is not an AudioProcessorEditor, counts as not resizable, so
// callers need no test of their own.
bool isResizable (juce::Component* editor)
{
    auto* e = dynamic_cast<juce::AudioProcessorEditor*> (editor);
    return e != nullptr && e->isResizable();
}

// Gives the size rule of a resizable editor, and null for any other. The pointer still belongs to
// the editor and must not be used after it.
juce::ComponentBoundsConstrainer* constrainerOf (juce::Component* editor)
{
    auto* e = dynamic_cast<juce::AudioProcessorEditor*> (editor);
    return e != nullptr && e->isResizable() ? e->getConstrainer() : nullptr;
}

// The user area leaves out taskbars and docks, so the placement of the floating window can keep
// clear of them.
std::vector<juce::Rectangle<int>> userAreas()
{
    std::vector<juce::Rectangle<int>> areas;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        areas.push_back (d.userArea);
    return areas;
}
} // namespace

void HostedPluginEditor::dockLater()
{
    // Both the window's close button and RE-DOCK would delete the window inside its own callback:
    // the dock runs on the next message, and not at all once the view is gone.
    juce::Component::SafePointer<HostedPluginEditor> self (this);
    juce::MessageManager::callAsync ([self] {
        if (self != nullptr)
            self->setDetached (false);
    });
}

// The choice is saved even when no window is open, and the next detach reads it. The float toolbar
// and this view both repaint to follow the new state.
void HostedPluginEditor::togglePin()
{
    auto& prefs = preferences;
    prefs.detachedSynthOnTop = ! prefs.detachedSynthOnTop;
    prefs.save();
    if (floatingWindow != nullptr)
        glimmerkey::uikit::setKeptAbove (*floatingWindow, prefs.detachedSynthOnTop);
    if (floatHost != nullptr)
        floatHost->repaint();
    repaint();
}

// Switches between docked and floating, and does nothing when the state is already as asked. The
// choice is saved for later, and the owner is told last, once the editor has been moved.
void HostedPluginEditor::setDetached (bool shouldDetach)
{
    if (detached == shouldDetach)
        return;
    // The flag changes before the editor does, because componentMovedOrResized and the posted
    // retry read it to decide where an editor belongs.
    detached = shouldDetach;
    auto& prefs = preferences;
    prefs.synthOpensDetached = detached;
    prefs.save();
    if (detached)
        detachEditor();
    else
        redockEditor();
    repaint();
    if (onDetachedChanged)
        onDetachedChanged (detached);
}

// Moves the synth into a window of its own by removing the docked editor and asking for a new one.
// The order matters: measure the old editor, remove it, create and place the window, then host the
// new editor in it.
void HostedPluginEditor::detachEditor()
{
    const int t = floatToolbarHeight (preferences.uiScaleFactor()), m = floatWindowMinWidth (preferences.uiScaleFactor());
    size_follow::startDetach (follow);
    // The size has to be read now, while the docked editor still exists. Without an editor, zeros
    // are passed along with the false flag.
    const auto wanted = detach_placement::wantedWindowSize (pluginEditor != nullptr, pluginEditor != nullptr ? pluginEditor->getWidth() : 0,
                                                            pluginEditor != nullptr ? pluginEditor->getHeight() : 0,
                                                            isResizable (pluginEditor.get()), t, m);
    // Kept across the removal so that the name survives whatever that does to pluginName. The
    // window title and the posted retry both need it.
    const auto name = pluginName;
    removePluginEditor(); // the docked editor goes: the window gets a new one
    pluginName = name;

    floatingWindow = std::make_unique<DetachedSynthWindow> (pluginName, [this] { dockLater(); }, preferences.detachedSynthOnTop);
    // Screen coordinates make sense only while the view is showing, otherwise its plain bounds
    // stand in. floatBounds brings the position saved when the last window was put away.
    const auto viewOnScreen = isShowing() ? getScreenBounds() : getBounds();
    floatingWindow->setBounds (detach_placement::floatingBounds (wanted, viewOnScreen, floatBounds, userAreas()));
    if (floatingWindow->isOnDesktop())
        floatingWindow->setVisible (true);
    // The rendering engine can be chosen only once the window has a native peer.
    if (auto* peer = floatingWindow->getPeer(); preferences.useSoftwareRenderer && peer != nullptr)
        peer->setCurrentRenderingEngine (0);
    breadcrumb ("detach: float window shown, peer=" + yesNo (floatingWindow->getPeer() != nullptr));

    // Both branches of hostFloatingEditor create floatHost, which is why the next line may use it
    // untested. If an editor did arrive but the host has no content, as with native hosting, the
    // posted retry finds pluginEditor set and stops.
    hostFloatingEditor (makeHostedEditor ? makeHostedEditor() : nullptr);
    if (floatHost->getContent() == nullptr)
        makeEditorAfterRetirement();
    // The detached screen replaces the browser whether or not an editor came.
    setBrowserVisible (false);
}

// Puts the editor into the floating window, which must already exist. A natively hosted editor
// becomes a child window of the floating window's peer; any other becomes the content of
// floatHost, with a constrainer on the window. A null editor leaves an empty host.
void HostedPluginEditor::hostFloatingEditor (std::unique_ptr<juce::Component> editor)
{
    const int t = floatToolbarHeight (preferences.uiScaleFactor()), m = floatWindowMinWidth (preferences.uiScaleFactor());
    auto* windowPeer = floatingWindow->getPeer();
    if (editor != nullptr)
    {
        pluginEditor = std::move (editor);
        pluginEditor->addComponentListener (this);
        onDesktop = false;
        const bool resizable = isResizable (pluginEditor.get());
        floatHost = makeFloatContentHost (preferences, themes);
        floatHost->onRedock = [this] { dockLater(); };
        floatHost->onPinToggle = [this] { togglePin(); };
        floatHost->onSpaceToggle = [this] {
            if (onSpaceToggled)
                onSpaceToggled();
        };
        // The window does not own its content: floatHost does, so the host has to be released and
        // destroyed by this class.
        floatingWindow->setContentNonOwned (floatHost.get(), false);
        if (wantsNativeHosting() != 0)
        {
            // With a toolbar of 40 and a minimum width of 280, the window may range from 300 by
            // 240 to 3840 by 2200.
            floatingWindow->setResizeLimits (juce::jmax (m, 300), t + 200, 3840, t + 2160);
            if (windowPeer != nullptr)
            {
                pluginEditor->addToDesktop (0, windowPeer->getNativeHandle());
                // The position is relative to the parent window, so t places the editor just under
                // the toolbar. onDesktop is set only here, and stays false when the window has no
                // peer to attach to.
                pluginEditor->setTopLeftPosition (1, t);
                pluginEditor->setVisible (true);
                onDesktop = true;
                nativeParent = windowPeer->getNativeHandle();
                registerWindow (nativeParent);
            }
        }
        else
        {
            breadcrumb ("detach: content host in window, peer=" + yesNo (floatHost->getPeer() != nullptr));
            floatHost->setContent (pluginEditor.get(), resizable);
            breadcrumb ("detach: editor hosted " + juce::String (pluginEditor->getWidth()) + "x" + juce::String (pluginEditor->getHeight())
                        + ", editor peer=" + yesNo (pluginEditor->getPeer() != nullptr, "no (child)")
                        + ", showing=" + yesNo (pluginEditor->isShowing()) + ", resizable=" + yesNo (resizable, "no")
                        + ", constrainer=" + yesNo (constrainerOf (pluginEditor.get()) != nullptr, "no") + ", window="
                        + juce::String (floatingWindow->getWidth()) + "x" + juce::String (floatingWindow->getHeight()));
            pluginEditor->addMouseListener (this, true);
            constrainer = std::make_unique<FloatEditorConstrainer>();
            // A function instead of a number, so a change of UI scale counts the next time the
            // constrainer asks.
            constrainer->toolbarHeight = [this] { return floatToolbarHeight (preferences.uiScaleFactor()); };
            const int minWidth = juce::jmax (m, 300), minHeight = juce::jmax (0, t + 200);
            // The maximums are raised to the minimums where needed, so the limits cannot cross.
            constrainer->setSizeLimits (minWidth, minHeight, juce::jmax (3840, minWidth), juce::jmax (minHeight, t + 2160));
            constrainer->editorConstrainer = constrainerOf (pluginEditor.get());
            constrainer->log = breadcrumb;
            // The window keeps a plain pointer, so the constrainer has to outlive the window or be
            // taken off it first.
            floatingWindow->setConstrainer (constrainer.get());
            if (windowPeer != nullptr)
                registerWindow (windowPeer->getNativeHandle());
        }
    }
    else
    {
        // Without an editor the window shows an empty host that can still dock back.
        floatHost = makeFloatContentHost (preferences, themes);
        floatHost->onRedock = [this] { dockLater(); };
        floatHost->onPinToggle = [this] { togglePin(); };
        floatingWindow->setContentNonOwned (floatHost.get(), false);
    }
}

// Replaces the editor with one under another name, always ending docked. clearFloatingEditor
// leaves the old editor held, so removePluginEditor has to follow it. The name is set before the
// retry is posted, because the retry copies it.
void HostedPluginEditor::reattachEditor (const juce::String& name)
{
    clearFloatingEditor();
    removePluginEditor();
    pluginName = name;
    if (auto editor = makeHostedEditor ? makeHostedEditor() : nullptr)
        setEditor (std::move (editor), name);
    else
        makeEditorAfterRetirement();
}

void HostedPluginEditor::makeEditorAfterRetirement()
{
    // A plug-in makes one editor at a time, and the one just taken away is deleted from a posted
    // message: the new one is asked for behind it.
    juce::Component::SafePointer<HostedPluginEditor> self (this);
    juce::MessageManager::callAsync ([self, name = pluginName] {
        // Everything is checked again when the message runs: by then the view may be gone, another
        // editor may have come, or the user may have docked or detached.
        if (self == nullptr || self->pluginEditor != nullptr || ! self->makeHostedEditor)
            return;
        if (! self->detached)
        {
            if (auto editor = self->makeHostedEditor())
            {
                // Read before the editor is moved into setEditor, which leaves this pointer empty.
                // The bottom right corner equals the size for an editor that sits at the origin.
                const auto size = editor->getBounds().getBottomRight();
                self->setEditor (std::move (editor), name);
                breadcrumb ("redock: docked editor " + juce::String (size.x) + "x" + juce::String (size.y) + " (after the old one went)");
            }
            return;
        }
        if (self->floatingWindow == nullptr)
            return;
        if (auto editor = self->makeHostedEditor())
        {
            // The window lets go of the empty host before it is destroyed, and hostFloatingEditor
            // then makes a fresh one.
            self->floatingWindow->setContentNonOwned (nullptr, false);
            self->floatHost.reset();
            self->hostFloatingEditor (std::move (editor));
        }
    });
}

// Takes the floating window apart from the inside out, then asks for a docked editor. The host
// releases the editor first, then the editor, host, registration and window go, and the
// constrainer last, because the window points to it.
void HostedPluginEditor::redockEditor()
{
    if (floatingWindow != nullptr)
    {
        // Remembered so that the next detach can open at the same place.
        floatBounds = floatingWindow->getBounds();
        if (pluginEditor != nullptr)
            breadcrumb ("redock: window " + juce::String (floatingWindow->getWidth()) + "x" + juce::String (floatingWindow->getHeight())
                        + ", float editor " + juce::String (pluginEditor->getWidth()) + "x" + juce::String (pluginEditor->getHeight()));
    }
    if (floatHost != nullptr)
        floatHost->setContent (nullptr, false);
    dropHeldEditor();
    floatHost.reset();
    unregisterHostedWindow();
    floatingWindow.reset();
    constrainer.reset();

    std::unique_ptr<juce::Component> editor = makeHostedEditor ? makeHostedEditor() : nullptr;
    if (editor != nullptr)
    {
        // A copy, so that setEditor does not receive a reference to a member it may change.
        const auto name = pluginName;
        const auto size = editor->getBounds().getBottomRight();
        setEditor (std::move (editor), name);
        breadcrumb ("redock: docked editor " + juce::String (size.x) + "x" + juce::String (size.y)
                    + " (the plugin's own current size - a synth that zoomed itself stays zoomed)");
    }
    else
    {
        // The browser fills the view until the posted retry brings an editor, or for good if none
        // comes.
        setBrowserVisible (true);
        makeEditorAfterRetirement();
    }
}

// Puts the floating window away but keeps the editor. It clears the detached flag without saving
// the preference or telling the owner, unlike setDetached.
void HostedPluginEditor::clearFloatingEditor()
{
    if (floatingWindow != nullptr)
    {
        if (pluginEditor != nullptr)
            floatBounds = floatingWindow->getBounds();
        if (floatHost != nullptr)
            floatHost->setContent (nullptr, false);
        // The editor inside stays held: the owner removes or replaces it next.
        if (pluginEditor != nullptr && ! onDesktop && pluginEditor->getParentComponent() == floatHost.get())
            floatHost->removeChildComponent (pluginEditor.get());
        // Taken off while the window still exists, so the window never holds a pointer to a
        // destroyed constrainer.
        floatingWindow->setConstrainer (nullptr);
        floatHost.reset();
        floatingWindow.reset();
        constrainer.reset();
    }
    detached = false;
}

// Restores the floating window's place after it stepped behind. The early returns leave
// steppedBehind set, so a later call tries again; an open modal component is one reason to wait.
void HostedPluginEditor::reassertTopmost()
{
    if (floatingWindow == nullptr || ! detached || ! steppedBehind || juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    if (floatingWindow->getPeer() == nullptr)
        return;
    // Back above the window by restacking the window behind it: bringing the floating window to
    // the front would ask the window manager to activate it, which takes the keyboard away (and
    // does nothing where no window manager runs).
    if (auto* top = getTopLevelComponent(); top != nullptr && top->getPeer() != nullptr && top != floatingWindow.get())
        glimmerkey::uikit::stackDirectlyBelow (*top, *floatingWindow);
    else
        floatingWindow->toFront (false);
    steppedBehind = false;
}

// Reacts to size changes of the held editor only, not to plain moves. When floating, the window
// follows the editor; when docked, the editor is placed again.
void HostedPluginEditor::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component != pluginEditor.get() || ! wasResized)
        return;
    if (detached && floatHost != nullptr)
    {
        if (! follow.inProgress && floatingWindow != nullptr)
        {
            size_follow::Sizes sizes;
            sizes.editorWidth = pluginEditor->getWidth();
            sizes.editorHeight = pluginEditor->getHeight();
            sizes.hostWidth = floatHost->getWidth();
            sizes.hostHeight = floatHost->getHeight();
            sizes.windowWidth = floatingWindow->getWidth();
            sizes.windowHeight = floatingWindow->getHeight();
            sizes.toolbarHeight = floatToolbarHeight (preferences.uiScaleFactor());
            sizes.minWindowWidth = floatWindowMinWidth (preferences.uiScaleFactor());
            if (const auto size = size_follow::follow (follow, sizes, now(), breadcrumb))
            {
                // Resizing the window can resize the editor and lead back into this method. The
                // flag makes that inner call skip the follow step, which would otherwise feed
                // itself.
                follow.inProgress = true;
                floatingWindow->setBounds (floatingWindow->getX(), floatingWindow->getY(), size->x, size->y);
                follow.inProgress = false;
            }
        }
        // Runs even when the window keeps its size, so the host still arranges itself around the
        // editor.
        floatHost->resized();
    }
    else if (onDesktop)
        positionNativeChild();
    else
        positionDockedEditor();
    repaint();
}
