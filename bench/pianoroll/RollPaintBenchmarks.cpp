#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/core/PlayheadStrips.h"
#include "pianoroll/paint/HeaderBarPainter.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/paint/ToolIcons.h"
#include "pianoroll/paint/VoiceTracePainter.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

/** The whole roll repainted while it plays: every layer that can be cached is. The frame is
    painted as the roll's window paints it on Linux (one ARGB image kept from frame to frame and
    cleared before each paint; with shared memory the X server's pixels are 32-bit, so JUCE never
    hands the window an RGB image). A new image per frame would add an allocation the window never
    makes, and an RGB frame would copy the cached grid with memcpy where the window blends it. */
void BM_RollFrameCursorOnly (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    bench.state.transport.playing = true;
    juce::Image frame;
    for (int i = 0; i < 3; ++i)
        bench.renderWindowFrame (frame);
    double beat = 0.0;
    for (auto _ : st)
    {
        beat += 0.01;
        bench.state.transport.playheadBeat = beat;
        bench.renderWindowFrame (frame);
        benchmark::DoNotOptimize (frame);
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

/** The view scrolled by part of a pixel on every frame (a smooth wheel, a slow follow): the grid
    is drawn at whole pixels, so its picture moves with the view and only the columns a move
    uncovers are drawn. Costs what a still view's frame does (BM_RollFrameCursorOnly). */
void BM_RollGridCacheMiss (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    juce::Image frame; // the window's frame, as in BM_RollFrameCursorOnly
    float scroll = 0.0f;
    for (auto _ : st)
    {
        scroll += 0.01f;
        bench.state.view.scrollX = scroll;
        bench.renderWindowFrame (frame);
        benchmark::DoNotOptimize (frame);
    }
}
BENCHMARK (BM_RollGridCacheMiss)->Unit (benchmark::kMillisecond);

/** The grid drawn whole on every frame (the zoom changes, as on a zoom drag): the cost of a
    frame whose grid's picture cannot be kept. */
void BM_RollGridRedrawn (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    juce::Image frame;
    bool wider = false;
    for (auto _ : st)
    {
        wider = ! wider;
        bench.state.view.zoomX = wider ? 2.01f : 2.0f;
        bench.state.layoutStale = true;
        bench.renderWindowFrame (frame);
        benchmark::DoNotOptimize (frame);
    }
}
BENCHMARK (BM_RollGridRedrawn)->Unit (benchmark::kMillisecond);

/** A whole frame of 2,000 bent notes while the roll plays, the view still (argument 0: follow
    off) or moved by the follow camera on every frame (1: Play keeps the playhead in the middle;
    2: Follow Note on a climbing note with the shake on, both axes moving; 3: Cam along a path
    that climbs 40 rows over the beats played). The camera's step runs before each frame as the
    roll's paint runs it. A moving view costs what a still one does: the grid's picture moves
    with it and only the pixels a move uncovers are drawn. */
void BM_RollFrame2000BentNotesCamera (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    prepare (bench);
    fillWithBentNotes (bench, 2000);
    const int mode = (int) st.range (0);
    model::NoteData climb;
    climb.noteNumber = 70;
    climb.startBeat = 0.0;
    climb.lengthBeats = 1000.0;
    climb.pitchPoints = { {}, { 1.0, 24.0, 0, 0, 0, 0, false, false } };
    const int followed = bench.sequence.addNote (climb);
    bench.state.tool.followMode = mode == 0 ? pianoroll::followcamera::off
                                  : mode == 1 ? pianoroll::followcamera::play
                                  : mode == 2 ? pianoroll::followcamera::followNote
                                              : pianoroll::followcamera::cam;
    bench.state.tool.followedNoteId = followed;
    bench.state.transport.playing = true;
    std::vector<model::AutomationPoint> path;
    if (mode == 3)
    {
        model::AutomationPoint low, high;
        low.time = 0.0;
        high.time = 1000.0;
        high.value = 40.0;
        path = { low, high };
    }
    juce::Image frame;
    double beat = 8.0, seconds = 0.0;
    const auto step = [&] {
        beat += 0.01;
        seconds += 0.016;
        bench.state.transport.playheadBeat = beat;
        bench.sync.syncNotes();
        const auto geometry = bench.geometry();
        pianoroll::followcamera::moveView (bench.state, { geometry, bench.sync.notes(), path, 0.5f, mode == 2 ? 0.5f : 0.0f, seconds, true });
        bench.renderWindowFrame (frame);
    };
    for (int i = 0; i < 3; ++i)
        step();
    for (auto _ : st)
    {
        step();
        benchmark::DoNotOptimize (frame);
    }
}
BENCHMARK (BM_RollFrame2000BentNotesCamera)->Arg (0)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond);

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

/** The live voice trace of a five-minute take (30,000 points, a quarter of them in view) drawn over
    a 1920 x 1080 roll, with its lane curve in the open expression panel. */
void BM_VoiceTrace30000Points (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    bench.scrollTo (100.0, 80.0);
    bench.state.panels.expression.open = true;
    bench.state.panels.expression.progress = 1.0f;
    auto& trace = bench.state.voiceTrace;
    trace.startTake (1);
    for (int i = 0; i < 30000; ++i)
    {
        pianoroll::VoiceTracePoint p;
        p.beat = (float) (i / 187.5); // 375 frames a second at 120 bpm
        p.notePitch = 64.0f + 2.0f * (float) std::sin (i * 0.01);
        p.rawPitch = p.notePitch + 0.2f * (float) std::sin (i * 0.3);
        p.laneLevel = 0.5f + 0.4f * (float) std::sin (i * 0.002);
        p.amountA = 0.6f;
        p.amountB = 0.4f;
        p.amountC = 0.2f;
        trace.points.push_back (p);
    }
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    bench.render(); // lays the roll out
    for (auto _ : st)
    {
        juce::Graphics g (image);
        benchmark::DoNotOptimize (pianoroll::drawVoiceTrace (bench.context (g)));
    }
}
BENCHMARK (BM_VoiceTrace30000Points)->Unit (benchmark::kMillisecond);

/** The header bar and its chrome (the state buttons, the key label, the playback segments, the
    gear and the tool strip) at 1920 px, the scale highlight on. */
void BM_HeaderBarAndToolStrip (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    bench.state.scale.highlight = true;
    bench.state.scale.root = 6;
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    bench.render(); // lays the roll out
    pianoroll::ToolIconSet icons;
    pianoroll::RollPaintMemory memory;
    for (auto _ : st)
    {
        juce::Graphics g (image);
        const auto c = bench.context (g);
        benchmark::DoNotOptimize (pianoroll::drawPlaybackBar (c, memory));
        benchmark::DoNotOptimize (pianoroll::drawToolIcons (c, icons, nullptr));
    }
}
BENCHMARK (BM_HeaderBarAndToolStrip)->Unit (benchmark::kMillisecond);
