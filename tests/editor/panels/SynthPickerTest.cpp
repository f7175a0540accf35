// The synth picker's menu over a real scan, and a chosen synth loading while the synth view shows
// its loading screen.
#include "editor/panels/SynthPicker.h"

#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "processor/ProcessorParameters.h"
#include "hosting/HostingSandbox.h"
#include "support/HostXErrorHandler.h"
#include "support/ReviewPicture.h"
#include "hosting/SynthHost.h"
#include "hosting/scanner/PluginScanner.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "editor/overlays/QuickStartCard.h"
#include "prefs/Preferences.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateMirror.h"
#include "editor/core/EditorState.h"

#include <functional>
#include <regex>

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;
namespace picker = editor::synth_picker;

namespace
{
juce::StringArray rows (const juce::PopupMenu& menu)
{
    juce::StringArray out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            out.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    return out;
}
} // namespace

TEST (SynthPicker, OffersTheBuiltInsTheScannedSynthsAndTheUnload)
{
    test::HostingSandbox sandbox;
    sandbox.install ("GkSine");
    hosting::PluginScanner::resetSharedQuickResultForTesting();
    hosting::PluginScanner scanner (glimmerkey::prefs::Preferences::instance(), [dir = sandbox.scanFolder] { return juce::Array<juce::File> { dir }; });

    EXPECT_EQ (rows (picker::build (1, {}, scanner)).joinIntoString ("|"),
               juce::String::fromUTF8 ("50 \xe2\x9c\x93 Glimmerkey Synth|51 Glimmerkey Sampler|52 Glimmerkey SF Loader|1 Browse for VST3...|3 Scan for all VSTs..."));

    scanner.runDeepScan();
    const auto withSynth = rows (picker::build (2, "GkSine", scanner));
    EXPECT_TRUE (withSynth.contains ("50 Glimmerkey Synth")); // a hosted synth is loaded: not the built-in one
    EXPECT_TRUE (withSynth.contains (juce::String::fromUTF8 ("51 \xe2\x9c\x93 Glimmerkey Sampler")));
    EXPECT_TRUE (withSynth.contains ("0 Detected Synths"));
    EXPECT_TRUE (withSynth.contains ("100 GkSine"));
    EXPECT_TRUE (withSynth.contains ("3 Re-scan for all VSTs..."));
    EXPECT_EQ (withSynth[withSynth.size() - 1], "2 Unload: GkSine");
    hosting::PluginScanner::resetSharedQuickResultForTesting();
}

namespace
{
/** The window's load lines ([8b] to [12]) from the first one holding `from`, without their time
    stamps; the stamps themselves in `stamps`. */
juce::StringArray crumbsFrom (const juce::String& log, const juce::String& from, juce::StringArray* stamps = nullptr)
{
    juce::StringArray out;
    bool on = false;
    for (const auto& line : juce::StringArray::fromLines (log))
    {
        on = on || line.contains (from);
        static const std::regex step (".{8}  \\[(8b|9|10|11|12)\\] .*");
        if (! on || ! std::regex_match (line.toStdString(), step))
            continue;
        out.add (line.substring (8));
        if (stamps != nullptr)
            stamps->add (line.substring (0, 8));
    }
    return out;
}
} // namespace

