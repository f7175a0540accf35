// The built-in synthesiser's render and table builds. Render figures are reported as a real-time
// factor (seconds of audio per second of work) and as a share of one 512-sample block at 48 kHz.
#include "instruments/BuiltInSynth.h"
#include "instruments/synth/FactoryWavetables.h"
#include "instruments/synth/PlanarFft.h"
#include "instruments/synth/Wavetable.h"
#include "support/DenseSynthPatch.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

using namespace glimmerkey::instruments;

namespace
{
constexpr double synthRate = 48000.0;
constexpr int synthBlock = 512;
constexpr double blockSeconds = synthBlock / synthRate;

/** The dense patch at the benchmarks' rate. */
void heavySettings (BuiltInSynth& s, bool movingPosition)
{
    glimmerkey::test::denseSynthPatch (s, synthRate, movingPosition);
}

/** Starts `voices` notes: channels 2.. and, for the 15th, the preview channel 16. */
juce::MidiBuffer notes (int voices)
{
    juce::MidiBuffer midi;
    for (int v = 0; v < voices; ++v)
    {
        const int channel = v < 14 ? v + 2 : 16;
        midi.addEvent (juce::MidiMessage::channelPressureChange (channel, 90), 0);
        midi.addEvent (juce::MidiMessage::noteOn (channel, 36 + v * 3, (juce::uint8) 100), 0);
    }
    return midi;
}

void renderLoop (benchmark::State& state, BuiltInSynth& synth, int voices)
{
    juce::AudioBuffer<float> audio (2, synthBlock);
    synth.renderBlock (audio, notes (voices));
    const juce::MidiBuffer none;
    for (auto _ : state)
    {
        synth.renderBlock (audio, none);
        benchmark::DoNotOptimize (audio.getReadPointer (0)[synthBlock - 1]);
    }
    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * blockSeconds, benchmark::Counter::kIsRate);
    state.counters["block_share_pct"] = benchmark::Counter ((double) state.iterations() * 100.0 / blockSeconds,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

/** 15 voices x 2 layers x 16 unison, filter and 4 LFOs (arg 1: LFO 4 moves layer A's position;
    arg 2: it moves it with the table spread, so each unison voice glides on a line of its own). */
static void BM_SynthFifteenHeavyVoices (benchmark::State& state)
{
    BuiltInSynth synth;
    heavySettings (synth, state.range (0) != 0);
    if (state.range (0) == 2)
        synth.setWavetableSpread (0, 0.4);
    renderLoop (state, synth, 15);
}
BENCHMARK (BM_SynthFifteenHeavyVoices)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

/** One voice with the same settings: its share of the block budget. */
static void BM_SynthOneHeavyVoice (benchmark::State& state)
{
    BuiltInSynth synth;
    heavySettings (synth, false);
    renderLoop (state, synth, 1);
}
BENCHMARK (BM_SynthOneHeavyVoice)->Unit (benchmark::kMicrosecond);

/** One voice as the synthesiser starts: one layer, no unison, no filter. */
static void BM_SynthOneDefaultVoice (benchmark::State& state)
{
    BuiltInSynth synth;
    synth.prepare (synthRate);
    synth.setSustain (1.0);
    renderLoop (state, synth, 1);
}
BENCHMARK (BM_SynthOneDefaultVoice)->Unit (benchmark::kMicrosecond);

/** 15 heavy voices while the level has been swept to silence: the output gain and every sample it
    scales glide into the subnormal range unless denormals are flushed. Compare with the full-level run. */
static void BM_SynthFifteenVoicesSweptToSilence (benchmark::State& state)
{
    BuiltInSynth synth;
    heavySettings (synth, false);
    juce::AudioBuffer<float> audio (2, synthBlock);
    synth.renderBlock (audio, notes (15));
    synth.setLevelDb (-60.0);
    for (int i = 0; i < 200; ++i) // about 2 s: the gain is far below the smallest normal float
        synth.renderBlock (audio, {});
    renderLoop (state, synth, 0);
}
BENCHMARK (BM_SynthFifteenVoicesSweptToSilence)->Unit (benchmark::kMicrosecond);

// Table builds spread their frames over worker threads: these report wall time, and as CPU time
// the whole process's, every thread included.

/** Building one factory table (arg: the kind), off the audio thread. */
static void BM_FactoryWavetableBuild (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (FactoryWavetables::build ((int) state.range (0)));
}
BENCHMARK (BM_FactoryWavetableBuild)->DenseRange (0, 17)->Unit (benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/** Building all 18 factory tables one after another. */
static void BM_FactoryWavetablesAll (benchmark::State& state)
{
    for (auto _ : state)
        for (int kind = 0; kind < FactoryWavetables::count; ++kind)
            benchmark::DoNotOptimize (FactoryWavetables::build (kind));
}
BENCHMARK (BM_FactoryWavetablesAll)->Unit (benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/** A user table of 256 frames from samples. */
static void BM_UserWavetableBuild (benchmark::State& state)
{
    std::vector<float> samples ((size_t) Wavetable::maxFrames * Wavetable::frameSize);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) std::sin ((double) i * 0.0031) * (float) (i % 2048) / 2048.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize (Wavetable::fromSampleFrames (samples.data(), samples.size(), "bench"));
}
BENCHMARK (BM_UserWavetableBuild)->Unit (benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/** One 2048-point inverse complex transform, as the table builder runs ~300 of them per table:
    arg 0 JUCE's dsp::FFT (its scalar fallback engine on Linux), arg 1 our PlanarFft. */
static void BM_WavetableFftInverse (benchmark::State& state)
{
    constexpr int n = 2048;
    std::vector<float> re (n), im (n);
    juce::dsp::FFT juceFft (11);
    std::vector<juce::dsp::Complex<float>> in (n), out (n);
    PlanarFft planar (11);
    for (int k = 0; k < n; ++k)
        in[(size_t) k] = { (float) std::sin (0.01 * k), (float) std::cos (0.003 * k) };
    for (auto _ : state)
    {
        if (state.range (0) == 0)
        {
            juceFft.perform (in.data(), out.data(), true);
            benchmark::DoNotOptimize (out[7]);
        }
        else
        {
            for (int k = 0; k < n; ++k)
            {
                re[(size_t) k] = in[(size_t) k].real();
                im[(size_t) k] = in[(size_t) k].imag();
            }
            planar.inverse (re.data(), im.data());
            benchmark::DoNotOptimize (re[7]);
        }
    }
}
BENCHMARK (BM_WavetableFftInverse)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
