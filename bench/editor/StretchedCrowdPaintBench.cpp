// The roll's paint over a crowd of long notes: 200,000 bent notes, every one stretched to 1,300
// beats (a drag of a selected note's end with every note selected, in a view zoomed far out, as
// a musician's random hands left the stand-alone app), the view showing `state.range (0)` beats
// from the sketch's start. Tens of thousands of long bent notes cross every column of the view;
// each iteration is one full paint of the window at 1920 x 1080 after a small Shift+wheel step.
#include "CrowdedRollFixture.h"
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

namespace
{
using glimmerkey::benchsupport::keepFrame;
using glimmerkey::benchsupport::meanPaintMsAfterShiftWheelSteps;

juce::MemoryBlock stretchedSketch (int count, double length)
{
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto note = glimmerkey::benchsupport::bentNote (i);
        note.lengthBeats = length;
        notes.push_back (note);
    }
    return glimmerkey::benchsupport::sketchFileOf (notes);
}

void editorPaintsStretchedCrowd (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (glimmerkey::benchsupport::wholeWindowOn (stretchedSketch (200000, 1300.0)));
    bench.answerFirstRun();
    bench.tick (2);
    auto& roll = bench.views().roll;
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    glimmerkey::benchsupport::showBeatsFromStart (bench, (double) state.range (0), roll.zoomX);

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    glimmerkey::benchsupport::FirstAndLaterPaints split;
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image, &split);
    state.counters["firstPaintMs"] = split.firstMs;
    state.counters["laterPaintMs"] = split.laterMs;
    keepFrame (image, "stretched-crowd-" + juce::String (state.range (0)));
}
BENCHMARK (editorPaintsStretchedCrowd)->Arg (9900)->Unit (benchmark::kMillisecond)->Iterations (4);
} // namespace