TEST (SynthPicker, ALoadsAnswerAttachesTheEditorWritesItsStepsAndGrowsTheWindow)
{
    test::installHostXErrorHandler(); // the plug-in's editor is a real window under a bare X server
    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkEditor"));
    EditorBench bench;
    prefs::Preferences::instance().synthOpensDetached = false; // docked: the window makes room for it
    prefs::Preferences::instance().showSynthQuickStart = false; // the card below is the only one
    test::pumpFor (500); // the opening's own deferred sizing is over
    bench.resize (700, 400);
    bench.processor().synthHost().prepareToPlay (48000.0, 256);
    bench.parts().panels.showSynthView();
    bench.parts().quickStart.show();
    ASSERT_EQ (bench.editor().getWidth(), 700);
    ASSERT_EQ (bench.editor().getHeight(), 400);

    auto& view = bench.views().synthView;
    picker::loadHostedSynth (bench.editor().getContext(), bundle, true);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! view.isLoading(); }, 20000));
    // The answer itself attached the editor: no tick of the window ran.
    ASSERT_NE (view.getPluginEditor(), nullptr);
    EXPECT_EQ (view.getPluginName(), "GkEditor");
    EXPECT_FALSE (bench.parts().quickStart.isShowing());
    EXPECT_EQ (bench.processor().instrumentMode(), 0);
    EXPECT_EQ (view.getRecentPaths(), bench.processor().synthHost().getRecentPaths());
    EXPECT_EQ (view.getRecentPaths()[0], bundle.getFullPathName());
    // Picked in the synth view, the new synth's editor shows there; the tab leads back to the roll.
    EXPECT_EQ (bench.state().tab, editor::Tab::synth);
    EXPECT_FALSE (bench.views().roll.isVisible());
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (bench.views().synthTab.getLabel(), "Piano Roll");
    EXPECT_EQ (bench.views().paramStrip.synthName(), "GkEditor");

    // A 400 x 300 editor: 900 wide (the floor), and at least 28 + 48 + 300 + 49 high and the
    // parameter strip's 40 above it.
    EXPECT_EQ (bench.editor().getWidth(), 900);
    EXPECT_GE (bench.editor().getHeight(), 465);
    bench.parts().panels.toggleInstrumentView();
    EXPECT_EQ (bench.views().synthTab.getLabel(), "GkEditor"); // back on the roll, the tab names it

    juce::StringArray stamps;
    const auto crumbs = crumbsFrom (sandbox.breadcrumbs(), "[8b]", &stamps);
    ASSERT_GE (crumbs.size(), 5) << sandbox.breadcrumbs();
    EXPECT_EQ (crumbs[0], "  [8b] callAsync callback entered (success=true)");
    EXPECT_EQ (crumbs[1], "  [9] createHostedEditor()...");
    EXPECT_EQ (crumbs[2], "  [10] createHostedEditor() returned OK (400x300)");
    EXPECT_TRUE (crumbs[3].startsWith (juce::String::fromUTF8 ("  [11] setEditor() \xe2\x80\x94 hosting mode: GkEditor  (our editor onDesktop=")));
    EXPECT_EQ (crumbs[4], "  [12] setEditor() complete");
    EXPECT_EQ (stamps[1], stamps[4]); // the four steps share one time
    for (const auto& s : stamps)
        EXPECT_TRUE (std::regex_match (s.toStdString(), std::regex ("\\d\\d:\\d\\d:\\d\\d"))) << s;

    // The window's tick does not take the same instance in a second time.
    const int lines = juce::StringArray::fromLines (sandbox.breadcrumbs()).size();
    bench.tick();
    EXPECT_EQ (juce::StringArray::fromLines (sandbox.breadcrumbs()).size(), lines);
    view.clearFloatingEditor();
}

TEST (SynthPicker, ASynthWithoutAnEditorIsAttachedAsNoneAndLeavesTheWindowAlone)
{
    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkSine"));
    EditorBench bench;
    test::pumpFor (500); // the opening's own deferred sizing is over
    bench.resize (700, 400);
    bench.parts().panels.showSynthView();
    auto& view = bench.views().synthView;
    picker::loadHostedSynth (bench.editor().getContext(), bundle); // a file: no [8b] line
    ASSERT_TRUE (test::pumpUntil ([&] { return ! view.isLoading(); }, 20000));
    EXPECT_TRUE (bench.processor().synthHost().isLoaded());
    EXPECT_EQ (view.getPluginEditor(), nullptr);
    EXPECT_EQ (bench.editor().getWidth(), 700);
    EXPECT_EQ (bench.editor().getHeight(), 400);
    const auto log = sandbox.breadcrumbs();
    EXPECT_FALSE (log.contains ("[8b]"));
    const auto crumbs = crumbsFrom (log, "  [9] ");
    ASSERT_EQ (crumbs.size(), 3) << log; // no [11] without an editor
    EXPECT_EQ (crumbs[1], "  [10] createHostedEditor() returned nullptr");
    EXPECT_EQ (crumbs[2], "  [12] setEditor() complete");
}

TEST (SynthPicker, UnloadingOnTheSynthViewLeavesTheTabNamingTheRollItLeadsBackTo)
{
    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkSine"));
    EditorBench bench;
    bench.parts().panels.showSynthView();
    auto& host = bench.processor().synthHost();
    picker::loadHostedSynth (bench.editor().getContext(), bundle);
    ASSERT_TRUE (test::pumpUntil ([&] { return host.isLoaded() && ! bench.views().synthView.isLoading(); }, 20000));

    picker::handleResult (bench.editor().getContext(), picker::unloadId);
    EXPECT_FALSE (host.isLoaded());
    EXPECT_EQ (bench.state().tab, editor::Tab::synth);
    EXPECT_EQ (bench.views().synthTab.getLabel(), "Piano Roll");
    glimmerkey::test::writeReviewPicture (bench.render(), "synth-unloaded-on-synth-view.png");
    bench.parts().panels.refreshSynthSlot();
    EXPECT_EQ (bench.views().synthTab.getLabel(), "Synth"); // back on the roll, no instrument to name
}

