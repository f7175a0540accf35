#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/InstrumentViewCallbacks.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/link/LinkPanelState.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/transfer/TransferState.h"
#include "prefs/Preferences.h"
#include "processor/SketchDocument.h"
#include "processor/state/ProcessorStateStore.h"
#include "support/ComponentBench.h"
#include "hosting/HostingSandbox.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "views/routing/RoutingDialog.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using editor::InstrumentViewCallbacks;
using glimmerkey::test::EditorBench;

TEST (InstrumentViewCallbacks, LearnGlowPulsesOnlyWhileTheStripLearns)
{
    struct Case
    {
        bool learning;
        float phase, glow;
    } cases[] = {
        { false, 1.0f, -1.0f },
        { true, 0.0f, 0.3f },
        { true, juce::MathConstants<float>::halfPi, 0.55f },
        { true, -juce::MathConstants<float>::halfPi, 0.05f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.phase);
        EXPECT_NEAR (InstrumentViewCallbacks::learnGlow (c.learning, c.phase), c.glow, 1.0e-6f);
    }
}

TEST (InstrumentViewCallbacks, AutomatingAParameterMakesItsLaneOnceAndShowsIt)
{
    EditorBench bench;
    auto& main = bench.processor().getMainSequence();
    auto& mixer = bench.views().fxMixer;
    ASSERT_TRUE (mixer.onAutomateMix);

    mixer.onAutomateMix (4, {});
    mixer.onAutomateMix (4, {});
    const auto lanes = main.copyCCLanes();
    ASSERT_EQ (lanes.size(), 1u);
    EXPECT_EQ (lanes[0].controller, -1004);
    EXPECT_EQ (lanes[0].name, "Param 5");
    EXPECT_EQ (bench.state().tab, editor::Tab::roll);
    EXPECT_TRUE (mixer.glowStrength && mixer.glowStrength() < 0.0f);
    bench.views().paramStrip.learning = true;
    EXPECT_NEAR (bench.views().automationPanel.glowStrength(), 0.3f, 1.0e-6f);
}

TEST (InstrumentViewCallbacks, MixerMovesButtonsStripAndSynthViewReachTheWindow)
{
    EditorBench bench;
    auto& prefs = prefs::Preferences::instance();
    auto& v = bench.views();

    v.fxMixer.onDragMoved ({ 40, 60 });
    EXPECT_EQ (prefs.mixerPanelX, 40);
    EXPECT_EQ (prefs.mixerPanelY, 60);
    v.fxMixer.onDragEnded ({ 50, 70 });
    EXPECT_EQ (prefs.mixerPanelY, 70);

    prefs.mixerPanelOpen = true;
    EXPECT_TRUE (v.mixerButton.isActive());
    v.mixerButton.onClick(); // the mixer is open: the button closes it
    EXPECT_FALSE (prefs.mixerPanelOpen);
    EXPECT_FALSE (v.mixerButton.isActive());

    const bool open = prefs.playlistOpen;
    v.playlistButton.onClick();
    EXPECT_EQ (v.playlistButton.isActive(), ! open);
    EXPECT_EQ (v.playlist.isVisible(), ! open);
    v.playlistButton.onClick();
    EXPECT_EQ (prefs.playlistOpen, open);
    EXPECT_EQ (v.playlist.isVisible(), open);

    v.paramStrip.setSynthInfo ("Pad", "", 2);
    EXPECT_EQ (v.synthView.badgeKind, 2);

    const int refreshes = v.paramStrip.paramListRefreshCount();
    v.synthView.onParamListChanged();
    EXPECT_EQ (v.paramStrip.paramListRefreshCount(), refreshes + 1);

    // Without a hosted editor the fit request gives the window its standard size.
    bench.resize (1000, 700);
    v.paramStrip.onResetSize();
    EXPECT_EQ (bench.editor().getWidth(), 1400);
    EXPECT_EQ (bench.editor().getHeight(), 850);
    v.synthView.onFitWindow = nullptr;
    bench.resize (1000, 700);
    v.paramStrip.onResetSize(); // nothing to call: nothing happens
    EXPECT_EQ (bench.editor().getWidth(), 1000);
}

TEST (InstrumentViewCallbacks, TheDockedFramesResetSizeAndSizeGripResizeTheWindow)
{
    EditorBench bench;
    auto& view = bench.views().synthView;
    // Without these the frame draws neither its "Reset Size" pill nor its size grip.
    ASSERT_TRUE (view.onResetSize && view.onWindowDragStart && view.onWindowDrag && view.onWindowDragEnd);

    bench.resize (1000, 700);
    view.onResetSize();
    EXPECT_EQ (bench.editor().getWidth(), 1400);
    EXPECT_EQ (bench.editor().getHeight(), 850);

    view.onWindowDragStart();
    view.onWindowDrag ({ -120, -60 });
    view.onWindowDragEnd();
    EXPECT_EQ (bench.editor().getWidth(), 1280);
    EXPECT_EQ (bench.editor().getHeight(), 790);
    EXPECT_FALSE (bench.state().frame.drag.dragging);

    view.onWindowDrag ({ -50, -50 }); // no drag begun: the window keeps its size
    EXPECT_EQ (bench.editor().getWidth(), 1280);
}

