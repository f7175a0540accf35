// The SoundFont engine with 64, 128 and 256 sounding voices of a real General MIDI font at
// 48 kHz, 512-sample blocks; "budget_pct" is the share of one core's real-time budget per block.
#include "instruments/SoundFontPlayer.h"
#include "instruments/soundfont/SoundFontEngine.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <memory>

using glimmerkey::instruments::SoundFontEngine;

namespace
{
constexpr double renderRate = 48000.0;
constexpr int fontBlock = 512;

juce::File benchFont()
{
    // The order is the preference: the second font is used only if the first is absent. With
    // neither, the empty file tells callers to skip.
    for (const char* path : { "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2" })
        if (juce::File (path).existsAsFile())
            return juce::File (path);
    return {};
}

/** The font, parsed once for every benchmark. */
std::shared_ptr<SoundFontEngine> loadBenchFont()
{
    // The static runs its initialiser once, so a null result is kept too and a failed load is not
    // tried again. Each run gets the same engine, with whatever state the previous run left in it.
    static std::shared_ptr<SoundFontEngine> font = [] () -> std::shared_ptr<SoundFontEngine> {
        const auto file = benchFont();
        if (file == juce::File())
            return nullptr;
        juce::FileInputStream in (file);
        SoundFontEngine::Stream stream;
        stream.length = file.getSize();
        // Both callbacks refer to the local file stream, so they must not be called after this
        // initialiser returns.
        stream.read = [&in] (void* d, int64_t n) -> int64_t { return in.read (d, (size_t) n); };
        // The skip is relative, while setPosition takes an absolute offset, hence the sum.
        stream.skip = [&in] (int64_t n) { return in.setPosition (in.getPosition() + n); };
        auto engine = SoundFontEngine::loadFromStream (stream);
        if (engine != nullptr)
            engine->buildLevelTable();
        return std::shared_ptr<SoundFontEngine> (std::move (engine));
    }();
    return font;
}

// Searches the presets in order and falls back to index 0 when the bank and number are not found,
// so a font lacking one of the wanted sounds still plays something.
int presetIndex (const SoundFontEngine& font, int bank, int number)
{
    for (int i = 0; i < font.presetCount(); ++i)
        if (font.presets[(std::size_t) i].bank == bank && font.presets[(std::size_t) i].presetNumber == number)
            return i;
    return 0;
}

void soundingVoices (benchmark::State& state)
{
    auto font = loadBenchFont();
    if (font == nullptr)
    {
        state.SkipWithError ("no General MIDI SoundFont installed");
        return;
    }
    auto& engine = *font;
    const int wanted = (int) state.range (0);
    engine.outputSampleRate = (float) renderRate;
    engine.outputMode = SoundFontEngine::blocks;
    // 256 is the largest voice count among the benchmark's arguments.
    engine.reserveVoices (256);
    engine.maxVoices = 256;
    engine.switchingEnabled = state.range (1);
    for (int ch = 0; ch < 16; ++ch)
    {
        engine.channel (ch)->pitchRange = 2.0f;
        // 8192 is the centre of the 14-bit wheel. The previous run left the channels bent, so they
        // are centred before new notes start.
        engine.channel (ch)->pitchWheel = 8192;
    }
    engine.channelControl (0, 123, 0);
    // Held string, organ and pad notes (looping, with vibrato and filters) until enough sound.
    const int presets[] { presetIndex (engine, 0, 48), presetIndex (engine, 0, 19), presetIndex (engine, 0, 89), presetIndex (engine, 0, 52) };
    std::vector<float> out ((std::size_t) fontBlock * 2);
    for (int k = 0; k < 4; ++k)
        engine.renderFloat (out.data(), fontBlock);
    int key = 36, attempts = 0;
    const auto sounding = [&engine] {
        int n = 0;
        for (const auto& v : engine.voicePool())
            n += v.isFree() ? 0 : 1;
        return n;
    };
    // Voices are counted after each note rather than assumed to be one per note, so the total can
    // pass the target. The cap of 2000 attempts ends the loop if the target is never reached. The
    // first pass has attempts at 1: channel 1, the second preset, key 36. Keys climb to 96 and
    // then start again at 36.
    while (sounding() < wanted && attempts++ < 2000)
    {
        engine.activeChannel = attempts % 16;
        engine.noteOn (presets[attempts % 4], key, 0.8f);
        key = key >= 96 ? 36 : key + 1;
    }
    // Bent channels, so voices recompute pitch and (with switching on) try other regions.
    for (int ch = 0; ch < 16; ++ch)
    {
        // The wheel rises by 300 per channel, from the centre on channel 0 to 12692 on channel 15,
        // within the 16383 limit. With a range of 2 semitones that is a bend of about 1.1.
        engine.channel (ch)->pitchWheel = (uint16_t) (8192 + ch * 300);
        engine.applyChannelPitch (ch);
    }
    for (auto _ : state)
    {
        engine.renderFloat (out.data(), fontBlock);
        benchmark::DoNotOptimize (out.data());
    }
    // Counted after the timed loop, so it shows the voices still in use then, which may differ
    // from the number asked for.
    state.counters["voices"] = sounding();
    state.counters["budget_pct"] = benchmark::Counter (fontBlock / renderRate / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Controller 120 is MIDI's "all sound off". The engine outlives this run, so every channel is
    // silenced and eight more blocks, about 85 ms, are rendered before the next run takes it over.
    engine.channelControl (0, 120, 0);
    for (int ch = 0; ch < 16; ++ch)
        engine.channelControl (ch, 120, 0);
    for (int k = 0; k < 8; ++k)
        engine.renderFloat (out.data(), fontBlock);
}
} // namespace

BENCHMARK (soundingVoices)->ArgsProduct ({ { 64, 128, 256 }, { 0, 1 } })->ArgNames ({ "voices", "switching" })->Unit (benchmark::kMicrosecond);

static void loadGeneralMidiFont (benchmark::State& state)
{
    const auto file = benchFont();
    if (file == juce::File())
    {
        state.SkipWithError ("no General MIDI SoundFont installed");
        return;
    }
    for (auto _ : state)
    {
        // A new player each time, so the figure includes its construction, preparation and
        // destruction as well as the load, and no pass replaces an earlier font.
        SoundFontPlayer player;
        player.prepare (renderRate, fontBlock);
        if (! player.loadFile (file))
            state.SkipWithError ("the font did not load");
    }
    state.counters["file_MB"] = file.getSize() / 1.0e6;
}
BENCHMARK (loadGeneralMidiFont)->Unit (benchmark::kMillisecond)->Iterations (3);