TEST (SynthPicker, AChosenSynthLoadsBehindTheLoadingScreenAndIsAttached)
{
    test::installHostXErrorHandler(); // the failure's message box is a real window under a bare X server
    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkSine"));
    EditorBench bench;
    auto& view = bench.views().synthView;
    ASSERT_TRUE (view.onLoadPluginFile);
    bench.parts().panels.showSynthView();
    view.onLoadPluginFile (bundle);
    EXPECT_TRUE (view.isLoading());
    // Picked in the synth view, the load runs there behind its loading screen.
    EXPECT_EQ (bench.state().tab, editor::Tab::synth);
    EXPECT_TRUE (view.isVisible());
    auto& host = bench.processor().synthHost();
    ASSERT_TRUE (test::pumpUntil ([&] { return host.isLoaded() && ! view.isLoading(); }, 20000));
    EXPECT_EQ (bench.views().synthTab.getLabel(), "Piano Roll"); // the way back from the synth view
    EXPECT_EQ (view.getPluginName(), "GkSine");

    // A file that holds no plug-in: the loading screen goes, the synth loaded before comes back
    // and the user reads why.
    const auto junk = sandbox.scanFolder.getChildFile ("Junk.vst3");
    junk.create();
    view.onLoadPluginFile (junk);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! view.isLoading(); }, 20000));
    EXPECT_TRUE (host.isLoaded());
    EXPECT_EQ (view.getPluginName(), "GkSine");
    EXPECT_EQ (bench.state().tab, editor::Tab::synth);
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Failed to load plugin");
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    test::pumpFor (50);
}

TEST (SynthPicker, ASuccessfulLoadUnbindsTheMacrosAndWarnsAboutASynthOutsideTheMpeList)
{
    using editor::synth_picker::mpeListHint;
    EXPECT_EQ (mpeListHint ("Pad", 1, true).first, "Pad is not MPE-compatible");
    EXPECT_EQ (mpeListHint ("Pad", 3, true).first, "Pad is not in the MPE list");
    EXPECT_EQ (mpeListHint ("Pad", 3, true).second, "If bends don't sound: switch the output to PW (MPE pill) and match the pitch bend range.");
    EXPECT_TRUE (mpeListHint ("Pad", 0, true).first.isEmpty());
    EXPECT_TRUE (mpeListHint ("Pad", 1, false).first.isEmpty()); // pitch-wheel output: no warning

    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkSine"));
    EditorBench bench;
    bench.processor().parameters().assignParameterMapping (0, 1, "Old knob", -1);
    bench.parts().panels.showSynthView();
    auto& view = bench.views().synthView;
    view.onLoadPluginFile (bundle);
    auto& host = bench.processor().synthHost();
    ASSERT_TRUE (test::pumpUntil ([&] { return host.isLoaded() && ! view.isLoading(); }, 20000));
    EXPECT_FALSE (bench.processor().parameters().macro (0)->isMapped());
    // The warning waits for the roll, and shows once the tab brings it back.
    EXPECT_TRUE (bench.views().roll.currentWarningTitle().isEmpty());
    bench.parts().panels.toggleInstrumentView();
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "GkSine is not in the MPE list");
}