TEST (InstrumentViewCallbacks, TheStripOpensTheMidiSettingsOnTheOutputPageAndThePageIsRemembered)
{
    EditorBench bench;
    // The output-mode onboarding would open over everything on a slow run.
    bench.processor().stateStore().onboardingChoiceReceived.store (true);
    auto& settings = bench.parts().midiSettings;
    ASSERT_TRUE (bench.views().paramStrip.onOpenMidiSettings);

    bench.views().paramStrip.onOpenMidiSettings();
    auto* window = settings.dialog();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getPage(), 2);
    EXPECT_EQ (window->getParentComponent(), &bench.editor());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getBounds(), bench.editor().getLocalBounds());
    EXPECT_TRUE (bench.parts().isAnyOverlayOpen());

    // The user turns to "MPE & PITCH" and closes the window with its own button.
    test::ComponentBench input (*window);
    input.render();
    input.click (window->hitAreas().tabs[0].getCentre().toInt());
    EXPECT_EQ (settings.rememberedPage(), 0);
    input.render();
    input.click (window->hitAreas().close.getCentre().toInt());
    EXPECT_EQ (settings.dialog(), nullptr);
    bench.runPostedMessages();
    EXPECT_FALSE (bench.parts().isAnyOverlayOpen());

    struct Case
    {
        int requested, opened;
    } cases[] = { { -1, 0 }, { 7, 2 }, { -1, 2 }, { 1, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        bench.editor().showMidiSettings (c.requested);
        ASSERT_NE (settings.dialog(), nullptr);
        EXPECT_EQ (settings.dialog()->getPage(), c.opened);
    }
    settings.closeMidiSettings();
    bench.runPostedMessages();
}

TEST (InstrumentViewCallbacks, AnEditOpenInTheRollHoldsASketchStateSwitchWhileTheWindowIsOpen)
{
    EditorBench bench;
    auto& sketch = bench.processor().sketchDocument();
    EXPECT_FALSE (sketch.stateSwitchBlocked());
    bench.views().roll.state.panels.freeTransformOpen = true;
    EXPECT_TRUE (sketch.stateSwitchBlocked());
    bench.views().roll.state.panels.freeTransformOpen = false;
    EXPECT_FALSE (sketch.stateSwitchBlocked());

    bench.views().roll.state.panels.freeTransformOpen = true;
    bench.closeWindow(); // the closed window's roll holds nothing
    EXPECT_FALSE (sketch.stateSwitchBlocked());
}

TEST (InstrumentViewCallbacks, TheRollsExportAndPluginEditorRequestsReachTheWindowAndTheSynthView)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& roll = bench.views().roll;
    const auto& exportPopup = roll.registries().folderStates.get<pianoroll::ExportPopupState>();
    for (bool callback : { (bool) exportPopup.exportMidi, (bool) exportPopup.exportAudio, (bool) exportPopup.saveSketchAs,
                           (bool) roll.registries().folderStates.get<pianoroll::TransferState>().onSketchFileDropped,
                           (bool) roll.onSave})
        EXPECT_TRUE (callback);

    // The transport's preview query sees the window's own audition only.
    model::NoteData n;
    n.noteNumber = 60;
    n.lengthBeats = 1.0;
    EXPECT_FALSE (roll.isTransportPreviewing());
    ASSERT_TRUE (p.startPreview ({ n }, 0.0, 1.0, true, 0));
    EXPECT_TRUE (roll.isTransportPreviewing());
    p.stopPreview (-1);

    auto& synth = bench.views().synthView;
    synth.setEditor (std::make_unique<juce::Component>(), "Pad");
    ASSERT_NE (synth.getPluginEditor(), nullptr);
    roll.onDropPluginEditor();
    EXPECT_EQ (synth.getPluginEditor(), nullptr);
    EXPECT_FALSE (synth.isDetached());

    // The link panel's restore of this instance's synth drops the hosted editor the same way.
    synth.setEditor (std::make_unique<juce::Component>(), "Pad");
    const auto& beforeSwap = roll.registries().folderStates.get<pianoroll::LinkPanelState>().onBeforeSynthSwap;
    ASSERT_TRUE (beforeSwap);
    beforeSwap();
    EXPECT_EQ (synth.getPluginEditor(), nullptr);
}

