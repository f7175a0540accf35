// The window's answers about the hosted synth, in the real window: the MPE hint and its kind in the
// mapping strip, "Switch Synth?" from the strip's New Synth, the strip's learn controls lent to
// the side panel, the mixer or kept in the strip, and an effect whose editor docks over the synth view.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/core/SynthMpeHint.h"
#include "hosting/FxChain.h"
#include "hosting/HostingSandbox.h"
#include "hosting/SynthHost.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "prefs/Preferences.h"
#include "support/HostXErrorHandler.h"
#include "support/ReviewPicture.h"
#include "uikit/ConfirmDialog.h"
#include "views/routing/MpeGuideDialog.h"
#include "views/synth/SynthViewState.h"
#include "views/mixer/FxEditorFrame.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;
namespace hint = editor::synth_mpe_hint;

TEST (SynthMpeHint, TheCataloguesNoteThenTheLongestContainedNameThenTheFallback)
{
    hosting::PluginEntryList catalogue;
    catalogue.add ({ "alpha", "/a", 0, "alpha note", false });
    catalogue.add ({ "Alpha 2", "/a2", 0, "alpha two note", false });
    catalogue.add ({ "Keys", "/k", 0, "keys note", false });
    catalogue.add ({ "Beta", "/b", 0, "first beta", false });
    catalogue.add ({ "Beta", "/b2", 0, "second beta", false });
    EXPECT_EQ (hint::hintFor ("Alpha", catalogue, {}), "alpha note");
    EXPECT_EQ (hint::hintFor ("Alpha 2 Keys", catalogue, {}), "alpha two note"); // longer than "Keys"
    EXPECT_EQ (hint::hintFor ("Big Beta", catalogue, {}), "first beta");         // equal lengths: the first
    EXPECT_EQ (hint::hintFor ("Gamma", catalogue, "the guide"), "the guide");
    const auto fallback = hint::hintFor ("Gamma", catalogue, "  ");
    EXPECT_EQ (fallback, "Gamma may or may not be MPE compatible.\nPlease refer to Gamma's documentation for MPE setup instructions.");
    // A catalogue entry of the synth's own name with no note says nothing: the search goes on.
    catalogue.add ({ "Delta Keys", "/d", 3, "", false });
    catalogue.add ({ "Omega", "/o", 3, "", false });
    EXPECT_EQ (hint::hintFor ("Delta Keys", catalogue, {}), "keys note");
    EXPECT_EQ (hint::hintFor ("Omega", catalogue, "omega guide"), "omega guide");
    EXPECT_EQ (hint::hintFor ("Omega", catalogue, {}),
               "Omega may or may not be MPE compatible.\nPlease refer to Omega's documentation for MPE setup instructions.");

    struct Case { const char* text; int kind; };
    for (const auto c : { Case { "Basic MIDI only, but READY", 2 }, Case { "MPE presets inside", 0 }, Case { "Ready out of the box", 0 },
                          Case { fallback.toRawUTF8(), 3 }, Case { "plays notes", 1 }, Case { "no MPE at all", 2 } })
        EXPECT_EQ (hint::kindFor (c.text), c.kind) << c.text;
}

namespace
{
struct WindowWithSynth : ::testing::Test
{
    void loadSynth (const juce::String& name)
    {
        // The first-run mode question comes up a moment after the window opens; a slow load would
        // let it cover the synth view, so it is answered first, as a musician would.
        bench.answerFirstRun();
        prefs::Preferences::instance().synthOpensDetached = false; // docked, as a test can see it at once
        prefs::Preferences::instance().showSynthQuickStart = false; // no card over the synth it shows
        auto& host = bench.processor().synthHost();
        host.prepareToPlay (48000.0, 256);
        ASSERT_TRUE (test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (sandbox.install (name), done); }).success);
        bench.tick(); // the window takes the new synth in
    }

    test::HostingSandbox sandbox;
    EditorBench bench;
};
} // namespace

