#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/PlayheadStrips.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"

#include <benchmark/benchmark.h>

#include <cmath>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
/** A 1920 x 1080 roll showing about 2,000 notes, each bent by a few pitch points. */
void fillWithBentNotes (RollPaintBench& bench, int count)
{
    const auto geo = bench.geometry();
    const double beats = geo.visibleBeatCount();
    const int rows = (int) geo.visibleRowCount();
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 84 - (i % juce::jmax (1, rows - 1));
        n.startBeat = std::fmod (i * 0.37, juce::jmax (1.0, beats - 1.0));
        n.lengthBeats = 0.5;
        n.pitchPoints = { {}, { 0.5, 0.5, 0, 0, 0, 0, false, false }, { 1.0, -0.3, 0, 0, 0, 0, false, false } };
        n.fillDefaultExpressionCurves();
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes); // one publish, not one per note
}

void prepare (RollPaintBench& bench)
{
    // Fine rows so 2,000 notes fit in view.
    bench.state.view.zoomY = 2.0f;
    bench.scrollTo (0.0, 100.0);
}

/** A whole frame: the grid from its cache, 2,000 bent notes, keys and the rest. */
void BM_RollFrame2000BentNotes (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    fillWithBentNotes (bench, 2000);
    for (int i = 0; i < 3; ++i)
        bench.render(); // into the cache
    for (auto _ : st)
        benchmark::DoNotOptimize (bench.render());
}
BENCHMARK (BM_RollFrame2000BentNotes)->Unit (benchmark::kMillisecond);

/** The whole roll repainted while it plays: every layer that can be cached is. */
void BM_RollFrameCursorOnly (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    bench.state.transport.playing = true;
    for (int i = 0; i < 3; ++i)
        bench.render();
    double beat = 0.0;
    for (auto _ : st)
    {
        beat += 0.01;
        bench.state.transport.playheadBeat = beat;
        benchmark::DoNotOptimize (bench.render());
    }
}
BENCHMARK (BM_RollFrameCursorOnly)->Unit (benchmark::kMillisecond);

/** Only the playhead moves: the timer repaints the strips it left and entered, over the last frame. */
void BM_RollFramePlayheadStrips (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    bench.state.transport.playing = true;
    auto image = bench.render();
    for (int i = 0; i < 2; ++i)
        bench.render();
    const int margin = pianoroll::playheadStripMargin (bench.state.look.playheadThickness, 1.0f);
    double beat = 0.0;
    for (auto _ : st)
    {
        const auto geo = bench.geometry();
        const int oldX = (int) std::lround (geo.beatToX (beat));
        beat += 0.01;
        const int newX = (int) std::lround (geo.beatToX (beat));
        bench.state.transport.playheadBeat = beat;
        bench.renderArea (image, pianoroll::playheadStrips (oldX, newX, margin, image.getHeight()));
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (BM_RollFramePlayheadStrips)->Unit (benchmark::kMillisecond);

/** The grid redrawn every frame (the view scrolls): the cost of a cache miss. */
void BM_RollGridCacheMiss (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    float scroll = 0.0f;
    for (auto _ : st)
    {
        scroll += 0.01f;
        bench.state.view.scrollX = scroll;
        benchmark::DoNotOptimize (bench.render());
    }
}
BENCHMARK (BM_RollGridCacheMiss)->Unit (benchmark::kMillisecond);

/** What notes far outside the view add to a frame (compare the two arguments). */
void BM_RollFrameNotesOutsideView (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < static_cast<int> (st.range (0)); ++i)
    {
        model::NoteData n;
        n.noteNumber = 30;
        n.startBeat = 1000.0 + i;
        n.lengthBeats = 0.5;
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    for (int i = 0; i < 3; ++i)
        bench.render();
    for (auto _ : st)
        benchmark::DoNotOptimize (bench.render());
}
BENCHMARK (BM_RollFrameNotesOutsideView)->Arg (0)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