TEST (SynthPicker, TheBuiltInSynthChosenAfterAHostedOneGivesTheMacrosItsOwnMappings)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& params = p.parameters();
    auto name = [&] (int macro) { return params.macro (macro)->getName (100); };

    // What a hosted instrument left: macros on its parameters, one on an effect's parameter and
    // one on an effect slot's mix.
    p.setInstrumentMode (0);
    params.assignParameterMapping (3, 41, "Hosted Cutoff", -1);
    params.assignParameterMapping (20, 7, "Hosted Reverb", -1);
    params.assignParameterMapping (30, 5, "Delay Time", 1);
    params.assignParameterMapping (40, -2, "Verb Mix", 2);

    picker::handleResult (bench.editor().getContext(), picker::builtInSynthId);
    EXPECT_EQ (p.instrumentMode(), 1);
    EXPECT_EQ (name (0), "Cutoff");
    EXPECT_EQ (name (3), "Decay");
    EXPECT_EQ (name (13), "Vel Range");
    EXPECT_EQ (name (14), "Vel > Cutoff");
    EXPECT_EQ (name (20), "Param 21");
    EXPECT_EQ (name (30), "Param 31");
    EXPECT_FALSE (params.macro (20)->isMapped());
    EXPECT_FALSE (params.macro (30)->isMapped());
    // The effects stay with the new instrument, and so does the macro on a mix.
    EXPECT_TRUE (params.macro (40)->isMixMapping());
    EXPECT_EQ (name (40), "Verb Mix");
    // The mapping strip's list names them so.
    auto& selector = bench.views().paramStrip.getParamSelector();
    EXPECT_EQ (selector.getItemText (0), "Cutoff");
    EXPECT_EQ (selector.getItemText (20), "Param 21");
    EXPECT_EQ (selector.getItemText (40), "Verb Mix");
    selector.setSelectedId (1, juce::dontSendNotification);
    auto& preferences = prefs::Preferences::instance();
    const bool panelWasOpen = preferences.automationPanelOpen;
    preferences.automationPanelOpen = true; // the strip's learn row shows in the side panel
    bench.views().automationPanel.onToggled();
    glimmerkey::test::writeReviewPicture (bench.render(), "builtin-synth-macros-after-hosted.png");
    preferences.automationPanelOpen = panelWasOpen;
    bench.views().automationPanel.onToggled();

    params.macro (0)->setValueNotifyingHost (0.5f);
    EXPECT_NEAR (p.builtInSynth().getFilterCutoff(), 632.46f, 0.05f);
    params.macro (40)->setValueNotifyingHost (0.3f);
    EXPECT_FLOAT_EQ (p.fxChain().slot (2).mix.load(), 0.3f);

    // Between the built-in instruments the macros already drive the synthesiser: a macro the user
    // learned stays through the sampler and back.
    params.assignParameterMapping (50, 15, "Env Decay", -1);
    picker::handleResult (bench.editor().getContext(), picker::samplerId);
    EXPECT_EQ (p.instrumentMode(), 2);
    picker::handleResult (bench.editor().getContext(), picker::builtInSynthId);
    EXPECT_EQ (p.instrumentMode(), 1);
    EXPECT_EQ (name (50), "Env Decay");
    EXPECT_TRUE (params.macro (50)->isMapped());
}

TEST (SynthPicker, BackToTheRollRelabelsTheSynthTabByTheInstrumentThatSounds)
{
    EditorBench bench;
    auto& v = bench.views();
    auto& panels = bench.parts().panels;
    struct Case { int mode; const char* label; };
    for (const auto c : { Case { 2, "Sampler" }, Case { 3, "SF Loader" }, Case { 1, "Synth" }, Case { 0, "Synth" } })
    {
        SCOPED_TRACE (c.mode);
        panels.showSynthView();
        v.viewSwitchTip.setVisible (true);
        bench.processor().viewState().set (processor::state::viewkeys::uiTab, 1);
        bench.processor().setInstrumentMode (c.mode);
        panels.refreshSynthSlot();
        EXPECT_EQ (v.synthTab.getLabel(), c.label);
        EXPECT_EQ (bench.state().tab, editor::Tab::roll);
        EXPECT_TRUE (v.roll.isVisible());
        EXPECT_FALSE (v.synthView.isVisible());
        EXPECT_FALSE (v.paramStrip.isVisible());
        EXPECT_FALSE (v.viewSwitchTip.isVisible());
        EXPECT_EQ (bench.processor().viewState().get (processor::state::viewkeys::uiTab), 0);
    }
}

TEST (SynthPicker, AScannedEntryThatNoLongerExistsAndADismissedMenuDoNothing)
{
    EditorBench bench;
    auto& view = bench.views().synthView;
    bench.parts().panels.showSynthView();
    const auto label = bench.views().synthTab.getLabel();
    for (const int id : { picker::firstEntryId + 4, 0, 77 })
    {
        picker::handleResult (bench.editor().getContext(), id); // the list shrank while the menu was open
        EXPECT_FALSE (view.isLoading()) << id;
        EXPECT_FALSE (bench.processor().synthHost().isLoaded()) << id;
        EXPECT_EQ (bench.views().synthTab.getLabel(), label) << id;
    }
}

