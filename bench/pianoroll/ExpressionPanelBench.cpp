// The expression panel's paint and a drag step over a dense CC lane.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/GridLanePainter.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollPaintBench.h"
#include "RollInputBench.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
std::vector<model::AutomationPoint> densePoints (int count, double beats)
{
    std::vector<model::AutomationPoint> points;
    points.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
        points.push_back ({ beats * i / count, 0.5 + 0.45 * std::sin (i * 0.05) });
    return points;
}

/** A roll bench at 1920 x 1080 and its expression panel's lanes: a scene sets the panel and the
    notes up, and each frame paints the panel alone. */
struct PanelFrame
{
    PanelFrame() : bench (1920, 1080) {}

    /** The panel open at 300 px (bar, ruler and lane) on lane `kind`. */
    void openLane (int kind)
    {
        auto& panel = bench.state.panels.expression;
        panel.open = true;
        panel.progress = 1.0f;
        panel.height = 300 - panel.bandHeight - 18;
        panel.laneKind = kind;
    }

    /** A frame rendered, then the view zoomed to `pixelsPerBeat` from the first beat and rendered
        again (the frame a benchmark times comes after both). */
    void zoomToAndRender (float pixelsPerBeat)
    {
        bench.render();
        bench.zoomToPixelsPerBeat (pixelsPerBeat);
        bench.scrollTo (0.0, 100.0);
        bench.render();
    }

    /** The zoom at which a 200,000-note bent sketch's 25,000 beats fill the grid. */
    float wholeSketchZoom() { return (float) bench.layout().grid.getWidth() / 25000.0f; }

    void paint()
    {
        juce::Graphics g (image);
        pianoroll::drawExpressionPanel (bench.context (g), lanes);
    }

    RollPaintBench bench;
    pianoroll::LanesState lanes;
    juce::Image image { juce::Image::ARGB, 1920, 1080, true };
};

/** The open panel at 1920 x 300 (bar, ruler and lane) over 2,000 notes in view. */
struct PanelScene : PanelFrame
{
    explicit PanelScene (int tab)
    {
        openLane (tab);
        auto& panel = bench.state.panels.expression;
        bench.scrollTo (0.0, 100.0);
        const double beats = bench.geometry().visibleBeatCount();
        model::NoteSequence::NoteList notes;
        for (int i = 0; i < 2000; ++i)
        {
            model::NoteData n;
            n.noteNumber = 40 + i % 40;
            n.startBeat = beats * i / 2000.0;
            n.lengthBeats = 0.25;
            n.velocity = 1 + i % 127;
            notes.push_back (n);
        }
        bench.sequence.setNotesWithNewIds (notes);
        const int lane = bench.sequence.addCCLane (1, "Mod");
        bench.sequence.setCCLanePoints (lane, densePoints (10000, beats));
        panel.laneId = lane;
        bench.sync.syncNotes();
        bench.sync.syncLanes();
        bench.render();
    }
};

void BM_ExpressionPanelVelocity2000Notes (benchmark::State& st)
{
    PanelScene scene (0);
    for (auto _ : st)
        scene.paint();
}
BENCHMARK (BM_ExpressionPanelVelocity2000Notes)->Unit (benchmark::kMillisecond);

void BM_ExpressionPanelCcLane10000Points (benchmark::State& st)
{
    PanelScene scene (4);
    for (auto _ : st)
        scene.paint();
}
BENCHMARK (BM_ExpressionPanelCcLane10000Points)->Unit (benchmark::kMillisecond);

/** One drag step of a CC point in a lane of 10,000 points: the edit, its publish and the lane
    copy refreshed, the layout and the repaint it asks for. */
void BM_CcPointDragStep10000Points (benchmark::State& st)
{
    glimmerkey::benchinput::RollInputScene scene (2000);
    auto& roll = *scene.roll;
    auto& panel = roll.state.panels.expression;
    roll.setExpressionPanelOpen (true);
    const int lane = scene.sequence.addCCLane (1, "Mod");
    const auto geo0 = roll.surface().geometry();
    const double left = geo0.xToBeat ((float) geo0.keyboardWidth());
    auto points = densePoints (10000, 400.0);
    for (auto& p : points)
        p.time += std::floor (left);
    scene.sequence.setCCLanePoints (lane, points);
    panel.laneKind = 4;
    panel.laneId = lane;
    roll.context().model.syncLanes();
    const auto& context = scene.context();
    const auto geo = roll.surface().geometry();
    const auto area = geo.expressionLaneArea().toFloat();
    const int index = 5000;
    pianoroll::RollPress press { geo.beatToX (points[(size_t) index].time), pianoroll::expressionValueToY (points[(size_t) index].value, area),
                                 juce::ModifierKeys::leftButtonModifier, 1 };
    pianoroll::CcPointDragGesture gesture (context, lane, index, press);
    bool up = false;
    for (auto _ : st)
    {
        up = ! up;
        press.y = pianoroll::expressionValueToY (up ? 0.8 : 0.3, area);
        gesture.drag (context, press);
        roll.surface().layout();
    }
    gesture.cancel (context);
}
BENCHMARK (BM_CcPointDragStep10000Points)->Unit (benchmark::kMicrosecond);

