// Pitch-curve edits at their worst: one drag step of a point on a note of 2,000 pitch points (in
// a sketch of 20,000 notes), the pitch LFOs of 5,000 moved notes put back on their anchors, and
// over a whole selection of bent notes with a point of each selected: the press and first step
// of the points' group drag, a later step (each with and without the tuning snap), and the press
// on a selected note's end edge that resizes them all and a step of its drag.
#include "RollInputBench.h"

#include "engines/FactoryLfoShapes.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/NoteResizeGesture.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "support/BuiltInTuningIndex.h"

#include <chrono>
#include <cmath>
#include <memory>

namespace glimmerkey::benchinput
{
namespace
{
std::vector<model::PitchPoint> manyPoints (int count)
{
    std::vector<model::PitchPoint> points ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        points[(size_t) i].time = i / (double) (count - 1);
        points[(size_t) i].pitch = (i % 5) * 0.2;
    }
    return points;
}

/** One drag step of a middle point of a 2,000-point curve: hit test, the point's move, the
    note's LFO refit, publish, the note copy refreshed, layout. */
void BM_PitchPointDragStepOnLongCurve (benchmark::State& state)
{
    RollInputScene scene (20000);
    const auto& c = scene.context();
    const int count = (int) state.range (0);
    scene.sequence.setPitchPoints (scene.target, manyPoints (count));
    c.model.syncNotes();
    const int index = count / 2;
    const auto note = *scene.sequence.findNote (scene.target);
    const auto down = scene.pointAt (note.startBeat + note.lengthBeats * note.pitchPoints[(size_t) index].time,
                                     note.noteNumber + note.pitchPoints[(size_t) index].pitch);
    const float row = scene.roll->surface().geometry().rowHeight();
    const pianoroll::RollPress press { down.x, down.y, juce::ModifierKeys::leftButtonModifier, 1 };
    pianoroll::PointDragGesture::Press pressed { scene.target, index, note.pitchPoints[(size_t) index].time,
                                                 note.pitchPoints[(size_t) index].pitch, false, false };
    c.gestures.begin (c, std::make_unique<pianoroll::PointDragGesture> (c, pressed, press));
    bool up = false;
    for (auto _ : state)
    {
        up = ! up;
        const pianoroll::RollPress drag { down.x, down.y - (up ? row : 0.0f), juce::ModifierKeys::altModifier, 1 };
        benchmark::DoNotOptimize (pianoroll::hits::noteIdAt (c, drag.x, drag.y));
        pianoroll::pointer::dragged (c, drag, std::abs (drag.y - down.y));
        benchmark::DoNotOptimize (&scene.roll->surface().layout());
    }
    if (scene.sequence.findNote (scene.target)->pitchPoints.size() != (size_t) count)
        state.SkipWithError ("the drag lost points");
    c.gestures.cancel (c);
}
BENCHMARK (BM_PitchPointDragStepOnLongCurve)->Arg (2000)->Unit (benchmark::kMicrosecond);

/** 5,000 notes with a pitch LFO each are moved along; their LFOs are then refitted to their
    anchor points in one replacement. `state.range (1)`: 1 when the refit remembers what it
    last rendered (LFOs rendered before, as in the roll), 0 when every LFO is rendered afresh. */
void BM_LfoReanchorAfterMovingNotes (benchmark::State& state)
{
    pianoroll::lfoAnchors::RefitMemory memory;
    auto* remembered = state.range (1) != 0 ? &memory : nullptr;
    model::NoteSequence sequence;
    const int count = (int) state.range (0);
    std::vector<int> ids;
    ids.reserve ((size_t) count);
    model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.startAnchor = 1;
    lfo.endAnchor = 2;
    lfo.cycles = 2.0;
    lfo.depth = 0.5;
    lfo.shapePoints = engines::lfoShapeSine();
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData note;
        note.noteNumber = 40 + i % 40;
        note.startBeat = i * 0.25;
        note.lengthBeats = 1.0;
        note.pitchPoints = manyPoints (4);
        note.pitchLfos = { lfo };
        ids.push_back (sequence.addNote (note));
    }
    pianoroll::lfoAnchors::refitNotes (sequence, ids, remembered);
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            model::NoteSequence::BatchScope batch (sequence);
            for (const int id : ids)
                sequence.setNoteTiming (id, 1.0 + id * 0.25 + (round % 2), 1.0);
        }
        ++round;
        state.ResumeTiming();
        pianoroll::lfoAnchors::refitNotes (sequence, ids, remembered);
    }
}
BENCHMARK (BM_LfoReanchorAfterMovingNotes)->Args ({ 5000, 1 })->Args ({ 5000, 0 })->Unit (benchmark::kMillisecond);
/** A roll over `count` bent notes (eight points each), every note selected and the fourth point
    of each selected too, the Pencil in hand; with `snap`, the tuning snap on a 5-limit tuning. */
