// The built-in instrument pages painted with the software renderer, as the window's timer repaints
// them: the SoundFont panel over a loaded General MIDI font (the preset list full, the scrollbar
// shown, a knob hovered) at its design size and at 1.5 times it, and the instrument shell's card
// around it. The budget is 4 ms a paint.
#include "instruments/SoundFontPlayer.h"
#include "views/instruments/BuiltInSynthShell.h"

#include <benchmark/benchmark.h>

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

void soundFontPanelPaint (benchmark::State& state)
{
    SoundFontPlayer player;
    player.prepare (48000.0, 512);
    BuiltInSoundFontPanel panel;
    panel.setPlayer (&player);
    panel.loadSoundFontFile (generalMidiFont());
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
    SoundFontPlayer player;
    player.prepare (48000.0, 512);
    BuiltInSoundFontPanel panel;
    panel.setPlayer (&player);
    panel.loadSoundFontFile (generalMidiFont());
    juce::Component synth, sampler;
    BuiltInSynthShell shell (synth, sampler, panel);
    shell.setSize (1200, 900);
    shell.showSoundFontTab();
    paintLoop (state, shell);
}
BENCHMARK (instrumentShellPaint)->Unit (benchmark::kMillisecond);
} // namespace
