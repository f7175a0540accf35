// Pitch-curve edits at their worst: one drag step of a point on a note of 2,000 pitch points (in
// a sketch of 20,000 notes), and the pitch LFOs of 5,000 moved notes put back on their anchors.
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
} // namespace
} // namespace glimmerkey::benchinput