struct SelectedBentCurves
{
    SelectedBentCurves (int count, bool snap)
    {
        model::NoteSequence::NoteList notes;
        notes.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 36 + (i * 7) % 60;
            n.startBeat = i * 0.25;
            n.lengthBeats = 1.0;
            for (int p = 0; p < 8; ++p)
                n.pitchPoints.push_back ({ p / 7.0, 0.5 * std::sin (p * 0.8 + i) });
            notes.push_back (std::move (n));
        }
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        roll = std::make_unique<PianoRollEditor> (&sequence);
        roll->setBounds (0, 0, 1920, 1080);
        roll->syncModelSnapshot();
        const auto& c = roll->context();
        c.state.tool.tool = pianoroll::toolPencil;
        for (const auto& note : roll->notes())
        {
            c.state.selection.notes.insert (note.id);
            c.state.selection.points.insert (note.id, pointIndex);
        }
        if (snap)
        {
            c.state.grid.edo = 12;
            pianoroll::tuningactions::stateOf (c).tuningIndex = test::builtInTuningIndex ("5-Limit Major");
            c.state.grid.tuningSnap = true;
            pianoroll::tuningactions::refreshSnapTuning (c);
        }
        const auto& middle = roll->notes()[roll->notes().size() / 2];
        target = middle.id;
        roll->state.view.contentBeats = (int) std::ceil (count * 0.25 + 8.0);
        roll->restoreView ((float) middle.startBeat - 4.0f, (float) (127 - middle.noteNumber - 10), 8.0f, 5.12f);
        roll->surface().layout();
        const auto& point = middle.pitchPoints[(size_t) pointIndex];
        const auto g = roll->surface().geometry();
        down = { g.beatToX (middle.startBeat + middle.lengthBeats * point.time),
                 g.pitchToY (middle.noteNumber + point.pitch) + g.rowHeight() * 0.5f };
        pressed = { target, pointIndex, point.time, point.pitch, false, false };
        end = { g.beatToX (middle.endBeat()) - 2.0f, down.y };
    }

    const pianoroll::RollContext& context() const { return roll->context(); }
    /** The press on the target's selected point: every selected point then moves with it. */
    void pressPoint() const
    {
        const auto& c = context();
        c.gestures.begin (c, std::make_unique<pianoroll::PointDragGesture> (c, pressed, pianoroll::RollPress { down.x, down.y, juce::ModifierKeys::leftButtonModifier, 1 }));
    }
    /** A drag step `rows` rows above the press. */
    void dragRows (float rows) const
    {
        const auto& c = context();
        const float row = roll->surface().geometry().rowHeight();
        const pianoroll::RollPress drag { down.x, down.y - rows * row, juce::ModifierKeys::altModifier, 1 };
        pianoroll::pointer::dragged (c, drag, std::abs (drag.y - down.y));
    }

    static constexpr int pointIndex = 3;
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;
    int target = -1;
    juce::Point<float> down, end;
    pianoroll::PointDragGesture::Press pressed;
};

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The press on a selected point and the drag's first step, which takes the selected points'
    starting places; the cancel after it is not timed. Args: the notes, 1 with the tuning snap. */