TEST (SynthPicker, AReplacementThatCrashesAsItLoadsBringsBackTheSynthThatWasPlaying)
{
    test::installHostXErrorHandler(); // the plug-in's editor and the message box are real windows
    test::HostingSandbox sandbox;
    const juce::File good (sandbox.install ("GkEditor")), crashing (sandbox.install ("GkCrashLoad"));
    EditorBench bench;
    prefs::Preferences::instance().synthOpensDetached = false;
    auto& host = bench.processor().synthHost();
    host.prepareToPlay (48000.0, 256);
    bench.parts().panels.showSynthView();
    auto& view = bench.views().synthView;
    picker::loadHostedSynth (bench.editor().getContext(), good);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! view.isLoading() && view.getPluginEditor() != nullptr; }, 20000));
    auto* level = test::parameterNamed (*host.getHostedInstance(), "Level");
    ASSERT_NE (level, nullptr);
    level->setValueNotifyingHost (0.25f); // a setting of the synth that plays

    picker::loadHostedSynth (bench.editor().getContext(), crashing);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! view.isLoading(); }, 20000));
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Failed to load plugin");
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    // The synth that played comes back with its setting, and its editor with the window's tick.
    ASSERT_TRUE (test::pumpUntil ([&] { return host.isLoaded() && host.loadedPluginName() == "GkEditor"; }, 20000));
    ASSERT_TRUE (test::pumpUntil ([&] {
        bench.tick();
        return view.getPluginEditor() != nullptr;
    }, 20000));
    auto* restored = test::parameterNamed (*host.getHostedInstance(), "Level");
    ASSERT_NE (restored, nullptr);
    EXPECT_NEAR (restored->getValue(), 0.25f, 1.0e-4f);
    view.clearFloatingEditor();
}


TEST (SynthPicker, EveryWayTheSynthGoesLeavesTheStripAsTheWindowOpenedWithout)
{
    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkSine"));
    EditorBench bench;
    auto& p = bench.processor();
    auto& host = p.synthHost();
    host.prepareToPlay (48000.0, 256);
    auto& strip = bench.views().paramStrip;
    auto& ctx = bench.editor().getContext();
    bench.parts().panels.showSynthView();
    ASSERT_TRUE (strip.synthName().isEmpty());
    const auto openedGuide = strip.synthSubtitle();
    const int openedKind = strip.badgeKind();

    // Through the picker (the mode the picker gives), or handed over by a restored sketch and
    // taken in by the window's tick (the built-in synth's mode, as a window opens).
    const auto loadThroughPicker = [&] {
        picker::loadHostedSynth (ctx, bundle);
        return test::pumpUntil ([&] { return host.isLoaded() && ! bench.views().synthView.isLoading(); }, 20000);
    };
    const auto loadFromASketch = [&] {
        p.setInstrumentMode (1);
        if (! test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (bundle.getFullPathName(), done); }).success)
            return false;
        bench.tick();
        return true;
    };
    const struct
    {
        const char* what;
        bool fromSketch;
        std::function<void()> unload;
    } cases[] = {
        { "the picker's Unload", false, [&] { picker::handleResult (ctx, picker::unloadId); } },
        { "the picker's Unload of a synth a sketch brought", true, [&] { picker::handleResult (ctx, picker::unloadId); } },
        { "the synth view's close", true, [&] { bench.views().synthView.onCloseSynth(); } },
        { "a sketch restored that plays the built-in synth", true,
          [&] {
              // Its hosted synth is only kept, to be saved back: none plays.
              juce::MemoryBlock saved;
              p.getStateInformation (saved);
              p.setStateInformation (saved.getData(), (int) saved.getSize());
              test::pumpUntil ([&] { return ! host.isLoaded(); }, 20000);
              bench.tick(); // the window hears of it on its next look at the host
          } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        bench.parts().panels.showSynthView();
        ASSERT_TRUE (k.fromSketch ? loadFromASketch() : loadThroughPicker());
        ASSERT_EQ (strip.synthName(), "GkSine");
        k.unload();
        ASSERT_FALSE (host.isLoaded());
        for (int tick = 0; tick < 2; ++tick)
        {
            EXPECT_TRUE (strip.synthName().isEmpty()) << "after " << tick << " ticks";
            EXPECT_EQ (strip.synthSubtitle(), openedGuide);
            EXPECT_EQ (strip.badgeKind(), openedKind);
            EXPECT_FALSE (strip.getLearnButton().isVisible());
            EXPECT_FALSE (strip.getNewSynthButton().isVisible());
            bench.tick();
        }
        if (juce::String (k.what) == "the picker's Unload of a synth a sketch brought")
            glimmerkey::test::writeReviewPicture (bench.render(), "strip-after-unloading-a-sketchs-synth.png");
    }

    // The built-in synth picked after a hosted one: the strip names it.
    ASSERT_TRUE (loadThroughPicker());
    picker::handleResult (ctx, picker::builtInSynthId);
    bench.tick();
    EXPECT_EQ (strip.synthName(), "Glimmerkey Synth");
}
