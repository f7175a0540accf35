// Offline render of one minute of a 2,000-note sketch through the built-in synthesiser, block by
// block into a 24-bit WAV, as the audio export does it. Reported as a real-time factor.
#include "files/render/OfflineAudioRender.h"
#include "instruments/BuiltInSynth.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey;

static void offlineRenderOneMinuteOf2000Notes (benchmark::State& state)
{
    constexpr double tempo = 120.0, minuteBeats = 120.0;
    std::vector<model::NoteData> notes;
    notes.reserve (2000);
    for (int i = 0; i < 2000; ++i)
    {
        model::NoteData n;
        n.noteNumber = 36 + (i * 7) % 48;
        n.startBeat = i * (minuteBeats / 2000.0);
        n.lengthBeats = 0.25 + (i % 4) * 0.25; // a few notes overlap at any time
        n.velocity = 100;
        notes.push_back (n);
    }

    files::AudioRenderSettings settings;
    settings.sampleRate = 48000.0;
    settings.blockSize = 512;
    settings.tempo = tempo;
    settings.rangeStartBeat = 0.0;
    settings.rangeEndBeat = minuteBeats;
    settings.tailSeconds = 0.0;

    BuiltInSynth synth;
    synth.prepare (settings.sampleRate, settings.blockSize);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("gk-bench-render-" + juce::Uuid().toString() + ".wav");
    const auto instrument = [&synth] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) { synth.renderBlock (audio, midi); };

    for (auto _ : state)
    {
        const bool written = files::OfflineAudioRender::render (file, instrument, notes, settings, nullptr);
        if (! written)
            state.SkipWithError ("the render failed");
    }
    file.deleteFile();
    const double seconds = minuteBeats * 60.0 / tempo;
    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * seconds, benchmark::Counter::kIsRate);
}
BENCHMARK (offlineRenderOneMinuteOf2000Notes)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
