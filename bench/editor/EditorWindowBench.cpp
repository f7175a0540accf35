// The editor window over a real processor, without a screen: one timer tick with nothing changed,
// a full paint at 1920 x 1080 with the software renderer, and the layout of the whole window
// (the pure layout alone, and the layout step that also places every view).
#include "editor/bench/EditorBench.h"
#include "editor/layout/EditorLayout.h"
#include "editor/core/EditorParts.h"

#include <benchmark/benchmark.h>

namespace
{
glimmerkey::test::EditorBench::Options fullHd()
{
    glimmerkey::test::EditorBench::Options options;
    options.width = 1920;
    options.height = 1080;
    return options;
}

void editorTickWithNothingChanged (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    bench.tick (60); // past the start-up steps that run once
    for (auto _ : state)
        bench.tick();
}
BENCHMARK (editorTickWithNothingChanged)->Unit (benchmark::kMicrosecond);

void editorFullPaint1920x1080 (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    bench.tick (60);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (960, 540));
    }
}
BENCHMARK (editorFullPaint1920x1080)->Unit (benchmark::kMillisecond);

void editorLayoutPure (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    const auto& step = bench.parts().layout;
    const auto header = step.headerInput();
    const auto body = step.bodyInput();
    for (auto _ : state)
        benchmark::DoNotOptimize (glimmerkey::editor::layoutEditor (header, body));
}
BENCHMARK (editorLayoutPure)->Unit (benchmark::kMicrosecond);

void editorLayoutStepPlacingEveryView (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    int width = 1920;
    for (auto _ : state)
    {
        // Alternate the width so every view really moves.
        width = width == 1920 ? 1919 : 1920;
        bench.resize (width, 1080);
    }
}
BENCHMARK (editorLayoutStepPlacingEveryView)->Unit (benchmark::kMicrosecond);
} // namespace