/** Pressure edited in the grid at 1920 x 1080: 2,000 notes in view, each with a five-point
    pressure curve drawn over it, one of them primary. */
void BM_GridLanePressure2000Notes (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    bench.scrollTo (0.0, 60.0);
    const double beats = bench.geometry().visibleBeatCount();
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < 2000; ++i)
    {
        model::NoteData n;
        n.noteNumber = 50 + i % 20;
        n.startBeat = beats * i / 2000.0;
        n.lengthBeats = 0.5;
        n.pressurePoints = { { 0.0, 0.2 }, { 0.25, 0.8 }, { 0.5, 0.4 }, { 0.75, 0.9 }, { 1.0, 0.1 } };
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    bench.sync.syncNotes();
    bench.state.tool.expressionLaneInEdit = 2;
    bench.state.selection.primaryId = bench.sequence.copyNotes().front().id;
    bench.render();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    pianoroll::GridLaneFrame frame;
    for (auto _ : st)
    {
        juce::Graphics g (image);
        benchmark::DoNotOptimize (pianoroll::drawGridLanes (bench.context (g), frame));
    }
}
BENCHMARK (BM_GridLanePressure2000Notes)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The velocity lane open at 1920 x 1080 over 200,000 bent notes (`copies` of them on one another:
    2 is a sketch pasted over itself), the view zoomed out over the whole sketch, every note
    selected but the last (a click away from the whole selection): every stem start is one the
    lane could be asked about. */
struct WholeSketchVelocityScene : PanelFrame
{
    explicit WholeSketchVelocityScene (int copies)
    {
        openLane (0);
        model::NoteSequence::NoteList notes;
        notes.reserve ((std::size_t) (200000 * copies));
        for (int copy = 0; copy < copies; ++copy)
            for (int i = 0; i < 200000; ++i)
            {
                auto n = glimmerkey::benchsupport::bentNote (i);
                n.velocity = 1 + i % 127;
                notes.push_back (n);
            }
        bench.sequence.setNotesWithNewIds (notes);
        const auto all = bench.sequence.copyNotes();
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            bench.state.selection.notes.insert (all[i].id);
        zoomToAndRender (wholeSketchZoom());
    }
};

/** The panel's paint (`state.range (0)` copies of the sketch): the frames of a drag or an Escape
    over the whole selection, the notes unchanged between them. */
void BM_ExpressionPanelVelocityWholeSketchOf200000BentNotes (benchmark::State& st)
{
    WholeSketchVelocityScene scene ((int) st.range (0));
    scene.paint();
    for (auto _ : st)
        scene.paint();
    st.counters["stems"] = (double) scene.lanes.stemsInView.size();
}
BENCHMARK (BM_ExpressionPanelVelocityWholeSketchOf200000BentNotes)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The pressure lane open at 1920 x 1080 over 200,000 bent notes, each with a pressure curve of
    its own, every note selected and the first one primary, at `pixelsPerBeat` (0: zoomed out
    over the whole sketch, where no note is a pixel wide). */
struct WholeSelectionPressureScene : PanelFrame
{
    explicit WholeSelectionPressureScene (int pixelsPerBeat)
    {
        openLane (1);
        model::NoteSequence::NoteList notes;
        notes.reserve (200000);
        for (int i = 0; i < 200000; ++i)
        {
            auto n = glimmerkey::benchsupport::bentNote (i);
            const double lift = 0.3 * std::sin (i * 0.7);
            n.pressurePoints = { { 0.0, 0.2 + lift * 0.5 }, { 0.3, 0.6 + lift }, { 0.7, 0.45 - lift * 0.5 }, { 1.0, 0.1 } };
            notes.push_back (n);
        }
        bench.sequence.setNotesWithNewIds (notes);
        const auto all = bench.sequence.copyNotes();
        for (const auto& n : all)
            bench.state.selection.notes.insert (n.id);
        bench.state.selection.primaryId = all.front().id;
        zoomToAndRender (pixelsPerBeat > 0 ? (float) pixelsPerBeat : wholeSketchZoom());
    }
};

/** A frame of the pressure lane over the whole selection (`state.range (0)` pixels per beat, 0
    for the whole sketch in view): the frames after a click in the ruler, the notes unchanged. */