TEST_F (WindowWithSynth, TheStripNamesTheSynthAndNewSynthAsksBeforeItGoes)
{
    loadSynth ("GkEditor");
    auto& v = bench.views();
    auto& strip = v.paramStrip;
    EXPECT_EQ (strip.synthName(), "GkEditor");
    EXPECT_EQ (strip.badgeKind(), 3); // found nowhere: it may or may not do MPE
    EXPECT_TRUE (strip.getLearnButton().isVisible());
    // The learn controls go where the user sees them: into the open side panel on the synth
    // tab, else into the mixer's automation row while the mixer shows, else back into the strip.
    auto& panels = bench.parts().panels;
    auto& prefs = prefs::Preferences::instance();
    struct Case
    {
        const char* what;
        bool synthTab, panelOpen, mixerOpen;
        juce::Component* home;
    };
    const Case cases[] = {
        { "roll, mixer hidden", false, true, false, &strip },
        { "roll, mixer shown", false, true, true, &v.fxMixer },
        { "synth tab, side panel open", true, true, true, &v.automationPanel },
        { "synth tab, side panel collapsed, mixer shown", true, false, true, &v.fxMixer },
        { "synth tab, side panel collapsed, mixer hidden", true, false, false, &strip },
        { "synth tab, side panel open again", true, true, false, &v.automationPanel },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prefs.automationPanelOpen = c.panelOpen;
        if (c.mixerOpen)
            panels.showEffectMixer();
        else
            panels.hideEffectMixer();
        if (c.synthTab)
            panels.showSynthView();
        else
            panels.refreshSynthSlot();
        EXPECT_EQ (v.automationPanel.isVisible(), c.synthTab); // the side panel belongs to the synth view
        for (juce::Component* control : { (juce::Component*) &strip.getLearnButton(), (juce::Component*) &strip.getParamSelector(),
                                          (juce::Component*) &strip.getClearButton(), (juce::Component*) &strip.getLearnHelpButton() })
            EXPECT_EQ (control->getParentComponent(), c.home);
        EXPECT_EQ (strip.learnRowElsewhere, c.home != &strip);
        EXPECT_EQ (v.automationPanel.learnButton, c.home == &v.automationPanel ? &strip.getLearnButton() : nullptr);
        if (c.home->isVisible())
            EXPECT_FALSE (strip.getLearnButton().getBounds().isEmpty()); // laid out where it went
    }
    panels.refreshSynthSlot();
    panels.hideEffectMixer();

    ASSERT_TRUE (strip.onNewSynth);
    strip.onNewSynth();
    auto* dialog = bench.parts().menus.confirmation();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isShowing() || dialog->isVisible());
    EXPECT_TRUE (v.synthView.isPluginViewHidden());
    // Declining changes nothing but the plug-in's view, which comes back.
    bench.parts().menus.applySynthSwitch (false);
    test::pumpFor (50);
    EXPECT_TRUE (bench.processor().synthHost().isLoaded());
    EXPECT_FALSE (v.synthView.isPluginViewHidden());
    EXPECT_EQ (strip.synthName(), "GkEditor");

    strip.onNewSynth();
    bench.parts().menus.applySynthSwitch (true);
    test::pumpFor (50);
    EXPECT_FALSE (bench.processor().synthHost().isLoaded());
    EXPECT_EQ (bench.processor().instrumentMode(), 0);
    EXPECT_TRUE (strip.synthName().isEmpty());
    EXPECT_TRUE (v.synthView.isVisible());
    EXPECT_TRUE (v.synthView.isBrowserVisible());
}

TEST_F (WindowWithSynth, TheStripsGuidesAndDetachReachTheSynthView)
{
    test::installHostXErrorHandler(); // the floating window is a real window under a bare X server
    loadSynth ("GkEditor");
    auto& v = bench.views();
    bench.parts().panels.showSynthView();
    auto& strip = v.paramStrip;

    auto& menus = bench.parts().menus;
    strip.onLearnHelp();
    ASSERT_NE (menus.guideDialog(), nullptr);
    EXPECT_EQ (menus.guideDialog()->getTitle(), "Parameter Automation");
    EXPECT_EQ (menus.guideDialog()->getSteps()[0], "Pick a Param slot -- or let Learn take the first free one");
    EXPECT_EQ (menus.guideDialog()->getBounds(), bench.editor().getLocalBounds()); // over the whole window
    EXPECT_TRUE (v.synthView.isPluginViewHidden());
    // The synth's own "?" shows its hint under its name, in place of the guide shown.
    v.synthView.onShowSynthGuide();
    ASSERT_NE (menus.guideDialog(), nullptr);
    EXPECT_EQ (menus.guideDialog()->getTitle(), "GkEditor");
    menus.closeGuide();
    EXPECT_EQ (menus.guideDialog(), nullptr);
    EXPECT_FALSE (v.synthView.isPluginViewHidden());
    menus.closeGuide(); // nothing shown: only the plug-in's view comes back

    // A synth line without a guide of its own: the strip's "?" opens the general tips.
    strip.setSynthInfo ("GkEditor", {}, 1);
    strip.getGuideButton().onClick();
    ASSERT_NE (menus.guideDialog(), nullptr);
    EXPECT_EQ (menus.guideDialog()->getTitle(), "GkEditor");
    EXPECT_TRUE (menus.guideDialog()->getSteps().joinIntoString (",").startsWith ("No specific MPE guide available for this synth."));
    test::writeReviewPicture (bench.render(), "strip-guide-general-tips.png");
    menus.closeGuide();

    ASSERT_NE (v.synthView.getPluginEditor(), nullptr);
    strip.onDetachToggle();
    EXPECT_TRUE (v.synthView.isDetached());
    EXPECT_TRUE (strip.detached);
    EXPECT_FALSE (strip.getDetachButton().isVisible());
    strip.onDetachToggle();
    EXPECT_FALSE (v.synthView.isDetached());
    EXPECT_FALSE (strip.detached);
    v.synthView.clearFloatingEditor();
}

