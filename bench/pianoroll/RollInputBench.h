#pragma once

#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollGesture.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace glimmerkey::benchinput
{
/** A roll at 1920 x 1080 over a large sketch (notes every quarter beat over 60 rows, one in four
    with a pitch curve), its view on the middle of the sketch: what the input benchmarks measure
    in. `target` is a note in view. */
struct RollInputScene
{
    explicit RollInputScene (int noteCount);

    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;
    int target = -1;

    const pianoroll::RollContext& context() { return roll->context(); }
    /** The roll point at a beat, in the middle of a pitch's row. */
    juce::Point<float> pointAt (double beat, double pitch);
    /** The target note's start beat and pitch. */
    double targetBeat = 0.0;
    int targetPitch = 60;
};

/** Makes the gesture a press on the target note starts (the target's id and the press). */
using GestureMaker = std::function<std::unique_ptr<pianoroll::RollGesture> (const pianoroll::RollContext&, int noteId,
                                                                            const pianoroll::RollPress& press)>;

/** One drag step of a gesture on a note among `state.range (0)` notes: per iteration the pointer
    moves a row up or down (alternately) over the note and the roll runs what a drag event runs -
    the hit test under the pointer, the gesture's step (edit, publish, the note copy refreshed),
    the layout and the repaint it requests. A gesture's benchmark is one call:

        void BM_NoteMoveDragStep (benchmark::State& s) { benchinput::runDragStep (s, makeNoteMove); }
        BENCHMARK (BM_NoteMoveDragStep)->Arg (20000)->Unit (benchmark::kMicrosecond); */
void runDragStep (benchmark::State& state, const GestureMaker& make);
} // namespace glimmerkey::benchinput