void BM_PressureLaneWholeSelectionOf200000BentNotes (benchmark::State& st)
{
    WholeSelectionPressureScene scene ((int) st.range (0));
    scene.paint();
    for (auto _ : st)
        scene.paint();
    // The selected curves the lane shows (in view and a pixel wide or more), against its width.
    const auto geo = scene.bench.geometry();
    const auto lane = geo.expressionLaneArea().toFloat();
    int shown = 0;
    for (const auto& n : scene.bench.sequence.copyNotes())
    {
        const float x0 = geo.beatToX (n.startBeat), x1 = geo.beatToX (n.endBeat());
        shown += x1 - x0 >= 1.0f && x1 >= lane.getX() && x0 <= lane.getRight() ? 1 : 0;
    }
    st.counters["curves"] = shown;
    st.counters["columns"] = lane.getWidth();
}
BENCHMARK (BM_PressureLaneWholeSelectionOf200000BentNotes)->Arg (0)->Arg (2)->Arg (4)->Arg (32)->Arg (64)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The velocity lane open at 1920 x 1080 over `copies` x 200,000 bent notes (2: a sketch pasted
    over itself), `shown` of the sketch in view (1: zoomed out over all of it, 4: a quarter), and
    every note or none selected. */
struct CrowdedVelocityScene : PanelFrame
{
    CrowdedVelocityScene (int copies, int shown, bool selectAll)
    {
        openLane (0);
        model::NoteSequence::NoteList notes;
        notes.reserve ((std::size_t) (200000 * copies));
        for (int copy = 0; copy < copies; ++copy)
            for (int i = 0; i < 200000; ++i)
            {
                auto n = glimmerkey::benchsupport::bentNote (i);
                n.velocity = 1 + (i * 37 + copy * 11) % 127;
                notes.push_back (n);
            }
        bench.sequence.setNotesWithNewIds (notes);
        if (selectAll)
            for (const auto& n : bench.sequence.copyNotes())
                bench.state.selection.notes.insert (n.id);
        zoomToAndRender (wholeSketchZoom() * (float) shown);
    }
};

/** A frame of the velocity lane over a crowd (`copies`, `shown`, every note selected or none):
    the frames of a wheel step or a hover, the notes and the selection unchanged. */
