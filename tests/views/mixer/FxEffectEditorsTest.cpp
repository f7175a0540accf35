// Effect editors as a user meets them, with a real fixture effect that has a resizable editor:
// docked in a frame that follows the editor, popped out into a window and docked back, closed
// and opened again, gone with the effect, also right after its window reported a resize; the
// frame's placement and drag; the generator's window.
#include "views/mixer/FxEditorFrame.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "views/mixer/FxEditorWindow.h"
#include "views/mixer/FxMixerPanel.h"

#include "hosting/FxChain.h"
#include "hosting/HostingSandbox.h"
#include "hosting/MidiGeneratorSlot.h"
#include "hosting/PluginDisposal.h"
#include "hosting/SynthHost.h"
#include "support/ComponentBench.h"
#include "support/EmbeddedWindowReport.h"
#include "support/HostXErrorHandler.h"
#include "support/JuceAssertionLog.h"
#include "support/MessagePump.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/EditorRetirement.h"
#include "uikit/KeepAbove.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace glimmerkey;

namespace
{
struct RealEffectEditors : ::testing::Test
{
    RealEffectEditors()
    {
        test::installHostXErrorHandler();
        chain.prepare (48000.0, 256);
        FxMixerSources sources;
        sources.chain = &chain;
        sources.synth = &host;
        sources.generator = &generator;
        panel.setSources (sources);
        window.setSize (1400, 900);
        window.addAndMakeVisible (panel);
        panel.setBounds (1000, 20, 330, 321);
        frameHost.setSize (1000, 700);
        window.addAndMakeVisible (frameHost);
        panel.frameHost = &frameHost;
        // On screen, as the plug-in window is: the plug-ins' editors embed into its native window.
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~RealEffectEditors() override
    {
        for (int i = 0; i < FxChain::numSlots; ++i)
            chain.unloadSlot (i);
        generator.unload();
        test::runPostedMessages();
        window.removeFromDesktop();
    }

    void loadThroughMixer (int slot, const juce::String& as)
    {
        const int before = chain.changeCount.load();
        panel.loadEffectIntoSlot (slot, juce::File (sandbox.install ("GkFxGain", as)));
        ASSERT_TRUE (test::pumpUntil ([&] { return chain.changeCount.load() != before && chain.slot (slot).name == as && panel.editorFrame (slot) != nullptr; }));
    }

    // The effects' editors taken down as the loop runs: see RealSynthEditor.
    test::FailOnJuceAssertions noAssertions;
    test::HostingSandbox sandbox;
    SynthHost host;
    FxChain chain;
    MidiGeneratorSlot generator;
    juce::Component window, frameHost;
    FxMixerPanel panel { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
};
} // namespace

TEST_F (RealEffectEditors, ALoadedEffectOpensDockedFollowsItsEditorPopsOutAndDocksBack)
{
    loadThroughMixer (1, "GkFxEditor");
    auto* frame = panel.editorFrame (1);
    auto* editor = frame->getContent();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (frame->getParentComponent(), &frameHost);
    EXPECT_EQ (frame->getTitle(), "GkFxEditor");
    // The cascade place of slot 1, and the editor's own size inside borders and a title bar.
    EXPECT_EQ (frame->getPosition(), juce::Point<int> (90, 100));
    EXPECT_EQ (frame->getBounds().getWidth(), editor->getWidth() + 10);
    EXPECT_EQ (frame->getBounds().getHeight(), editor->getHeight() + 35);
    EXPECT_EQ (editor->getPosition(), juce::Point<int> (5, 30));

    // The plug-in zooms its editor: the frame follows at once.
    auto* parameter = test::parameterNamed (*chain.slot (1).plugin, "Editor Width");
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost ((600.0f - 200.0f) / 1400.0f);
    ASSERT_TRUE (test::pumpUntil ([&] { return editor->getWidth() == 600; }));
    EXPECT_EQ (frame->getWidth(), 610);
    EXPECT_EQ (frame->getHeight(), editor->getHeight() + 35);

    // "MIDI" on the frame; the window's strip shows the same flag after the pop-out.
    test::ComponentBench bench (*frame);
    bench.click (frame->midiButtonArea().getCentre().toInt());
    EXPECT_TRUE (chain.slot (1).midiInput.load());
    frame->onPopOut();
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.editorWindow (1) != nullptr; }));
    EXPECT_EQ (panel.editorFrame (1), nullptr);
    auto* floating = panel.editorWindow (1);
    EXPECT_EQ (floating->getEditor(), editor); // the same editor, moved
    EXPECT_EQ (editor->getParentComponent(), &floating->host());
    EXPECT_EQ (floating->host().getWidth(), 600);
    EXPECT_EQ (floating->host().getHeight(), editor->getHeight() + 30);
    EXPECT_EQ (editor->getPosition(), juce::Point<int> (0, 30));
    EXPECT_TRUE (floating->host().isMidiOn());
    EXPECT_TRUE (glimmerkey::uikit::isKeptAbove (*floating));
    test::ComponentBench strip (floating->host());
    strip.click (floating->host().pinButtonArea().getCentre().toInt());
    EXPECT_FALSE (glimmerkey::uikit::isKeptAbove (*floating)); // AUTO lets other windows cover it

    floating->host().onRedock();
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.editorFrame (1) != nullptr; }));
    EXPECT_EQ (panel.editorWindow (1), nullptr);
    EXPECT_EQ (panel.editorFrame (1)->getContent(), editor);

    // Closing destroys the editor; opening again makes a new one, docked.
    panel.editorFrame (1)->onClose();
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.editorFrame (1) == nullptr; }));
    test::runPostedMessages();
    EXPECT_EQ (chain.slot (1).plugin->getActiveEditor(), nullptr);
    panel.openSlotEditor (1);
    ASSERT_NE (panel.editorFrame (1), nullptr);
    panel.openSlotEditor (1); // already shown: only brought to the front
    ASSERT_NE (panel.editorFrame (1), nullptr);

    // Another effect loaded into the slot closes the old editor and docks the new one.
    auto* old = panel.editorFrame (1);
    juce::Component::SafePointer<juce::Component> watch (old);
    loadThroughMixer (1, "GkFxEditorTwo");
    EXPECT_EQ (watch, nullptr);
    EXPECT_EQ (panel.editorFrame (1)->getTitle(), "GkFxEditorTwo");

    // Popped out, then the effect removed: the window goes with it, and a re-dock finds nothing.
    panel.editorFrame (1)->onPopOut();
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.editorWindow (1) != nullptr; }));
    chain.unloadSlot (1);
    EXPECT_EQ (panel.editorWindow (1), nullptr);
    panel.redockEditor (1);
    EXPECT_EQ (panel.editorFrame (1), nullptr);
}

