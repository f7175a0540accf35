// The synth picker's menu over a real scan, and a chosen synth loading while the synth view shows
// its loading screen.
#include "editor/panels/SynthPicker.h"

#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "processor/ProcessorParameters.h"
#include "hosting/HostingSandbox.h"
#include "support/HostXErrorHandler.h"
#include "hosting/SynthHost.h"
#include "hosting/scanner/PluginScanner.h"
#include "processor/GlimmerkeyAudioProcessor.h"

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
    hosting::PluginScanner scanner ([dir = sandbox.scanFolder] { return juce::Array<juce::File> { dir }; });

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

TEST (SynthPicker, AChosenSynthLoadsBehindTheLoadingScreenAndIsAttached)
{
    test::installHostXErrorHandler(); // the failure's message box is a real window under a bare X server
    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkSine"));
    EditorBench bench;
    auto& view = bench.views().synthView;
    ASSERT_TRUE (view.onPluginFileChosen);
    view.onPluginFileChosen (bundle);
    EXPECT_TRUE (view.isLoading());
    auto& host = bench.processor().synthHost();
    ASSERT_TRUE (test::pumpUntil ([&] { return host.isLoaded() && ! view.isLoading(); }, 20000));
    bench.tick(); // the window's tick attaches the editor
    EXPECT_EQ (bench.views().synthTab.getLabel(), "GkSine");
    EXPECT_FALSE (view.isLoading());

    // A file that holds no plug-in: the loading screen goes, the synth loaded before comes back
    // and the user reads why.
    const auto junk = sandbox.scanFolder.getChildFile ("Junk.vst3");
    junk.create();
    view.onPluginFileChosen (junk);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! view.isLoading(); }, 20000));
    EXPECT_TRUE (host.isLoaded());
    EXPECT_EQ (view.getPluginName(), "GkSine");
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
    view.onPluginFileChosen (bundle);
    auto& host = bench.processor().synthHost();
    ASSERT_TRUE (test::pumpUntil ([&] { return host.isLoaded() && ! view.isLoading(); }, 20000));
    EXPECT_FALSE (bench.processor().parameters().macro (0)->isMapped());
    // The synth view shows: the warning waits for the roll.
    EXPECT_TRUE (bench.views().roll.currentWarningTitle().isEmpty());
    bench.parts().panels.refreshSynthSlot();
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "GkSine is not in the MPE list");
}
