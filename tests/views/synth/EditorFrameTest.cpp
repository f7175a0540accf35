// The frame around a docked synth editor and the floating window's toolbar, as a user clicks them.
#include "views/synth/EditorFrame.h"
#include "prefs/ThemeStore.h"
#include "views/synth/FloatContentHost.h"
#include "views/synth/HostedPluginEditor.h"

#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct DockedFrame : ::testing::Test
{
    DockedFrame()
    {
        test::installHostXErrorHandler();
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        view.setSize (1000, 700);
    }
    ~DockedFrame() override
    {
        view.clearFloatingEditor();
        view.removePluginEditor();
        test::runPostedMessages();
        platform::AppFolders::overrideRootForTesting ({});
    }

    juce::Component* dock (int w, int h)
    {
        auto editor = std::make_unique<juce::Component>();
        editor->setSize (w, h);
        auto* raw = editor.get();
        view.setEditor (std::move (editor), "Fixture Synth");
        view.layOutScreens();
        return raw;
    }

    static juce::Point<int> centre (juce::Rectangle<float> r) { return r.getCentre().toInt(); }

    test::TempFolder root;
    HostedPluginEditor view { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench bench { view };
};
} // namespace

TEST_F (DockedFrame, PillsDropOutRightToLeftAsTheFrameNarrows)
{
    view.onResetSize = [] {};
    view.onWindowDrag = [] (juce::Point<int>) {};
    dock (600, 400);
    const auto& f = view.frame();
    for (int item = 1; item <= 4; ++item)
        EXPECT_FALSE (f.items[(size_t) item].isEmpty()) << item;
    EXPECT_EQ (f.detach.getX(), f.close.getX() - 62.0f);
    EXPECT_EQ (f.title, juce::Rectangle<float> (view.editorPlacement().toFloat().getX() - 5.0f, view.editorPlacement().toFloat().getY() - 32.0f,
                                                610.0f, 32.0f));

    // Narrower frames lose "Reset Size" first, then SPACE, then "Check MPE".
    std::array<bool, 3> lastShown { true, true, true };
    int drops = 0;
    for (int w = 600; w >= 120; w -= 10)
    {
        dock (w, 400);
        const std::array<bool, 3> shown { ! f.items[1].isEmpty(), ! f.items[2].isEmpty(), ! f.items[3].isEmpty() };
        EXPECT_TRUE (! shown[2] || shown[1]) << w; // reset only with space
        EXPECT_TRUE (! shown[1] || shown[0]) << w; // space only with check MPE
        drops += shown != lastShown ? 1 : 0;
        lastShown = shown;
    }
    EXPECT_EQ (lastShown, (std::array<bool, 3> { false, false, false }));
    EXPECT_EQ (drops, 3);

    // Without the window-drag hook there is no grip and the detach button moves next to close.
    view.onWindowDrag = nullptr;
    dock (600, 400);
    EXPECT_TRUE (f.items[4].isEmpty());
    EXPECT_EQ (f.detach.getX(), f.close.getX() - 34.0f);
}

TEST_F (DockedFrame, ButtonsFireTheirHooksAndTheTitleBarMovesTheEditor)
{
    juce::StringArray fired;
    view.onCloseSynth = [&] { fired.add ("close"); };
    view.onShowSynthGuide = [&] { fired.add ("guide"); };
    view.onCheckMpe = [&] { fired.add ("mpe"); };
    view.onSpaceToggled = [&] { fired.add ("space"); };
    view.onResetSize = [&] { fired.add ("reset"); };
    auto* editor = dock (500, 300);
    const auto& f = view.frame();
    bench.click (centre (f.close));
    bench.click (centre (f.items[0]));
    bench.click (centre (f.items[1]));
    bench.click (centre (f.items[2]));
    bench.click (centre (f.items[3]));
    EXPECT_EQ (fired, juce::StringArray ("close", "guide", "mpe", "space", "reset"));
    EXPECT_TRUE (prefs::Preferences::instance().synthSpaceLock);

    bench.mouseMove (centre (f.items[1]));
    EXPECT_EQ (f.hoveredItem, 1);

    // Dragging the title bar far beyond the view keeps the frame inside it.
    const auto grab = f.title.getTopLeft().toInt() + juce::Point<int> (20, 10);
    bench.drag (grab, grab + juce::Point<int> (4000, 4000));
    EXPECT_TRUE (view.placement().userMovedEditor);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (1000 - 500 - 5, 700 - 300 - 5, 500, 300));

    // A press on the grip without the window-drag hook falls through to the title drag.
    EXPECT_TRUE (f.items[4].isEmpty());

    // The detach button takes the editor out (no new one here: the window stays empty).
    bench.click (centre (f.detach));
    EXPECT_TRUE (view.isDetached());
    EXPECT_EQ (view.getPluginEditor(), nullptr);
    view.layOutScreens();
    bench.click (centre (view.detachedScreen().redock));
    EXPECT_FALSE (view.isDetached());
}

