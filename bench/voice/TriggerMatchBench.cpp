// Trigger matching: one percussive onset against a full table (8 taught pads of 12 takes), from
// the frame that opens the hit's window to the decision and the window's close; and rebuilding the
// table from the pads after an edit.
#include "voice/engine/VoiceEngine.h"
#include "voice/triggers/TriggerTable.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace glimmerkey::voice;

namespace
{
std::vector<VoiceTrigger> fullKit()
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> value (-0.5f, 0.5f);
    std::vector<VoiceTrigger> pads (8);
    for (size_t p = 0; p < pads.size(); ++p)
    {
        auto& pad = pads[p];
        pad.note = 36 + (int) p;
        pad.takeCount = pad.templateCount = VoiceTrigger::maxTakes;
        for (int t = 0; t < VoiceTrigger::maxTakes; ++t)
        {
            for (auto& f : pad.bank[(size_t) t])
                f = value (random);
            pad.bank[(size_t) t][p] += 2.0f; // each pad leans on its own band
            pad.takeDb[(size_t) t] = -20.0f + (float) t;
            pad.takeDbE[(size_t) t] = pad.takeDb[(size_t) t] - 4.0f;
            pad.takeBrightness[(size_t) t] = 0.4f + 0.01f * (float) t;
        }
        for (int k = 0; k < 16; ++k)
            pad.templ[(size_t) k] = pad.bank[0][(size_t) k];
    }
    return pads;
}

/** The frames of one hit: loud frames shaped like pad 3, then quiet frames until the window closes. */
std::vector<TrackerFrame> oneHit()
{
    std::vector<TrackerFrame> frames;
    for (int i = 0; i < 14; ++i)
    {
        TrackerFrame f;
        f.peak = i < 6 ? 0.4f : 0.0f;
        f.fastTimbreValid = true;
        f.envelopeCentroid = 0.45f;
        f.fastTimbre.fill (0.05f);
        f.fastTimbre[3] = i < 6 ? 2.0f : 0.0f;
        frames.push_back (f);
    }
    return frames;
}
} // namespace

static void BM_TriggerMatchPerOnset (benchmark::State& state)
{
    VoiceEngine engine;
    engine.prepare (48000.0, 128, 48.0, [] (const juce::MidiMessage&) {});
    computeTriggerFeatures (fullKit(), engine, true);
    auto& detector = engine.triggers();
    const auto frames = oneHit();
    for (auto _ : state)
    {
        for (const auto& f : frames)
        {
            detector.detect (f);
            detector.tick();
        }
        // The guard would hold the next hit back: each onset is a fresh one.
        for (int i = 0; i < 12; ++i)
            detector.tick();
    }
    state.counters["fired"] = benchmark::Counter ((double) detector.hitCounter.load(), benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_TriggerMatchPerOnset)->Unit (benchmark::kMicrosecond);

static void BM_TriggerTableRebuild (benchmark::State& state)
{
    const auto pads = fullKit();
    TriggerTable table;
    for (auto _ : state)
    {
        buildTriggerTable (pads, 2.67, table);
        benchmark::DoNotOptimize (table.slots[0].similarityFloor);
    }
}
BENCHMARK (BM_TriggerTableRebuild)->Unit (benchmark::kMicrosecond);
