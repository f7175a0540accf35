// Loading a SoundFont the way the panel and a restored state do, split where a background load
// would split it: the read (open, parse, presets, voices, level table; any thread) and the install
// (the swap under the player's lock and freeing the font it replaces; the message thread), and the
// whole of what the window waits for when a musician picks a font on the panel (the load and the
// panel's next frame). The fonts are the two General MIDI fonts of the Debian packages: a large
// one (about 140 MB) and a small one. Figures are with the file in the page cache.
#include "instruments/SoundFontPlayer.h"
#include "prefs/ThemeStore.h"
#include "views/instruments/soundfont/BuiltInSoundFontPanel.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
constexpr double loadRate = 48000.0;
constexpr int loadBlock = 512;

const char* const fontPaths[] { "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2" };

/** The font of the benchmark's argument, or none (the benchmark is then skipped). */
juce::File fontFor (const benchmark::State& state)
{
    const juce::File file (fontPaths[state.range (0)]);
    return file.existsAsFile() ? file : juce::File();
}

/** A player that already holds the font, as when a musician loads a second one. */
void preparePlayer (SoundFontPlayer& player, const juce::File& file)
{
    player.prepare (loadRate, loadBlock);
    player.loadFile (file);
}

void labelFont (benchmark::State& state, const juce::File& file)
{
    state.SetLabel (file.getFileName().toStdString());
    state.counters["file_MB"] = (double) file.getSize() / 1.0e6;
}

/** The whole load as the panel runs it on the message thread today. */
void soundFontWholeLoad (benchmark::State& state)
{
    const auto file = fontFor (state);
    if (file == juce::File())
        return state.SkipWithError ("font not installed");
    SoundFontPlayer player;
    preparePlayer (player, file);
    for (auto _ : state)
        if (! player.loadFile (file))
            return state.SkipWithError ("the font did not load");
    labelFont (state, file);
}

/** The read alone: what can run away from the message thread. */
void soundFontRead (benchmark::State& state)
{
    const auto file = fontFor (state);
    if (file == juce::File())
        return state.SkipWithError ("font not installed");
    for (auto _ : state)
    {
        auto engine = SoundFontPlayer::readFont (file);
        if (engine == nullptr)
            return state.SkipWithError ("the font did not load");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    labelFont (state, file);
}

/** The install alone: what must stay on the message thread (the swap and freeing the old font). */
void soundFontInstall (benchmark::State& state)
{
    const auto file = fontFor (state);
    if (file == juce::File())
        return state.SkipWithError ("font not installed");
    SoundFontPlayer player;
    preparePlayer (player, file);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto engine = SoundFontPlayer::readFont (file);
        state.ResumeTiming();
        if (engine == nullptr)
            return state.SkipWithError ("the font did not load");
        player.installFont (std::move (engine), file);
    }
    labelFont (state, file);
}
/** A pick on the panel: the load it runs and the frame after it, at the panel's design size. */
void soundFontPanelLoad (benchmark::State& state)
{
    const auto file = fontFor (state);
    if (file == juce::File())
        return state.SkipWithError ("font not installed");
    SoundFontPlayer player;
    preparePlayer (player, file);
    BuiltInSoundFontPanel panel { glimmerkey::prefs::ThemeStore::instance() };
    panel.setPlayer (&player);
    panel.setSize (960, 600);
    juce::Image image (juce::Image::ARGB, 960, 600, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        panel.loadSoundFontFile (file);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
        if (panel.statusMessage().isNotEmpty())
            return state.SkipWithError ("the font did not load");
    }
    labelFont (state, file);
}
} // namespace

BENCHMARK (soundFontPanelLoad)->DenseRange (0, 1)->ArgName ("font")->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (soundFontWholeLoad)->DenseRange (0, 1)->ArgName ("font")->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (soundFontRead)->DenseRange (0, 1)->ArgName ("font")->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (soundFontInstall)->DenseRange (0, 1)->ArgName ("font")->Unit (benchmark::kMillisecond)->Iterations (5);