TEST (DockedFrameStores, TheFrameScalesAndSavesThroughThePreferencesItIsGiven)
{
    // A store apart from the process's, at 150 %: the frame's pills are laid out at its scale (their
    // text shrinks by it) and the SPACE pill flips its lock, while the process's store keeps its own.
    test::TempFolder root;
    platform::AppFolders::overrideRootForTesting (root.get());
    prefs::Preferences::resetForTesting();
    prefs::Preferences own;
    own.uiScale = 150;
    const auto checkMpeWidth = [] (prefs::Preferences& preferences, bool pressSpace)
    {
        HostedPluginEditor view { preferences, prefs::ThemeStore::instance() };
        view.setSize (1000, 700);
        test::ComponentBench bench { view };
        auto editor = std::make_unique<juce::Component>();
        editor->setSize (500, 300);
        view.setEditor (std::move (editor), "Fixture Synth");
        view.layOutScreens();
        const auto& f = view.frame();
        const float width = f.items[EditorFrameState::checkMpeItem].getWidth();
        if (pressSpace)
            bench.click (f.items[EditorFrameState::spaceItem].getCentre().toInt());
        view.removePluginEditor();
        return width;
    };
    const float atProcessScale = checkMpeWidth (prefs::Preferences::instance(), false);
    const float atOwnScale = checkMpeWidth (own, true);
    EXPECT_GT (atOwnScale, 0.0f);
    EXPECT_LT (atOwnScale, atProcessScale - 5.0f);
    EXPECT_TRUE (own.synthSpaceLock);
    EXPECT_FALSE (prefs::Preferences::instance().synthSpaceLock);
    test::runPostedMessages();
    platform::AppFolders::overrideRootForTesting ({});
}

TEST (FloatToolbar, ButtonsAtScaleOneAndTheirPressAndRelease)
{
    test::TempFolder root;
    platform::AppFolders::overrideRootForTesting (root.get());
    prefs::Preferences::resetForTesting();
    auto& prefs = prefs::Preferences::instance();
    prefs.detachedSynthOnTop = false;
    auto host = makeFloatContentHost (prefs, prefs::ThemeStore::instance());
    host->setSize (500, 400);
    EXPECT_EQ (floatToolbarHeight (prefs.uiScaleFactor()), 32);
    EXPECT_EQ (host->redockArea(), juce::Rectangle<float> (6, 6, 58, 20));
    EXPECT_EQ (host->pinArea(), juce::Rectangle<float> (68, 6, 50, 20));
    EXPECT_EQ (host->spaceArea(), juce::Rectangle<float> (122, 6, 92, 20));

    int redocks = 0, pins = 0, spaces = 0;
    host->onRedock = [&] { ++redocks; };
    host->onPinToggle = [&] { ++pins; };
    host->onSpaceToggle = [&] { ++spaces; };
    test::ComponentBench bench (*host);
    const auto at = [] (juce::Rectangle<float> r) { return r.getCentre().toInt(); };

    // Pressed on space, released outside: nothing. Pressed on one button, released on another: neither.
    bench.mouseDown (at (host->spaceArea()));
    bench.mouseUp ({ 400, 200 });
    bench.mouseDown (at (host->redockArea()));
    bench.mouseUp (at (host->pinArea()));
    EXPECT_EQ (redocks + pins + spaces, 0);
    EXPECT_FALSE (prefs.synthSpaceLock);

    bench.click (at (host->spaceArea()));
    EXPECT_TRUE (prefs.synthSpaceLock);
    EXPECT_EQ (spaces, 1);
    bench.click (at (host->redockArea()));
    bench.click (at (host->pinArea()));
    EXPECT_EQ (redocks, 1);
    EXPECT_EQ (pins, 1);

    // Content smaller than the area sits centred; larger content starts at the toolbar.
    juce::Component content;
    content.setSize (100, 68);
    host->setContent (&content, false);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (200, 32 + 150, 100, 68));
    content.setSize (900, 900);
    host->resized();
    EXPECT_EQ (content.getPosition(), juce::Point<int> (0, 32));
    host->setContent (&content, true);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 32, 500, 368));
    host->setContent (nullptr, false);
    EXPECT_EQ (content.getParentComponent(), nullptr);

    // A change of UI scale grows the window by the toolbar's growth and to the minimum width.
    juce::Component window;
    window.setBounds (10, 10, 300, 400);
    window.addAndMakeVisible (*host);
    prefs.uiScale = 150;
    ASSERT_TRUE (test::runMessagesUntil ([&] { return host->scalePercent == 150; }, 2000));
    EXPECT_EQ (window.getHeight(), 416);
    EXPECT_EQ (window.getWidth(), 330);
    window.removeChildComponent (host.get());
    host.reset();
    platform::AppFolders::overrideRootForTesting ({});
}
