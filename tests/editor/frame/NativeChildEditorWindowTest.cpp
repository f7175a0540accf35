// A hosted synth's editor that the synth view keeps as a native child window of the plug-in's
// window (the way some synths must be hosted): a wheel turned over it reaches the editor, as the
// X server sends a wheel to the window under the pointer; the view passes nothing on. The wheel
// comes from another X client through XTEST, as a person's wheel does. Skipped without a display
// or XTEST.
// JUCE and the project's headers before Xlib: its macros (None, Bool, ...) break them.
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/XInputBacklog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "views/synth/HostedPluginEditor.h"

#include "editor/frame/OwnWindowInput.h"
#include "editor/frame/StandaloneAppHarness.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace nativechildeditor
{
/** A stand-in for a synth's editor: counts the wheel steps it is given. */
struct WheelCountingEditor : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override
    {
        ++wheels;
        lastDeltaY = wheel.deltaY;
    }
    int wheels = 0;
    float lastDeltaY = 0.0f;
};

/** The plug-in's window holding the synth view. */
struct PluginWindowStandIn : juce::Component
{
    PluginWindowStandIn() { addAndMakeVisible (view); }
    void resized() override { view.setBounds (getLocalBounds()); }
    HostedPluginEditor view { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
};

/** Puts the hosting mode back as it was. */
struct HostingModeKept
{
    int& mode = glimmerkey::prefs::Preferences::instance().pluginHostingMode;
    int kept = mode;
    ~HostingModeKept() { mode = kept; }
};
} // namespace nativechildeditor

TEST (NativeChildEditorWindow, AWheelTurnedOverTheEditorReachesIt)
{
    using namespace nativechildeditor;
    using namespace glimmerkey::test::appwindow;
    Display* sender = openTestDisplay();
    if (sender == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeSender (sender, XCloseDisplay);
    if (! hasXTest (sender))
        GTEST_SKIP() << "no XTEST";
    makeWindowManagerAtoms (sender);
    const QuietXErrors quiet;
    const HostingModeKept keptMode;
    keptMode.mode = 2; // every synth's editor as a native child window
    const glimmerkey::editor::XInputBacklog backlog; // as the plug-in's window has it

    PluginWindowStandIn window;
    window.setBounds (60, 60, 900, 640);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    auto editor = std::make_unique<WheelCountingEditor>();
    editor->setSize (300, 200);
    auto* synthEditor = editor.get();
    window.view.setEditor (std::move (editor), "Wheel Test Synth");
    ASSERT_TRUE (synthEditor->isOnDesktop()) << "the editor is a native child window";
    auto* peer = synthEditor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto editorWindow = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    // Both windows' own start (mapping, exposure) is handled first.
    runMessagesUntil ([] { return false; }, 400);

    int rootX = 0, rootY = 0;
    Window child = 0;
    ASSERT_TRUE (XTranslateCoordinates (sender, editorWindow, DefaultRootWindow (sender), 0, 0, &rootX, &rootY, &child));
    XTestFakeMotionEvent (sender, -1, rootX + 150, rootY + 100, CurrentTime);
    XSync (sender, False);
    runMessagesUntil ([] { return false; }, 100);
    for (const bool down : { true, false })
        XTestFakeButtonEvent (sender, Button5, down ? True : False, CurrentTime); // one notch down
    XSync (sender, False);

    EXPECT_TRUE (runMessagesUntil ([&] { return synthEditor->wheels > 0; }, 3000)) << "the wheel over the editor did not reach it";
    EXPECT_LT (synthEditor->lastDeltaY, 0.0f) << "a notch down is a step down";
    window.view.removePluginEditor();
    window.removeFromDesktop();
}
