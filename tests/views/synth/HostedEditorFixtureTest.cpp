// The synth view with real plug-ins loaded by path, under a display: a resizable editor docked,
// detached into its floating window, followed as it zooms and docked back; an editor that resizes
// itself for ever; editors that never come; the synth unloaded while a call of the window system
// waits for its editor.
#include "views/synth/HostedPluginEditor.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include "hosting/HostingSandbox.h"
#include "hosting/PluginDisposal.h"
#include "hosting/SynthHost.h"
#include "support/EmbeddedWindowReport.h"
#include "support/HostXErrorHandler.h"
#include "support/JuceAssertionLog.h"
#include "support/MessagePump.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/EditorRetirement.h"
#include "views/synth/FloatContentHost.h"
#include "views/synth/FloatEditorConstrainer.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct RealSynthEditor : ::testing::Test
{
    RealSynthEditor()
    {
        test::installHostXErrorHandler();
        view.setSize (1200, 800);
        view.setVisible (true); // shown, as the window shows it on the synth tab
        view.makeHostedEditor = [this] { return std::unique_ptr<juce::Component> (host.createHostedEditor()); };
    }

    ~RealSynthEditor() override
    {
        view.clearFloatingEditor();
        view.removePluginEditor();
        host.unload();
        test::runPostedMessages();
    }

    bool load (const juce::String& name)
    {
        return test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (sandbox.install (name), done); }).success;
    }

    void attach() { view.setEditor (std::unique_ptr<juce::Component> (host.createHostedEditor()), host.getHostedInstance()->getName()); }

    /** Turns the fixture's zoom, as a user would on the plug-in's own editor. */
    void zoomTo (int width)
    {
        auto* parameter = test::parameterNamed (*host.getHostedInstance(), "Editor Width");
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost ((float) (width - 200) / 1400.0f); // the range is 200..1600
    }

    // Editors taken down as the loop runs leave the framework's hosting bookkeeping sound: its
    // last plug-in going takes off the loop only the descriptors it put there.
    test::FailOnJuceAssertions noAssertions;
    test::HostingSandbox sandbox;
    SynthHost host;
    HostedPluginEditor view { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
};
} // namespace

TEST_F (RealSynthEditor, AttachDetachFollowTheZoomAndDockAgain)
{
    ASSERT_TRUE (load ("GkEditor"));
    host.prepareToPlay (48000.0, 256);
    attach();
    auto* docked = view.getPluginEditor();
    ASSERT_NE (docked, nullptr);
    EXPECT_EQ (docked->getParentComponent(), &view);
    EXPECT_EQ (docked->getBounds(), view.editorPlacement());
    EXPECT_EQ (docked->getWidth(), 400);
    EXPECT_FALSE (view.isBrowserVisible());

    // Its embedded window stays mapped while the component is only hidden: with the view hidden
    // (the roll back in its place) or under an overlay, the editor is out of the view, and back
    // where it was once the view shows again.
    const auto placed = docked->getBounds();
    view.setVisible (false);
    EXPECT_EQ (docked->getParentComponent(), nullptr);
    view.setVisible (true);
    EXPECT_EQ (docked->getParentComponent(), &view);
    EXPECT_EQ (docked->getBounds(), placed);
    view.hidePluginView();
    EXPECT_EQ (docked->getParentComponent(), nullptr);
    view.restorePluginView();
    EXPECT_EQ (docked->getParentComponent(), &view);

    view.setDetached (true);
    auto* window = view.getFloatingWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (test::runMessagesUntil ([&] { return view.getPluginEditor() != nullptr; }));
    auto* floatHost = view.getFloatContentHost();
    EXPECT_NE (view.getPluginEditor(), docked); // a new editor for the window
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (view.getPluginEditor()->getParentComponent(), floatHost);
    ASSERT_NE (view.getFloatConstrainer(), nullptr);
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("detach: float window shown, peer=yes"));

    // The plug-in zooms its editor: the window follows with the toolbar above it.
    zoomTo (800);
    ASSERT_TRUE (test::runMessagesUntil ([&] { return view.getPluginEditor()->getWidth() == 800; }, 1000));
    ASSERT_TRUE (test::runMessagesUntil ([&] { return window->getWidth() == 800; }, 400));
    EXPECT_EQ (window->getHeight(), 600 + floatToolbarHeight (glimmerkey::prefs::Preferences::instance().uiScaleFactor()));
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("float hug: editor 800x600"));

    // Zooming out again: the window shrinks with it.
    zoomTo (500);
    ASSERT_TRUE (test::runMessagesUntil ([&] { return window->getWidth() == 500; }, 1000));
    EXPECT_EQ (view.getPluginEditor()->getHeight(), 375);
    EXPECT_EQ (window->getHeight(), 375 + floatToolbarHeight (glimmerkey::prefs::Preferences::instance().uiScaleFactor()));

    const auto moved = window->getBounds();
    view.setDetached (false);
    EXPECT_EQ (view.getFloatingWindow(), nullptr);
    // The plug-in's new editor comes once the one taken from the window is gone.
    ASSERT_TRUE (test::runMessagesUntil ([&] { return view.getPluginEditor() != nullptr; }));
    EXPECT_EQ (view.getPluginEditor()->getParentComponent(), &view);
    EXPECT_EQ (view.getRememberedFloatBounds(), moved);
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("redock: docked editor"));

    // A second detach opens the window where it was.
    view.setDetached (true);
    ASSERT_NE (view.getFloatingWindow(), nullptr);
    EXPECT_EQ (view.getFloatingWindow()->getPosition(), moved.getPosition());
}