void BM_PointGroupDragPressAndFirstStep (benchmark::State& state)
{
    SelectedBentCurves scene ((int) state.range (0), state.range (1) != 0);
    if (state.range (1) != 0 && scene.context().state.grid.snapTuning == nullptr)
    {
        state.SkipWithError ("no snap tuning");
        return;
    }
    const auto& c = scene.context();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        scene.pressPoint();
        scene.dragRows (1.0f);
        state.SetIterationTime (secondsSince (start));
        c.gestures.cancel (c);
    }
    state.counters["points"] = (double) c.state.selection.points.size();
}
BENCHMARK (BM_PointGroupDragPressAndFirstStep)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);

/** A later step of the same drag, alternately two rows and one row above the press. */
void BM_PointGroupDragStep (benchmark::State& state)
{
    SelectedBentCurves scene ((int) state.range (0), state.range (1) != 0);
    const auto& c = scene.context();
    scene.pressPoint();
    scene.dragRows (1.0f);
    bool up = false;
    for (auto _ : state)
    {
        up = ! up;
        scene.dragRows (up ? 2.0f : 1.0f);
    }
    c.gestures.cancel (c);
}
BENCHMARK (BM_PointGroupDragStep)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (4);

/** A press on a selected note's end edge, which takes every selected note along (the gesture
    made on the selection's ids, as the Pencil's press makes it); the cancel is not timed. */
void BM_NoteResizePressOverSelection (benchmark::State& state)
{
    SelectedBentCurves scene ((int) state.range (0), false);
    const auto& c = scene.context();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        c.gestures.begin (c, std::make_unique<pianoroll::NoteResizeGesture> (c, scene.target, false, c.state.selection.notes.asSet(),
                                                                            pianoroll::RollPress { scene.end.x, scene.end.y, juce::ModifierKeys::leftButtonModifier, 1 }));
        state.SetIterationTime (secondsSince (start));
        c.gestures.cancel (c);
    }
}
BENCHMARK (BM_NoteResizePressOverSelection)->Arg (200000)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (4);

/** A step of the drag of that end edge: every selected note is stretched and, as they are all
    bent, the end of each curve follows the pointer's height. Alternately a beat and two beats
    past the press, a row and two rows above it. */
void BM_NoteResizeStepOverSelection (benchmark::State& state)
{
    SelectedBentCurves scene ((int) state.range (0), false);
    const auto& c = scene.context();
    c.gestures.begin (c, std::make_unique<pianoroll::NoteResizeGesture> (c, scene.target, false, c.state.selection.notes.asSet(),
                                                                        pianoroll::RollPress { scene.end.x, scene.end.y, juce::ModifierKeys::leftButtonModifier, 1 }));
    const auto g = scene.roll->surface().geometry();
    const auto dragTo = [&] (float beats, float rows) {
        const pianoroll::RollPress drag { scene.end.x + beats * g.pixelsPerBeat(), scene.end.y - rows * g.rowHeight(),
                                          juce::ModifierKeys::leftButtonModifier, 1 };
        pianoroll::pointer::dragged (c, drag, drag.point().getDistanceFrom (scene.end));
    };
    dragTo (1.0f, 1.0f);
    bool far = false;
    for (auto _ : state)
    {
        far = ! far;
        dragTo (far ? 2.0f : 1.0f, far ? 2.0f : 1.0f);
    }
    if (scene.sequence.findNote (scene.target)->lengthBeats < 1.5)
        state.SkipWithError ("the drag stretched nothing");
    c.gestures.cancel (c);
}
BENCHMARK (BM_NoteResizeStepOverSelection)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (4);
} // namespace
} // namespace glimmerkey::benchinput
