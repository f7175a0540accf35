#include "engines/equation/EquationCompile.h"
#include "engines/equation/EquationEvaluate.h"
#include "engines/equation/EquationGen.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey;

namespace
{
/** A long but plausible formula: a y line over definitions, a function and a list, 1,000 bytes. */
std::string thousandCharacterEquation()
{
    std::string text = "y = w(x) + 0.3 s + c[floor(4x) mod 8]/12 + { 0.2 if x mod 2 < 1, -0.1 otherwise }\n"
                       "w(k) = 0.5 sin(2 pi k) + 0.25 cos(3k + 1) + 0.125 sin(5k)^2\n"
                       "s = clamp(x / 8, -1, 1) * (1 - abs(frac(x) - 0.5))\n"
                       "c = (0, 3, 7, 10, 12, 10, 7, 3)\n";
    int term = 1;
    while (text.size() < 990)
    {
        text += "y" + std::to_string (term) + " = " + std::to_string (term) + " sin(x/" + std::to_string (term + 1) + ")\n";
        ++term;
    }
    text.resize (1000, ' ');
    return text;
}

engines::EquationGen::Settings equationSettingsFor (const std::string& text)
{
    engines::EquationGen::Settings s;
    s.text = text;
    return s;
}
} // namespace

// The dialog compiles the text at each keystroke: goal ≤ 1 ms for 1,000 characters.
static void BM_EquationCompile1000Characters (benchmark::State& state)
{
    const auto s = equationSettingsFor (thousandCharacterEquation());
    for (auto _ : state)
    {
        auto eq = engines::equationCompile (s);
        benchmark::DoNotOptimize (eq.yRoot);
    }
}
BENCHMARK (BM_EquationCompile1000Characters)->Unit (benchmark::kMicrosecond);

// 10,000 samples of the same text: goal ≤ 2 ms.
static void BM_EquationEvaluate10000Steps (benchmark::State& state)
{
    const auto s = equationSettingsFor (thousandCharacterEquation());
    auto eq = engines::equationCompile (s);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int i = 0; i < 10000; ++i)
            sum += engines::equationSampleAt (eq, s, i * (16.0 / 10000));
        benchmark::DoNotOptimize (sum);
    }
}
BENCHMARK (BM_EquationEvaluate10000Steps)->Unit (benchmark::kMicrosecond);

// 10,000 samples of each built-in preset's formula, the texts people start from.
static void BM_EquationEvaluatePreset10000Steps (benchmark::State& state)
{
    const auto& preset = engines::equationPresets()[(std::size_t) state.range (0)];
    auto s = equationSettingsFor (preset.formula);
    s.beatsMode = preset.beats;
    auto eq = engines::equationCompile (s);
    state.SetLabel (preset.name);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int i = 0; i < 10000; ++i)
            sum += engines::equationSampleAt (eq, s, i * (16.0 / 10000));
        benchmark::DoNotOptimize (sum);
    }
}
BENCHMARK (BM_EquationEvaluatePreset10000Steps)->DenseRange (0, 13)->Unit (benchmark::kMicrosecond);

// The preview after each keystroke at the defaults (769 samples, one bending note).
static void BM_EquationToNotesDefaults (benchmark::State& state)
{
    const engines::EquationGen::Settings s;
    for (auto _ : state)
        benchmark::DoNotOptimize (engines::equationToNotes (s, {}).notes.size());
}
BENCHMARK (BM_EquationToNotesDefaults)->Unit (benchmark::kMicrosecond);

// The worst a keystroke can cost: a formula that spends its visit budget over 4096 beats.
static void BM_EquationToNotesCostliestRun (benchmark::State& state)
{
    std::string text = "y = v0 + x\n";
    for (int i = 0; i < 15; ++i)
        text += "v" + std::to_string (i) + " = v" + std::to_string (i + 1) + " + v" + std::to_string (i + 1) + "\n";
    auto s = equationSettingsFor (text + "v15 = 1");
    s.lengthBeats = 4096;
    for (auto _ : state)
        benchmark::DoNotOptimize (engines::equationToNotes (s, {}).message.size());
}
BENCHMARK (BM_EquationToNotesCostliestRun)->Unit (benchmark::kMillisecond);

// sin(x) over the longest range, bending: 196,609 samples.
static void BM_EquationToNotesLongestRange (benchmark::State& state)
{
    engines::EquationGen::Settings s;
    s.lengthBeats = 4096;
    for (auto _ : state)
        benchmark::DoNotOptimize (engines::equationToNotes (s, {}).notes.size());
}
BENCHMARK (BM_EquationToNotesLongestRange)->Unit (benchmark::kMillisecond);