TEST_F (RealSynthEditor, AnEditorResizingItselfInALoopPausesTheFollowing)
{
    ASSERT_TRUE (load ("GkEditorLoop"));
    attach();
    view.setDetached (true);
    auto* window = view.getFloatingWindow();
    ASSERT_NE (window, nullptr);
    // Every 20 ms the editor changes size: after 20 follows in a second the window stops.
    ASSERT_TRUE (test::runMessagesUntil ([&] { return sandbox.breadcrumbs().contains ("float hug STORM"); }, 400));
    const auto log = sandbox.breadcrumbs();
    EXPECT_TRUE (log.contains ("float: breadcrumb budget for this detach spent"));
    const auto sizeAtPause = window->getBounds();
    test::runMessagesFor (600);
    EXPECT_EQ (window->getBounds(), sizeAtPause); // paused: the window holds still
    EXPECT_EQ (log.indexOf ("float hug STORM"), log.lastIndexOf ("float hug STORM")); // one line per pause
}

TEST_F (RealSynthEditor, AnEditorTakenAwayWhileItsWindowResizesGoesSafely)
{
    // The window system answers each size change of the plug-in's window with a call posted into
    // the editor: here the editor is taken away with such a call waiting, by docking back and by
    // switching synths.
    ASSERT_TRUE (load ("GkEditorLoop"));
    attach();
    const auto detachAndCatchAResize = [&] {
        view.setDetached (true);
        ASSERT_TRUE (test::runMessagesUntil ([&] { return view.getPluginEditor() != nullptr; }));
        const auto size = view.getPluginEditor()->getBounds();
        ASSERT_TRUE (test::runMessagesUntil ([&] { return view.getPluginEditor()->getBounds() != size; }));
        juce::Thread::sleep (30); // the window system's report of the resize arrives...
        juce::dispatchNextMessageOnSystemQueue (true); // ...and is read, which posts the call
    };
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        detachAndCatchAResize();
        view.setDetached (false);
        EXPECT_EQ (view.getFloatingWindow(), nullptr);
        EXPECT_TRUE (test::runMessagesUntil ([&] { return view.getPluginEditor() != nullptr; })); // docked again
    }
    detachAndCatchAResize();
    view.clearFloatingEditor(); // as a synth switch does
    view.removePluginEditor();
    EXPECT_EQ (view.getPluginEditor(), nullptr);
    test::runPostedMessages();
    EXPECT_EQ (host.getHostedInstance()->getActiveEditor(), nullptr); // gone, not leaked

}

TEST_F (RealSynthEditor, AnUnloadRightAfterTheWindowSystemReportedAResizeDeletesTheEditorAfterItsCall)
{
    // The window system's report of a size change of the plug-in's window posts a call into the
    // editor; in the same message callback the synth goes (unloaded, or swapped for another).
    // The editor must outlive the call, and the plug-in the editor: either going first is a use of
    // freed memory, which the sanitizer reports.
    for (const bool detached : { true, false })
    {
        SCOPED_TRACE (detached ? "in its window" : "docked");
        ASSERT_TRUE (load ("GkEditor"));
        juce::Component onScreen;
        onScreen.setSize (1200, 800);
        if (detached)
        {
            attach();
            view.setDetached (true);
            ASSERT_TRUE (test::runMessagesUntil ([&] { return view.getPluginEditor() != nullptr; }));
        }
        else
        {
            onScreen.addAndMakeVisible (view);
            onScreen.addToDesktop (0);
            onScreen.setVisible (true);
            attach();
        }
        ASSERT_NE (view.getPluginEditor(), nullptr);
        ASSERT_TRUE (test::runMessagesUntil ([&] { return test::reportEmbeddedWindowResized (*view.getPluginEditor()); }, 2000));

        const int kept = hosting::PluginDisposal::keptCount();
        view.clearFloatingEditor();
        view.removePluginEditor();
        host.unload();
        EXPECT_FALSE (host.isLoaded());
        EXPECT_EQ (host.getHostedInstance(), nullptr);
        EXPECT_EQ (hosting::PluginDisposal::keptCount(), kept + 1); // waits for its editor
        EXPECT_GE (plugin_window::retiredEditorCount(), 1);

        test::runPostedMessages(); // the call, then the editor, then the plug-in
        EXPECT_EQ (plugin_window::retiredEditorCount(), 0);
        EXPECT_EQ (hosting::PluginDisposal::keptCount(), kept);
        onScreen.removeChildComponent (&view);
    }
}

TEST_F (RealSynthEditor, NoEditorOrACrashInItLeavesTheBrowser)
{
    for (const auto* name : { "GkSine", "GkEditorCrash" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (load (name));
        attach();
        EXPECT_EQ (view.getPluginEditor(), nullptr);
        EXPECT_TRUE (view.isBrowserVisible());
        EXPECT_EQ (view.getPluginName(), name);
        // Detaching still opens a window the user can dock back from.
        view.setDetached (true);
        ASSERT_NE (view.getFloatingWindow(), nullptr);
        EXPECT_EQ (view.getFloatContentHost()->getContent(), nullptr);
        view.setDetached (false);
        EXPECT_TRUE (view.isBrowserVisible());
        EXPECT_EQ (host.createHostedEditor(), nullptr); // a crashed editor is never asked for again
        host.unload();
    }
}
