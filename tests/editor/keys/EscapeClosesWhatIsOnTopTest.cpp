// Escape closes whatever lies on top of the roll: a panel floating over it, a card with a number
// field that has the keyboard, a visualizer. Each is opened as a person opens it in the plug-in's
// default window, and Escape is typed where the keyboard rests (the roll, or the field).
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/visualizers/RollVisualizers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

using namespace glimmerkey;

namespace escapeontop
{
const juce::KeyPress escape (juce::KeyPress::escapeKey);

struct EscapeOnTop : ::testing::Test
{
    EscapeOnTop()
    {
        test::EditorBench::Options options;
        options.width = 1000;
        options.height = 650;
        options.uiScalePercent = 125;
        bench = std::make_unique<test::EditorBench> (options);
        bench->answerFirstRun();
        bench->resize (1000, 650);
        bench->tick (3);
    }

    PianoRollEditor& roll() { return bench->views().roll; }
    const pianoroll::RollContext& context() { return roll().context(); }
    bool modalOpen (const char* name) { return roll().registries().modals.isOpen (name, context().state); }

    /** Escape typed into `field`, as the window hands it the key while it has the keyboard. */
    void typeEscapeInto (juce::TextEditor& field)
    {
        field.grabKeyboardFocus();
        bench->input().pressKey (escape, &field);
        for (int i = 0; i < 3; ++i)
            bench->runPostedMessages();
    }

    std::unique_ptr<test::EditorBench> bench;
};

juce::File writeToneIn (const juce::File& folder)
{
    const auto file = folder.getChildFile ("take.wav");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 22050.0, 1, 16, {}, 0));
    juce::AudioBuffer<float> tone (1, 22050);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.5f * std::sin (0.1f * (float) i));
    writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    return file;
}
} // namespace escapeontop

using namespace escapeontop;

TEST_F (EscapeOnTop, ANumberFieldWithTheKeyboardLetsEscapeCloseItsCard)
{
    pianoroll::playbacksettings::open (context());
    bench->tick();
    ASSERT_TRUE (modalOpen ("playbackSettings"));
    auto* startBar = context().registries.folderStates.get<pianoroll::PlaybackSettingsState>().startBarField.get();
    ASSERT_NE (startBar, nullptr);
    typeEscapeInto (*startBar);
    EXPECT_FALSE (modalOpen ("playbackSettings")) << "Escape in \"Start at bar\" left Playback Settings open";

    roll().openScanAudio (writeToneIn (bench->folder()));
    bench->tick (3);
    ASSERT_TRUE (modalOpen ("scanAudio"));
    auto* bpm = context().registries.folderStates.get<pianoroll::ScanAudioCardState>().bpmField.get();
    ASSERT_NE (bpm, nullptr);
    typeEscapeInto (*bpm);
    EXPECT_FALSE (modalOpen ("scanAudio")) << "Escape in \"Audio BPM\" left the Scan Audio card open";
}

TEST_F (EscapeOnTop, EscapeInTheRollClosesThePanelOpenedLast)
{
    // The states panel, then the mixer over it: Escape closes the mixer, then the states panel.
    context().state.panels.statesPanelOpen = true;
    context().state.layoutStale = true;
    bench->tick();
    bench->parts().panels.setEffectMixerOpen (true);
    bench->tick();
    ASSERT_TRUE (bench->views().fxMixer.isVisible());
    EXPECT_TRUE (bench->input().pressKey (escape, &roll()));
    EXPECT_FALSE (bench->views().fxMixer.isVisible()) << "Escape left the mixer open";
    EXPECT_TRUE (context().state.panels.statesPanelOpen) << "one Escape closes one panel";
    EXPECT_TRUE (bench->input().pressKey (escape, &roll()));
    EXPECT_FALSE (context().state.panels.statesPanelOpen) << "Escape left the states panel open";

    roll().visualizers().addVisualizer();
    bench->tick();
    ASSERT_EQ (roll().visualizers().count(), 1);
    EXPECT_TRUE (bench->input().pressKey (escape, &roll()));
    bench->runPostedMessages();
    EXPECT_EQ (roll().visualizers().count(), 0) << "Escape left the visualizer open";
}