void BM_VelocityLaneCrowdOfBentNotes (benchmark::State& st)
{
    CrowdedVelocityScene scene ((int) st.range (0), (int) st.range (1), st.range (2) != 0);
    scene.paint();
    for (auto _ : st)
        scene.paint();
    st.counters["stems"] = (double) scene.lanes.stemsInView.size();
    st.counters["ns/stem"] = benchmark::Counter ((double) scene.lanes.stemsInView.size(),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_VelocityLaneCrowdOfBentNotes)
    ->ArgNames ({ "copies", "shown", "all" })
    ->Args ({ 1, 1, 0 })
    ->Args ({ 1, 1, 1 })
    ->Args ({ 1, 4, 0 })
    ->Args ({ 1, 4, 1 })
    ->Args ({ 2, 1, 0 })
    ->Args ({ 2, 1, 1 })
    ->Unit (benchmark::kMillisecond);

/** The frame after a click over the crowd: every note selected on one frame, none on the next
    (a click on the empty grid, then Ctrl+A), the notes unchanged. */
void BM_VelocityLaneCrowdAfterAClick (benchmark::State& st)
{
    CrowdedVelocityScene scene ((int) st.range (0), 1, true);
    auto& selection = scene.bench.state.selection.notes;
    const auto all = selection;
    scene.paint();
    bool selected = true;
    for (auto _ : st)
    {
        st.PauseTiming();
        selected = ! selected;
        if (selected)
            selection = all;
        else
            selection.clear();
        st.ResumeTiming();
        scene.paint();
    }
}
BENCHMARK (BM_VelocityLaneCrowdAfterAClick)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

/** The frames of a drag over the crowd's stems (a Ctrl+drag drawing velocities): one note's
    velocity changed before each frame, every note selected (`st.range (1)`) or none. The edit
    and the roll's copy of the notes are untimed; the lane's frame after them is timed. */
void BM_VelocityLaneCrowdAfterAnEdit (benchmark::State& st)
{
    CrowdedVelocityScene scene ((int) st.range (0), 1, st.range (1) != 0);
    auto& sequence = scene.bench.sequence;
    const auto notes = sequence.copyNotes();
    scene.paint();
    std::size_t step = 0;
    for (auto _ : st)
    {
        st.PauseTiming();
        const auto& n = notes[(step * 7919) % notes.size()];
        sequence.setNoteVelocity (n.id, 1 + (int) (step % 126));
        ++step;
        scene.bench.layout();
        st.ResumeTiming();
        scene.paint();
    }
}
BENCHMARK (BM_VelocityLaneCrowdAfterAnEdit)->ArgNames ({ "copies", "all" })->Args ({ 2, 0 })->Args ({ 2, 1 })->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** Pressure edited in the grid at 1920 x 1080 over 200,000 bent notes, each with a pressure curve
    of its own, `shown` of the sketch in view (1: all of it, 4: a quarter), every note selected or
    none (`state.range (1)`), the first one primary, each note `state.range (2)` beats long (0 for
    the take's own half beat: a stretched sketch puts thousands of long curves over every column). */
void BM_GridLanePressureCrowdOfBentNotes (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    model::NoteSequence::NoteList notes;
    notes.reserve (200000);
    for (int i = 0; i < 200000; ++i)
    {
        auto n = glimmerkey::benchsupport::bentNote (i);
        if (st.range (2) > 0)
            n.lengthBeats = (double) st.range (2);
        const double lift = 0.3 * std::sin (i * 0.7);
        n.pressurePoints = { { 0.0, 0.2 + lift * 0.5 }, { 0.3, 0.6 + lift }, { 0.7, 0.45 - lift * 0.5 }, { 1.0, 0.1 } };
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    const auto all = bench.sequence.copyNotes();
    if (st.range (1) != 0)
        for (const auto& n : all)
            bench.state.selection.notes.insert (n.id);
    bench.state.selection.primaryId = all.front().id;
    bench.state.tool.expressionLaneInEdit = 2;
    bench.render();
    bench.zoomToPixelsPerBeat ((float) bench.layout().grid.getWidth() * (float) st.range (0) / 25000.0f);
    bench.scrollTo (0.0, 100.0);
    bench.render();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    pianoroll::GridLaneFrame frame;
    for (auto _ : st)
    {
        juce::Graphics g (image);
        benchmark::DoNotOptimize (pianoroll::drawGridLanes (bench.context (g), frame));
    }
    // A crowd's rectangles counted into its pixels a frame (none below a crowd).
    st.counters["rectangles"] = (double) frame.crowd.rectanglesAdded();
}
BENCHMARK (BM_GridLanePressureCrowdOfBentNotes)
    ->ArgNames ({ "shown", "all", "beats" })
    ->Args ({ 1, 0, 0 })
    ->Args ({ 1, 1, 0 })
    ->Args ({ 4, 0, 0 })
    ->Args ({ 1, 0, 64 })
    ->Args ({ 1, 0, 2000 })
    ->Args ({ 1, 0, 8000 })
    ->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The pressure lane open at 1920 x 1080 over 200,000 bent notes `length` beats long, each with a
    pressure curve of its own, every note selected and the first one primary, zoomed out over the
    whole sketch: a stretched sketch, each curve across `length` / 13 of the lane's columns, tens
    to thousands of them over every column. */
struct LongCurvesPressureScene : PanelFrame
{
    explicit LongCurvesPressureScene (double length)
    {
        openLane (1);
        model::NoteSequence::NoteList notes;
        notes.reserve (200000);
        for (int i = 0; i < 200000; ++i)
        {
            auto n = glimmerkey::benchsupport::bentNote (i);
            n.lengthBeats = length;
            const double lift = 0.3 * std::sin (i * 0.7);
            n.pressurePoints = { { 0.0, 0.2 + lift * 0.5 }, { 0.3, 0.6 + lift }, { 0.7, 0.45 - lift * 0.5 }, { 1.0, 0.1 } };
            notes.push_back (n);
        }
        bench.sequence.setNotesWithNewIds (notes);
        const auto all = bench.sequence.copyNotes();
        for (const auto& n : all)
            bench.state.selection.notes.insert (n.id);
        bench.state.selection.primaryId = all.front().id;
        zoomToAndRender (wholeSketchZoom());
    }
};

/** A frame of the pressure lane over the crowd of long curves (`state.range (0)` beats each): the
    frames after a click in the ruler or a hover, the notes unchanged. */
void BM_PressureLaneCrowdOfLongBentNotes (benchmark::State& st)
{
    LongCurvesPressureScene scene ((double) st.range (0));
    scene.paint();
    for (auto _ : st)
        scene.paint();
    const auto lane = scene.bench.geometry().expressionLaneArea();
    st.counters["curves"] = (double) scene.lanes.curvesInView.size();
    st.counters["columns"] = lane.getWidth();
}
BENCHMARK (BM_PressureLaneCrowdOfLongBentNotes)->ArgName ("beats")->Arg (64)->Arg (2000)->Arg (8000)->Unit (benchmark::kMillisecond);
} // namespace
