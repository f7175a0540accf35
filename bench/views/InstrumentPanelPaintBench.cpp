// The built-in instrument pages painted with the software renderer, as the window's timer repaints
// them: the SoundFont panel over a loaded General MIDI font (the preset list full, the scrollbar
// shown, a knob hovered) at its design size and at 1.5 times it, the instrument shell's card
// around it, the sampler panel over a long looped sample, and the synthesiser panel with every
// voice sounding, 16 routes and the filter on. The budget is 4 ms a paint.
#include "instruments/BuiltInSampler.h"
#include "instruments/BuiltInSynth.h"
#include "instruments/SoundFontPlayer.h"
#include "views/instruments/BuiltInSynthShell.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
juce::File generalMidiFont()
{
    for (const char* path : { "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2" })
        if (juce::File (path).existsAsFile())
            return juce::File (path);
    return {};
}

void paintLoop (benchmark::State& state, juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

/** A player holding the General MIDI font, shown by a panel. */
struct LoadedFontPanel
{
    LoadedFontPanel()
    {
        player.prepare (48000.0, 512);
        panel.setPlayer (&player);
        panel.loadSoundFontFile (generalMidiFont());
    }
    SoundFontPlayer player;
    BuiltInSoundFontPanel panel { glimmerkey::prefs::ThemeStore::instance() };
};

void soundFontPanelPaint (benchmark::State& state)
{
    LoadedFontPanel loaded;
    auto& player = loaded.player;
    auto& panel = loaded.panel;
    if (! player.isLoaded())
    {
        state.SkipWithError ("no General MIDI SoundFont installed");
        return;
    }
    player.setPitchMode (1);
    const float scale = (float) state.range (0) / 100.0f;
    panel.setSize ((int) (960 * scale), (int) (600 * scale));
    panel.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 626.0f * scale, 102.0f * scale }, {}, 1.0f, 0.0f,
                                       0.0f, 0.0f, 0.0f, &panel, &panel, juce::Time(), {}, juce::Time(), 1, false));
    paintLoop (state, panel);
}
BENCHMARK (soundFontPanelPaint)->Arg (100)->Arg (150)->ArgName ("scale_pct")->Unit (benchmark::kMillisecond);

void instrumentShellPaint (benchmark::State& state)
{
    LoadedFontPanel loaded;
    juce::Component synth, sampler;
    BuiltInSynthShell shell (synth, sampler, loaded.panel, glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance());
    shell.setSize (1200, 900);
    shell.showSoundFontTab();
    paintLoop (state, shell);
}
BENCHMARK (instrumentShellPaint)->Unit (benchmark::kMillisecond);

void samplerPanelPaint (benchmark::State& state)
{
    // A 10-second stereo sample (its waveform read column by column), looped with a crossfade.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-sample.wav");
    {
        juce::AudioBuffer<float> audio (2, 480000);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                audio.setSample (ch, i, 0.5f * std::sin ((float) i * 0.01f * (float) (ch + 1)));
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    BuiltInSampler sampler;
    sampler.prepare (48000.0, 512);
    BuiltInSamplerPanel panel (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance());
    panel.setSampler (&sampler);
    panel.loadSampleFile (file);
    file.deleteFile();
    sampler.setLoopMode (1);
    sampler.setLoopRange (48000, 400000);
    sampler.setLoopCrossfade (4000);
    panel.setSize (960, 600);
    paintLoop (state, panel);
}
BENCHMARK (samplerPanelPaint)->Unit (benchmark::kMillisecond);

/** The synthesiser panel in the worst frame its timer repaints: 14 notes sounding (each with its
    own filter curve, envelope dot and pad dots), 16 routes with rings and live dots, a knob
    hovered. */
struct BusySynthPanel
{
    explicit BusySynthPanel (float scale)
    {
        synth.prepare (48000.0, 512);
        synth.setFilterEnabled (true);
        synth.setFilterCutoff (800.0);
        synth.setFilterResonance (0.6);
        synth.setUnisonVoices (0, 7);
        synth.setPressureToCutoff (0.7);
        for (int source = 0; source < 8; ++source)
            for (int target : { 0, 6 })
                synth.setModRoute (source, target, 0.4, source % 2 == 1);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        for (int channel = 2; channel <= 15; ++channel)
        {
            midi.addEvent (juce::MidiMessage::noteOn (channel, 48 + channel, (juce::uint8) (40 + 5 * channel)), 0);
            midi.addEvent (juce::MidiMessage::channelPressureChange (channel, 8 * channel), 1);
        }
        synth.renderBlock (audio, midi);

        panel.setEngine (&synth);
        panel.setSize ((int) (960 * scale), (int) (756 * scale));
        panel.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 686.0f * scale, 526.0f * scale }, {}, 1.0f, 0.0f,
                                           0.0f, 0.0f, 0.0f, &panel, &panel, juce::Time(), {}, juce::Time(), 1, false));
    }
    BuiltInSynth synth;
    BuiltInSynthPanel panel { glimmerkey::prefs::Preferences::instance() };
};

void synthPanelPaint (benchmark::State& state)
{
    BusySynthPanel busy ((float) state.range (0) / 100.0f);
    paintLoop (state, busy.panel);
    state.counters["settled_renders"] = (double) busy.panel.settledLayerRenders();
}
BENCHMARK (synthPanelPaint)->Arg (100)->Arg (150)->Arg (200)->ArgName ("scale_pct")->Unit (benchmark::kMillisecond);

/** The same while a knob is dragged: the cutoff moves before every paint, so the settled layer
    (all but its chrome) is drawn anew each time. */
void synthPanelPaintEveryLayer (benchmark::State& state)
{
    BusySynthPanel busy ((float) state.range (0) / 100.0f);
    auto& panel = busy.panel;
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
    int step = 0;
    for (auto _ : state)
    {
        busy.synth.setFilterCutoff (600.0 + (double) (step++ % 64) * 10.0);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.counters["settled_renders"] = (double) panel.settledLayerRenders();
}
BENCHMARK (synthPanelPaintEveryLayer)->Arg (100)->Arg (200)->ArgName ("scale_pct")->Unit (benchmark::kMillisecond);

} // namespace
