// The voice panel painted with the software renderer as its 30 Hz timer repaints it, every card
// live: a second of sung input in the recorder's history (waveform and spectrum), a pitch history
// full of voiced frames under sounding notes, a vowel, the meter with a held peak, the file drop
// zone with its peaks (the cards in either of their views), on the INPUT tab (the most controls), on TRACK (its
// waveform box), on TUNE (its pitch roll) and on ROUTES with all eleven rows. The
// budget is 4 ms a frame.
#include "views/voice/VoiceSettingsComponent.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/recorder/InputRecorder.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
struct LivePanel
{
    glimmerkey::voice::InputRecorder recorder;
    glimmerkey::voice::VoiceEngine engine;
    glimmerkey::views::VoiceEditorState state;
    glimmerkey::views::VoicePanelContext ctx { recorder, engine, state, glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    std::unique_ptr<glimmerkey::views::VoiceSettingsComponent> panel;

    explicit LivePanel (int tab, bool otherViews)
    {
        state.routeSlots = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
        state.voiceInputEnabled = true;
        recorder.start (48000.0, false);
        std::vector<float> block (512);
        const float* channels[] = { block.data() };
        double phase = 0.0;
        for (int b = 0; b < 100; ++b)
        {
            for (auto& s : block)
                s = 0.5f * (float) std::sin (phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0);
            recorder.pushBlock (channels, 1, (int) block.size());
        }
        engine.displayPitch = 57.2f;
        engine.f1Hz = 650.0f;
        engine.f2Hz = 1200.0f;
        panel = std::make_unique<glimmerkey::views::VoiceSettingsComponent> (ctx);
        panel->setSize (480, 850);
        panel->selectTab (tab);
        panel->showSpectrumView (otherViews);
        panel->showWheelView (otherViews);
        for (int i = 0; i < 520; ++i)
            panel->tick();
    }
};

void voicePanelPaint (benchmark::State& state)
{
    LivePanel live ((int) state.range (0) % 10, state.range (0) >= 10);
    auto& panel = *live.panel;
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        panel.tick();
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
} // namespace

// Arg: the tab (1 INPUT, 2 TRACK, 3 TUNE, 4 ROUTES), plus 10 for the spectrum and wheel views of the cards.
BENCHMARK (voicePanelPaint)->Arg (1)->Arg (2)->Arg (3)->Arg (4)->Arg (11)->Arg (14)->Unit (benchmark::kMillisecond);
