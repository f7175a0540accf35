#include "theory/CustomTunings.h"
#include "theory/TuningDefinition.h"
#include "theory/TuningLabels.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey::theory;

namespace
{
const TuningDefinition& tuningNamed (const char* name)
{
    static const auto list = builtInTunings();
    for (const auto& t : list)
        if (t.name == name)
            return t;
    return list.front();
}
} // namespace

// The tuning list is rebuilt whenever a dialog or the snap resolves a choice.
static void BM_BuiltInTunings (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (builtInTunings());
}
BENCHMARK (BM_BuiltInTunings);

// Key painters ask for every key's deviation each frame.
static void BM_CentsOffsetAllKeys (benchmark::State& state)
{
    const char* names[] = { "5-Limit Major", "19-EDO", "22 Shruti (Indian)" };
    const auto& tuning = tuningNamed (names[state.range (0)]);
    for (auto _ : state)
    {
        double sum = 0;
        for (int key = 0; key < 128; ++key)
            sum += tuning.centsOffset (key, 2, 442.0);
        benchmark::DoNotOptimize (sum);
    }
    state.SetLabel (names[state.range (0)]);
}
BENCHMARK (BM_CentsOffsetAllKeys)->DenseRange (0, 2);

// Snapping a drawn pitch on a large equal division walks every degree.
static void BM_NearestTunedOffset53Edo (benchmark::State& state)
{
    const auto& tuning = tuningNamed ("53-EDO");
    double target = 40.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (tuning.nearestTunedOffset (60, target, 0, 440.0));
        target = target > 90.0 ? 40.0 : target + 0.173;
    }
}
BENCHMARK (BM_NearestTunedOffset53Edo);

// Note painters label every visible note.
static void BM_PitchRatioLabel (benchmark::State& state)
{
    const auto& tuning = tuningNamed ("5-Limit Major");
    for (auto _ : state)
        for (int key = 48; key < 72; ++key)
            benchmark::DoNotOptimize (pitchRatioLabel (tuning, key - 0.136863, 0, 440.0, 0.01));
}
BENCHMARK (BM_PitchRatioLabel);

// A large Scala file (1200 steps) as found in scale archives.
static void BM_ParseLargeScala (benchmark::State& state)
{
    juce::String text ("! big.scl\n!\n1200 equal steps\n 1200\n!\n");
    for (int i = 1; i < 1200; ++i)
        text << " " << juce::String ((double) i, 5) << "\n";
    text << " 2/1\n";
    for (auto _ : state)
        benchmark::DoNotOptimize (TuningDefinition::fromScala (text, "big", "/tmp/big.scl"));
}
BENCHMARK (BM_ParseLargeScala);

// A Scala file's description names the tuning's file: built in one pass, whatever its length
// (cut a character at a time it took 1.9 s at 20,000 characters and 26 s at 80,000).
static void BM_CustomTuningFileName (benchmark::State& state)
{
    const auto name = juce::String::repeatedString ("A", (int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (customTuningFileName (name));
}
BENCHMARK (BM_CustomTuningFileName)->Arg (236)->Arg (20000)->Arg (80000)->Unit (benchmark::kMicrosecond);
