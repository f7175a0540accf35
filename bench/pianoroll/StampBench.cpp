// The Stamp tool: placing a saved pattern of 1,000 curved notes (one undo step), painting the
// stamp panel on each of its tabs, and repainting the chord build on a note while nothing changes.
#include "RollInputBench.h"

#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/ChordBuildOverlay.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampTuning.h"
#include "pianoroll/stamps/PatternPlacement.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampPaint.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollPaintBench.h"

namespace glimmerkey::benchinput
{
namespace
{
pianoroll::Stamp curvedPattern (int noteCount)
{
    pianoroll::Stamp stamp;
    stamp.name = "Bench";
    for (int i = 0; i < noteCount; ++i)
    {
        pianoroll::StampNote n;
        n.beatOffset = 0.25 * i;
        n.pitchOffset = (i * 7) % 24;
        n.lengthBeats = 0.5;
        n.velocity = 90;
        for (int k = 0; k < 3; ++k)
        {
            model::PitchPoint p;
            p.time = 0.3 * k;
            p.pitch = 0.5 * k;
            p.handleOutX = 0.05;
            n.pitchPoints.push_back (p);
        }
        model::AutomationPoint a, b;
        a.value = 0.8;
        b.time = 1.0;
        b.value = 0.2;
        n.pressure = { a, b };
        stamp.notes.push_back (n);
    }
    stamp.updateStats();
    return stamp;
}

/** A press that places a pattern of `state.range (0)` notes into a sketch of 1,000 notes: the notes
    made, their design, the Tuning Snap pass and the one publish. The undo between runs is not timed. */
void BM_PlacePattern (benchmark::State& state)
{
    RollInputScene scene (1000);
    const auto& c = scene.context();
    const auto pattern = curvedPattern ((int) state.range (0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (pianoroll::placePattern (c, pattern, 400.0, 40));
        state.PauseTiming();
        scene.sequence.undo();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_PlacePattern)->Arg (1000)->Unit (benchmark::kMillisecond);

/** One paint of the stamp panel at 1920 x 1080: the Chords tab with the arpeggio and bass rows
    open (its largest form), and the Patterns tab with 40 patterns (thumbnails drawn once). */
void BM_StampPanelPaint (benchmark::State& state)
{
    test::RollPaintBench bench (1920, 1080);
    bench.state.tool.tool = pianoroll::toolStamp;
    pianoroll::StampState stamp;
    stamp.arpOn = stamp.bassOn = true;
    stamp.panelTab = (int) state.range (0);
    auto& library = pianoroll::StampLibrary::instance();
    library.stamps.clear();
    for (int i = 0; i < 40; ++i)
    {
        auto p = curvedPattern (12);
        p.name = "Pattern " + juce::String (i);
        p.tags = { i % 2 == 0 ? "bass" : "lead", "tag" + juce::String (i % 5) };
        library.stamps.push_back (p);
    }
    library.collectTags();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (image);
    bench.render();
    const auto context = bench.context (g);
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::paintStampPanel (context, stamp));
    library.stamps.clear();
    library.tags.clear();
}
BENCHMARK (BM_StampPanelPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

/** A sketch of 400 curved notes around a curved root with the Stamp tool on a seventh chord with
    its arpeggio over two octaves (64 notes): arg 0 paints the chord build on the root with its
    "Add chord" button, arg 1 the hint the pointer on another note shows. Nothing changes between
    frames, as in the 33 ms repaint of a resting pointer. */
void BM_ChordBuildPaint (benchmark::State& state)
{
    test::RollPaintBench bench (1920, 1080);
    bench.state.tool.tool = pianoroll::toolStamp;
    bench.scrollTo (0.0, 84.0);
    for (int i = 0; i < 400; ++i)
    {
        model::NoteData n;
        n.noteNumber = 48 + (i * 5) % 24;
        n.startBeat = 0.5 * i;
        n.lengthBeats = 0.5;
        n.pitchPoints = { test::RollPaintBench::pitchPoint (0.0, 0.0), test::RollPaintBench::pitchPoint (0.5, 0.6),
                          test::RollPaintBench::pitchPoint (1.0, -0.3) };
        bench.addNote (n);
    }
    model::NoteData root;
    root.noteNumber = 60;
    root.startBeat = 2.0;
    root.lengthBeats = 4.0;
    root.pitchPoints = { test::RollPaintBench::pitchPoint (0.0, 0.0), test::RollPaintBench::pitchPoint (0.5, 1.0),
                         test::RollPaintBench::pitchPoint (1.0, 0.0) };
    const int rootId = bench.addNote (root);
    pianoroll::StampState stamp;
    stamp.chordFamily = 3;
    stamp.arpOn = true;
    stamp.arpRate = 4;
    stamp.arpOctaves = 2;
    pianoroll::StampTuningCache tuning;
    pianoroll::StampChordCache chord;
    pianoroll::ChordBuildPaintCache overlay;
    const pianoroll::ChordBuildCaches caches { chord, tuning, overlay };
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (image);
    bench.render();
    if (state.range (0) == 0)
    {
        stamp.rootNoteId = rootId;
        bench.state.selection.notes.insert (rootId);
        bench.state.selection.primaryId = rootId;
    }
    else
    {
        const auto box = bench.noteBox (rootId);
        stamp.ghostX = box.getX() + 3.0f; // where the curve still lies on its row
        stamp.ghostY = box.getCentreY();
    }
    const auto context = bench.context (g);
    if (! pianoroll::paintChordBuild (context, stamp, caches))
        state.SkipWithError ("nothing drawn");
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::paintChordBuild (context, stamp, caches));
    // The chord and its paths are built by the first frame alone.
    state.counters["builds"] = chord.builds + overlay.pathBuilds + overlay.hintBuilds;
}
BENCHMARK (BM_ChordBuildPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace glimmerkey::benchinput
