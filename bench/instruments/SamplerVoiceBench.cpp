// Sampler voices at 48 kHz, 512-sample blocks, Hermite resampling, looping, filter on:
// "budget_pct" is the share of one core's real-time budget per block.
#include "instruments/BuiltInSampler.h"
#include "instruments/sampler/SamplerVoice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace glimmerkey::instruments;

namespace
{
constexpr double voiceRate = 48000.0;
constexpr int samplerBlock = 512;

// The zone and the parameters are set up once and shared by all voices. Only the block loop is
// timed, so filling the buffer and starting the notes stay out of the figure.
void samplerVoices (benchmark::State& state)
{
    const int count = (int) state.range (0);
    SamplerZone zone;
    auto buffer = std::make_shared<juce::AudioBuffer<float>> (2, 96000);
    // The phase step is 0.0137 rad on the left and 0.0274 on the right, about 96 and 192 Hz at
    // 44.1 kHz, so the two channels carry different data.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 96000; ++i)
            buffer->setSample (c, i, 0.3f * std::sin (i * 0.0137f * (c + 1)));
    zone.buffer = buffer;
    zone.left = buffer->getReadPointer (0);
    zone.right = buffer->getReadPointer (1);
    zone.numChannels = 2;
    zone.length = 96000;
    // Against the 48 kHz output this gives a step of 0.91875 source frames per sample before any
    // pitch change.
    zone.sampleRate = 44100.0;
    zone.loopMode = 1;
    zone.loopStart = 20000;
    zone.loopEnd = 90000;
    zone.rebuildCrossfade();

    SamplerParameters params;
    params.interpolation = 1;
    params.filterOn = state.range (1) != 0;
    params.cutoff = 4000.0;
    params.resonance = 0.3;
    std::vector<std::unique_ptr<SamplerVoice>> voices;
    for (int v = 0; v < count; ++v)
    {
        voices.push_back (std::make_unique<SamplerVoice> (params));
        voices.back()->prepare (voiceRate);
        // The voice is given the address of a local. The zone is declared before the voices, so it
        // is destroyed after them.
        voices.back()->setZone (&zone);
        voices.back()->noteOn (40 + v % 40, 100);
        voices.back()->bend = 0.01 * v;
        voices.back()->pressure = 0.5;
    }
    std::vector<float> left (samplerBlock), right (samplerBlock);
    for (auto _ : state)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        for (auto& v : voices)
            v->render (left.data(), right.data(), samplerBlock);
        benchmark::DoNotOptimize (left.data());
    }
    // A block lasts 10.67 ms, and a hundredth of that is divided into the time per iteration:
    // 1.067 ms of work reads as 10.
    state.counters["budget_pct"] = benchmark::Counter (samplerBlock / voiceRate / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (samplerVoices)->ArgsProduct ({ { 15, 32 }, { 0, 1 } })->ArgNames ({ "voices", "filter" })->Unit (benchmark::kMicrosecond);
