// A pitch point dragged with the tuning snap on, over a sketch of bent chords above a pedal with
// the tuning's roots on the bass. Each step of the drag snaps the dragged point, and used to copy
// every note of the sketch (curves and all), sort them and write them all back to do it: the
// window froze over 20,000 bent notes. What a step asks for must follow the dragged note and the
// notes around it, not the sketch.
#include "TuningSnapFixture.h"

#include "support/AllocationCounter.h"

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::TuningSnapRoll;

namespace
{
/** `count` notes of twelve points in chords of eight, a quarter beat apart (a crowded sketch in
    few beats, so one zoom shows its points apart at every size), over a pedal. */
model::NoteSequence::NoteList dragAtScaleSketch (int count)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count + 1);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.id = i + 1;
        n.noteNumber = 48 + (i * 7) % 36;
        n.startBeat = (i / 8) * 0.25;
        n.lengthBeats = 1.0;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back ({ k / 11.0, 0.3 * ((k + i) % 5) - 0.6, 0.0, 0.0, 0.0, 0.0, false, false });
        notes.push_back (std::move (n));
    }
    model::NoteData pedal;
    pedal.id = count + 1;
    pedal.noteNumber = 36;
    pedal.lengthBeats = notes.back().endBeat();
    notes.push_back (pedal);
    return notes;
}

using TuningSnapDragAtScale = TuningSnapRoll;
} // namespace

TEST_F (TuningSnapDragAtScale, ADragStepAsksForTheDraggedNotesNeighboursNotTheSketch)
{
    chooseTuning ("5-Limit Major");
    ASSERT_TRUE (bench.state().grid.snapTuning != nullptr && bench.state().grid.snapTuning->rootDependent);
    const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    constexpr int steps = 4;

    /** The allocations of one drag step of a middle point of a note in the middle of the sketch. */
    const auto allocationsPerStep = [&] (int count) {
        bench.sequence().replaceAllNotes (dragAtScaleSketch (count));
        const int id = count / 2 + 1;
        const auto note = *bench.note (id);
        const auto& point = note.pitchPoints[5];
        bench.tick();
        // Eight beats in view, so the note's twelve points lie well apart at every size.
        const float zoomX = (float) juce::jmax (1, bench.state().view.contentBeats) / 8.0f;
        bench.roll().restoreView ((float) note.startBeat - 0.5f, (float) (127 - note.noteNumber - 10), zoomX, 5.12f);
        bench.tick();
        const auto at = bench.pointAt (note.startBeat + point.time * note.lengthBeats, note.noteNumber + point.pitch);
        const int row = (int) std::lround (bench.geometry().rowHeight());
        bench.pressAt (at, ctrlLeft);
        // The first steps past the drag's threshold, then the ones weighed.
        bench.dragToPoint (at + juce::Point<int> { 0, -row }, ctrlLeft, 2);
        std::int64_t made = 0;
        {
            testsupport::AllocationCounter counter;
            bench.dragToPoint (at + juce::Point<int> { 0, -3 * row }, ctrlLeft, steps);
            made = counter.count();
        }
        bench.release();
        EXPECT_GT (std::abs (bench.note (id)->pitchPoints[5].pitch - point.pitch), 1.0) << "the point was dragged";
        return made / steps;
    };
    const auto few = allocationsPerStep (200);
    const auto many = allocationsPerStep (1600);
    // Copying the notes took one allocation a note at least (each one's curve): 1,400 more here.
    EXPECT_LT (many, few + 100) << few << " allocations a step over 200 notes, " << many << " over 1,600";
}
