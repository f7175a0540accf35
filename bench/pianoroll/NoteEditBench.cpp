// The Pencil's note edits among 20,000 notes: what a press looks at under the pointer, one drag
// step of a note move, and the undo of a move of every note.
#include "RollInputBench.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/NoteEdges.h"
#include "pianoroll/notes/NoteMoveGesture.h"

namespace glimmerkey::benchinput
{
namespace
{
/** What a Pencil press finds under the pointer: the note edges near it, then the note itself. */
void BM_PencilPressHitTest (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    int i = 0;
    for (auto _ : state)
    {
        const auto p = scene.pointAt (scene.targetBeat + 0.1 * (i % 8), scene.targetPitch + (i % 3));
        ++i;
        benchmark::DoNotOptimize (pianoroll::noteEdges::pickEdges (c, p.x, p.y));
        benchmark::DoNotOptimize (pianoroll::hits::noteIdAt (c, p.x, p.y));
    }
}
BENCHMARK (BM_PencilPressHitTest)->Arg (20000)->Unit (benchmark::kMicrosecond);

/** One drag step of a note's body: hit test, the move, publish, layout and the repaint asked for. */
void BM_NoteMoveDragStep (benchmark::State& state)
{
    runDragStep (state, [] (const pianoroll::RollContext& c, int id, const pianoroll::RollPress& press) {
        return std::make_unique<pianoroll::NoteMoveGesture> (c, id, press, false);
    });
}
BENCHMARK (BM_NoteMoveDragStep)->Arg (20000)->Unit (benchmark::kMicrosecond);

/** Every note selected and dragged up a row and along a beat as one undo step; then its undo and
    the roll's refresh of its note copy (the redo between runs is not timed). */
void BM_UndoOfMoveOfEveryNote (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    for (const auto& note : scene.roll->notes())
        c.state.selection.notes.insert (note.id);
    const auto down = scene.pointAt (scene.targetBeat + 0.5, scene.targetPitch);
    const float row = scene.roll->surface().geometry().rowHeight();
    const float beat = scene.roll->surface().geometry().pixelsPerBeat();
    const pianoroll::RollPress press { down.x, down.y, juce::ModifierKeys::leftButtonModifier, 1 };
    c.gestures.begin (c, std::make_unique<pianoroll::NoteMoveGesture> (c, scene.target, press, false));
    const pianoroll::RollPress to { down.x + beat, down.y - row, juce::ModifierKeys::leftButtonModifier, 1 };
    pianoroll::pointer::dragged (c, to, row);
    pianoroll::pointer::released (c, to);
    if (scene.sequence.undoDepth() != 1)
        state.SkipWithError ("the move made no single undo step");
    for (auto _ : state)
    {
        scene.sequence.undo();
        c.model.syncNotes();
        state.PauseTiming();
        scene.sequence.redo();
        c.model.syncNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_UndoOfMoveOfEveryNote)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey::benchinput