TEST (InstrumentViewCallbacks, LearnBindsTheBuiltInSynthsKnobsAndAnEffectSlotsMixThatTheUserMoves)
{
    // The learn row offers to bind whatever knob the user moves next. The built-in synth's knobs
    // and the mixer's MIX knobs are the plug-in's own controls: moved during a learn, they are
    // bound to a host macro that then drives them; a control no macro reaches says so.
    EditorBench bench;
    auto& p = bench.processor();
    auto& v = bench.views();
    auto& strip = v.paramStrip;
    p.prepareToPlay (48000.0, 512);
    p.setInstrumentMode (1);
    strip.setSynthInfo ("Glimmerkey Synth", "", 0);
    const auto learn = [&strip] {
        auto& button = strip.getLearnButton();
        button.setToggleState (true, juce::dontSendNotification); // as the click toggles it
        button.onClick();
    };
    const auto boundTo = [&p] (const juce::String& name) {
        for (int k = 0; k < 128; ++k)
            if (const auto m = p.macroMapping (k); m.mapped && m.name == name)
                return k;
        return -1;
    };

    // The synth panel's CUTOFF knob, dragged up during a learn.
    v.synthPanel.setSize (960, 756);
    test::ComponentBench synth (v.synthPanel);
    synth.render();
    learn();
    ASSERT_TRUE (strip.learning) << strip.getLearnButton().getButtonText() << ": the built-in synth is there to learn from";
    const auto cutoff = v.synthPanel.panelState().knobCentres[15].toInt();
    synth.drag (cutoff, cutoff - juce::Point<int> (0, 20), 2);
    EXPECT_FALSE (strip.learning);
    EXPECT_EQ (strip.getLearnButton().getButtonText(), "Bound: Cutoff");
    const int cutoffMacro = boundTo ("Cutoff");
    ASSERT_GE (cutoffMacro, 0);
    p.getParameters()[cutoffMacro]->setValueNotifyingHost (0.5f);
    EXPECT_NEAR (p.builtInSynth().settings().cutoff.load(), 20.0 * std::pow (1000.0, 0.5), 1.0) << "the macro drives the knob's value";

    // WAVE has no macro: the learn ends saying so and binds nothing.
    learn();
    const auto wave = v.synthPanel.panelState().knobCentres[0].toInt();
    synth.drag (wave, wave - juce::Point<int> (0, 40), 2);
    EXPECT_FALSE (strip.learning);
    EXPECT_EQ (strip.getLearnButton().getButtonText(), "Can't bind WAVE");

    // An effect in the mixer's first slot: its MIX knob, turned during a learn, is bound.
    test::LoadOutcome loaded;
    p.fxChain().loadSlot (0, test::fixtureBundle ("GkFxGain").getFullPathName(), p.synthHost().getFormatManager(), test::recordInto (loaded));
    ASSERT_TRUE (test::pumpUntil ([&] { return loaded.finished; }));
    ASSERT_TRUE (loaded.success) << loaded.error;
    auto& mixer = v.fxMixer;
    mixer.setSize (330, 420);
    test::ComponentBench mixerBench (mixer);
    mixerBench.render();
    strip.getParamSelector().setSelectedId (0, juce::dontSendNotification); // the first free macro, not the one just bound
    learn();
    ASSERT_TRUE (strip.learning);
    const auto mix = mixer.layout().mixKnobAreas[0].getCentre().toInt();
    mixerBench.drag (mix, mix - juce::Point<int> (0, 30), 2);
    EXPECT_FALSE (strip.learning);
    const auto mixName = mixer.slotLaneName (0) + " Mix";
    EXPECT_EQ (strip.getLearnButton().getButtonText(), "Bound: " + mixName);
    const int mixMacro = boundTo (mixName);
    ASSERT_GE (mixMacro, 0);
    p.getParameters()[mixMacro]->setValueNotifyingHost (0.25f);
    EXPECT_FLOAT_EQ (p.fxChain().slotMix (0), 0.25f);

    // With no macro chosen a learn takes the first free one: a macro that drives a mix is not free.
    strip.getParamSelector().setSelectedId (0, juce::dontSendNotification);
    learn();
    synth.drag (cutoff, cutoff - juce::Point<int> (0, 10), 2);
    EXPECT_EQ (boundTo (mixName), mixMacro) << "the mix keeps its macro";
    int cutoffs = 0;
    for (int k = 0; k < 128; ++k)
        cutoffs += p.macroMapping (k).name == "Cutoff" ? 1 : 0;
    EXPECT_EQ (cutoffs, 2);
    p.fxChain().unloadSlot (0);
    test::pumpFor (50);
    p.releaseResources();
}
