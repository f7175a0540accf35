// The Brush tool: one drag step of a stroke among many notes (what each mouse event costs while
// painting), and turning a long scribble into notes at the release.
#include "RollInputBench.h"

#include "pianoroll/brush/BrushStrokeFit.h"
#include "pianoroll/brush/BrushPainting.h"
#include "pianoroll/brush/BrushState.h"
#include "pianoroll/brush/BrushStrokeGesture.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollPaintBench.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace glimmerkey::benchinput
{
namespace
{
void BM_BrushStrokeDragStep (benchmark::State& state)
{
    runDragStep (state, [] (const pianoroll::RollContext& c, int, const pianoroll::RollPress& press) {
        return std::make_unique<pianoroll::BrushStrokeGesture> (c, press);
    });
}
BENCHMARK (BM_BrushStrokeDragStep)->Arg (20000)->Unit (benchmark::kMicrosecond);

/** A scribble of `range (0)` samples (a minute of painting is about 6,000) going back and forth
    in time with a wobble in pitch, made into notes as the release does. */
void BM_BrushStrokeToNotes (benchmark::State& state)
{
    std::vector<pianoroll::BrushSample> stroke;
    const int n = (int) state.range (0);
    double beat = 0.0, direction = 1.0;
    for (int i = 0; i < n; ++i)
    {
        if (i % 400 == 399)
            direction = -direction;
        beat += 0.02 * direction;
        stroke.push_back ({ beat, 60.0 + 3.0 * std::sin (i * 0.05) + 0.3 * std::sin (i * 0.9) });
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::brushNotesFromStroke (stroke, 0.3, 0.3, [] (double b) { return b; }));
}
BENCHMARK (BM_BrushStrokeToNotes)->Arg (6000)->Arg (16384)->Unit (benchmark::kMillisecond);
/** The repaint a stroke step asks for: the stroke's preview with `range (0)` samples (the most a
    stroke keeps is 16,384) at 1920 x 1080, clipped to the grid as the roll paints it. */
void BM_BrushStrokePreviewPaint (benchmark::State& state)
{
    test::RollPaintBench bench (1920, 1080);
    bench.state.tool.tool = pianoroll::toolBrush;
    bench.scrollTo (0.0, 80.0);
    pianoroll::BrushState brush;
    brush.strokeActive = true;
    const int n = (int) state.range (0);
    for (int i = 0; i < n; ++i)
        brush.stroke.push_back ({ 32.0 * i / n, 62.0 + 4.0 * std::sin (i * 0.01) });
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (image);
    bench.render();
    const auto context = bench.context (g);
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::brushpaint::paintPreview (context, brush));
}
BENCHMARK (BM_BrushStrokePreviewPaint)->Arg (1000)->Arg (16384)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey::benchinput