TEST_F (WindowWithSynth, TheStripsSpaceButtonFollowsTheFramesSpacePill)
{
    auto& prefs = prefs::Preferences::instance();
    prefs.synthSpaceLock = false;
    loadSynth ("GkEditor");
    auto& v = bench.views();
    bench.parts().panels.showSynthView();
    v.synthView.layOutScreens();
    auto& space = v.paramStrip.getSpaceButton();
    ASSERT_TRUE (space.isVisible());
    EXPECT_EQ (space.getButtonText(), "Space: Synth");

    const auto pill = v.synthView.frame().items[EditorFrameState::spaceItem].getCentre().toInt();
    ASSERT_FALSE (v.synthView.frame().items[EditorFrameState::spaceItem].isEmpty());
    bench.input().click (bench.editor().getLocalPoint (&v.synthView, pill));
    ASSERT_TRUE (prefs.synthSpaceLock);
    EXPECT_TRUE (space.getToggleState());
    EXPECT_EQ (space.getButtonText(), "Space: Roll");

    // The strip's button then turns the lock off, not on a second time.
    bench.input().click (bench.editor().getLocalPoint (&space, space.getLocalBounds().getCentre()));
    EXPECT_FALSE (prefs.synthSpaceLock);
    EXPECT_EQ (space.getButtonText(), "Space: Synth");
}

TEST_F (WindowWithSynth, AnEffectPickedInTheMixerDocksItsEditorOverTheSynthView)
{
    loadSynth ("GkSine");
    auto& v = bench.views();
    bench.parts().panels.showSynthView();
    auto& chain = bench.processor().fxChain();
    v.fxMixer.loadEffectIntoSlot (0, juce::File (sandbox.install ("GkFxGain", "GkFxEditor")));
    ASSERT_TRUE (test::pumpUntil ([&] { return v.fxMixer.editorFrame (0) != nullptr; }));
    EXPECT_EQ (chain.slot (0).name, "GkFxEditor");
    EXPECT_EQ (v.fxMixer.editorFrame (0)->getParentComponent(), &v.synthView);
    chain.unloadSlot (0);
    EXPECT_EQ (v.fxMixer.editorFrame (0), nullptr);
}

TEST_F (WindowWithSynth, ReDockingPostsAFitOfTheWindowAroundTheEditor)
{
    test::installHostXErrorHandler(); // the floating window is a real window under a bare X server
    loadSynth ("GkEditor");
    auto& v = bench.views();
    bench.parts().panels.showSynthView();
    auto& strip = v.paramStrip;
    ASSERT_NE (v.synthView.getPluginEditor(), nullptr);
    strip.onDetachToggle();
    ASSERT_TRUE (v.synthView.isDetached());
    bench.resize (700, 400);
    ASSERT_EQ (bench.editor().getWidth(), 700);

    strip.onDetachToggle();
    ASSERT_FALSE (v.synthView.isDetached());
    EXPECT_EQ (bench.editor().getWidth(), 700); // the fit is posted, not run inside the toggle
    bench.runPostedMessages();
    EXPECT_GE (bench.editor().getWidth(), 900); // it grows the window around the docked editor
    EXPECT_GE (bench.editor().getHeight(), 400);
    v.synthView.clearFloatingEditor();
}

TEST (SynthGuide, WithNoSynthLoadedTheGuideShowsTheGeneralStepsUnderNoTitle)
{
    EditorBench bench;
    auto& v = bench.views();
    bench.parts().panels.showSynthView();
    ASSERT_TRUE (v.synthView.onShowSynthGuide);
    ASSERT_TRUE (v.paramStrip.synthSubtitle().trim().isEmpty());
    v.synthView.onShowSynthGuide();
    auto* guide = bench.parts().menus.guideDialog();
    ASSERT_NE (guide, nullptr);
    EXPECT_TRUE (guide->getTitle().isEmpty());
    ASSERT_EQ (guide->getSteps().size(), 3);
    EXPECT_EQ (guide->getSteps()[0], "No specific MPE guide for this synth yet");
    EXPECT_EQ (guide->getSteps()[2], "Set its MPE pitch bend range to 48 (match the MPE pill)");
    bench.parts().menus.closeGuide();
    EXPECT_EQ (bench.parts().menus.guideDialog(), nullptr);
}

TEST (SynthGuide, TheBrowsersHelpButtonExplainsTheBrowserOverTheWindow)
{
    EditorBench bench;
    auto& v = bench.views();
    bench.parts().panels.showSynthView();
    auto& help = v.synthView.getHelpButton();
    ASSERT_TRUE (help.isVisible() && v.synthView.isVisible() && ! help.getBounds().isEmpty());
    bench.input().click (bench.editor().getLocalPoint (&help, help.getLocalBounds().getCentre()));
    auto* guide = bench.parts().menus.guideDialog();
    ASSERT_NE (guide, nullptr);
    EXPECT_EQ (guide->getTitle(), "Synth Browser");
    ASSERT_EQ (guide->getSteps().size(), 7);
    EXPECT_EQ (guide->getSteps()[0], "Click a synth to load it");
    EXPECT_EQ (guide->getSteps()[6], "The gear button manages the VST scan paths");
    EXPECT_EQ (guide->getBounds(), bench.editor().getLocalBounds());
    test::writeReviewPicture (bench.render(), "synth-browser-help.png");
}