TEST_F (RealEffectEditors, AFrameFollowsAnEditorThatResizesItselfAndClosesSafelyMeanwhile)
{
    loadThroughMixer (0, "GkFxEditorLoop");
    auto* editor = panel.editorFrame (0)->getContent();
    const auto first = editor->getBounds();
    // The editor changes size every 20 ms: the frame keeps hugging it.
    ASSERT_TRUE (test::pumpUntil ([&] { return editor->getBounds() != first; }));
    EXPECT_EQ (panel.editorFrame (0)->getWidth(), editor->getWidth() + 10);
    EXPECT_EQ (panel.editorFrame (0)->getHeight(), editor->getHeight() + 35);
    // Closed while its window system still reports sizes: the editor goes after those reports.
    panel.closeEditorFrame (0);
    test::runPostedMessages();
    EXPECT_EQ (chain.slot (0).plugin->getActiveEditor(), nullptr);
    panel.openSlotEditor (0);
    ASSERT_NE (panel.editorFrame (0), nullptr);
    chain.unloadSlot (0); // the plug-in goes while its new editor still resizes
    EXPECT_EQ (panel.editorFrame (0), nullptr);
}

TEST_F (RealEffectEditors, AnUnloadRightAfterTheWindowSystemReportedAResizeDeletesTheEditorAfterItsCall)
{
    // The report of a size change of the plug-in's window posts a call into its editor; in the
    // same message callback the plug-in goes (an effect through its slot, the generator). The editor must outlive the call, and the plug-in
    // the editor: either going first is a use of freed memory, which the sanitizer reports.
    struct Case
    {
        const char* where;
        std::function<juce::Component*()> open;
        std::function<void()> unload;
    };
    const Case cases[] = {
        { "docked frame",
          [&]() -> juce::Component* {
              loadThroughMixer (1, "GkFxEditor");
              return panel.editorFrame (1) != nullptr ? panel.editorFrame (1)->getContent() : nullptr;
          },
          [&] { chain.unloadSlot (1); } },
        { "generator window",
          [&]() -> juce::Component* {
              panel.loadMidiGenerator (juce::File (sandbox.install ("GkTranspose", "GkTransposeEditor")));
              EXPECT_TRUE (test::pumpUntil ([&] { return panel.midiGeneratorWindow() != nullptr; }));
              return panel.midiGeneratorWindow() != nullptr ? panel.midiGeneratorWindow()->getContentComponent() : nullptr;
          },
          [&] { generator.unload(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        auto* editor = c.open();
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (test::pumpUntil ([&] { return test::reportEmbeddedWindowResized (*editor); }));
        const int kept = hosting::PluginDisposal::keptCount();
        c.unload();
        EXPECT_EQ (hosting::PluginDisposal::keptCount(), kept + 1); // waits for its editor
        test::runPostedMessages(); // the call, then the editor, then the plug-in
        EXPECT_EQ (plugin_window::retiredEditorCount(), 0);
        EXPECT_EQ (hosting::PluginDisposal::keptCount(), kept);
    }
}

TEST_F (RealEffectEditors, AnEffectWithoutAnEditorOpensNothingAndAGeneratorGetsItsOwnWindow)
{
    const int before = chain.changeCount.load();
    panel.loadEffectIntoSlot (0, juce::File (sandbox.install ("GkFxGain")));
    ASSERT_TRUE (test::pumpUntil ([&] { return chain.changeCount.load() != before && chain.slot (0).plugin != nullptr; }));
    test::runPostedMessages();
    EXPECT_EQ (panel.editorFrame (0), nullptr);
    panel.openSlotEditor (0);
    EXPECT_EQ (panel.editorFrame (0), nullptr);

    panel.loadMidiGenerator (juce::File (sandbox.install ("GkTranspose", "GkTransposeEditor")));
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.midiGeneratorWindow() != nullptr; }));
    auto* gen = panel.midiGeneratorWindow();
    EXPECT_EQ (gen->getName(), juce::String::fromUTF8 ("GkTransposeEditor \xe2\x80\x94 MIDI GEN"));
    EXPECT_EQ (gen->getContentComponent()->getWidth(), 400); // it keeps its own size
    EXPECT_TRUE (glimmerkey::uikit::isKeptAbove (*gen));
    gen->closeButtonPressed();
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.midiGeneratorWindow() == nullptr; }));
    test::runPostedMessages();
    panel.openMidiGenEditor();
    ASSERT_NE (panel.midiGeneratorWindow(), nullptr);
    generator.unload(); // the generator going takes its window with it
    EXPECT_EQ (panel.midiGeneratorWindow(), nullptr);
}

TEST_F (RealEffectEditors, AnEffectThatCrashesMakingItsEditorStaysInTheChainWithoutOne)
{
    const int before = chain.changeCount.load();
    panel.loadEffectIntoSlot (0, juce::File (sandbox.install ("GkFxGain", "GkFxEditorCrash")));
    ASSERT_TRUE (test::pumpUntil ([&] { return chain.changeCount.load() != before && chain.slot (0).plugin != nullptr; }));
    test::runPostedMessages();
    // The crash inside the plug-in's editor was caught: no frame, the effect stays and plays.
    EXPECT_EQ (panel.editorFrame (0), nullptr);
    EXPECT_EQ (panel.editorWindow (0), nullptr);
    EXPECT_EQ (chain.slot (0).name, "GkFxEditorCrash");
    // Asking again is caught the same way.
    panel.openSlotEditor (0);
    EXPECT_EQ (panel.editorFrame (0), nullptr);
    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    juce::MidiBuffer midi;
    chain.processBlock (audio, nullptr, &midi);
    EXPECT_NE (chain.slot (0).plugin, nullptr);
}

TEST (FxEditorFrame, PlacedWhereItCoversLeastSizedToItsContentAndDraggedWithinItsHost)
{
    using R = juce::Rectangle<int>;
    EXPECT_EQ (placeEffectFrame (2, { 300, 200 }, { 1000, 700 }, {}, 1.0f), juce::Point<int> (120, 130));
    EXPECT_EQ (placeEffectFrame (0, { 300, 200 }, { 1000, 700 }, {}, 1.0f), juce::Point<int> (60, 70));
    // A panel over the cascade place: the top-left corner is free.
    EXPECT_EQ (placeEffectFrame (0, { 300, 200 }, { 1000, 700 }, { R (50, 60, 400, 300) }, 1.0f), juce::Point<int> (684, 16));
    EXPECT_EQ (placeEffectFrame (0, { 300, 200 }, { 1000, 700 }, { R (340, 50, 200, 200) }, 1.0f), juce::Point<int> (16, 16));
    // Everything covered: the first place with the least overlap.
    EXPECT_EQ (placeEffectFrame (0, { 300, 200 }, { 1000, 700 }, { R (0, 0, 1000, 700) }, 1.0f), juce::Point<int> (60, 70));

    auto content = std::make_unique<juce::Component>();
    content->setSize (50, 40);
    auto* c = content.get();
    int closes = 0, popOuts = 0;
    juce::Component host;
    host.setSize (800, 600);
    host.setVisible (true);
    FxMixerPanel::FxEditorFrame frame (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), "Echo", std::move (content), [&] { ++closes; }, [&] { ++popOuts; });
    EXPECT_EQ (frame.getWidth(), 80 + 10);
    EXPECT_EQ (frame.getHeight(), 60 + 35);
    c->setSize (300, 200);
    EXPECT_EQ (frame.getBounds().getWidth(), 310);
    host.addAndMakeVisible (frame);
    frame.setTopLeftPosition (100, 100);
    test::ComponentBench bench (host);
    bench.drag ({ 120, 110 }, { 2000, 2000 });
    EXPECT_EQ (frame.getPosition(), juce::Point<int> (800 - 310, 600 - 30)); // the title bar stays reachable
    bench.drag ({ 500, 580 }, { -500, -500 });
    EXPECT_EQ (frame.getPosition(), juce::Point<int> (0, 0));
    // The buttons never start a drag; they call back.
    bench.click (frame.closeButtonArea().getCentre().toInt());
    bench.click (frame.popOutButtonArea().getCentre().toInt());
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (popOuts, 1);
    EXPECT_EQ (frame.getPosition(), juce::Point<int> (0, 0));
}

TEST (FxFloatHost, CentresItsEditorBelowTheStrip)
{
    // Under a display the window goes on the desktop, and a bare X server without a window manager
    // answers JUCE's WM_PROTOCOLS property with an X error: a host's handler keeps the program alive.
    test::installHostXErrorHandler();
    struct Case { int w, h, hostW, hostH, x, y; };
    for (const auto c : { Case { 150, 100, 220, 130, 35, 30 }, Case { 500, 400, 500, 430, 0, 30 } })
    {
        auto editor = std::make_unique<juce::Component>();
        editor->setSize (c.w, c.h);
        auto* e = editor.get();
        FxMixerPanel::FxEditorWindow window (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), "Echo", std::move (editor));
        EXPECT_EQ (window.host().getWidth(), c.hostW);
        EXPECT_EQ (window.host().getHeight(), c.hostH);
        EXPECT_EQ (e->getPosition(), juce::Point<int> (c.x, c.y));
        EXPECT_FALSE (window.isResizable());
        // The window really stands on the desktop wherever there is one, as a popped-out editor's does.
        const char* display = std::getenv ("DISPLAY");
        EXPECT_EQ (window.isOnDesktop(), display != nullptr && *display != 0);
    }
}
