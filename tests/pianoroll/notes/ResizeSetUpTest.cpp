// A press on the end edge of a selected note takes every selected note along: the press reads
// each note where the roll holds it and keeps only its id, timing and end pitch. It once copied
// the selection's ids and kept a node or two for each note, and held the window for seconds
// over a whole selection of hundreds of thousands of notes.
#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

using glimmerkey::test::RollBench;

namespace resizesetup
{
TEST (ResizeSetUp, APressOnASelectedEdgeKeepsNoCopyOfTheSelectionAndStretchesItAll)
{
    const auto allocationsOfPress = [] (int count) {
        RollBench bench ({ 1000, 600 });
        bench.showAround (2.0, 62.0);
        bench.state().grid.gridSetting = 1;
        // Curves that end half way along each note: the press on the tail past the curve's
        // last point grabs the edge.
        glimmerkey::model::NoteSequence::NoteList notes;
        for (int i = 0; i < count; ++i)
        {
            glimmerkey::model::NoteData n;
            n.id = i + 1;
            n.noteNumber = i == 0 ? 60 : 20 + i % 20;
            n.startBeat = i == 0 ? 4.0 : 4.0 + 0.5 * i;
            n.lengthBeats = 2.0;
            n.pitchPoints = { { 0.0, 0.0 }, { 0.5, 2.0 } };
            notes.push_back (std::move (n));
        }
        bench.sequence().replaceAllNotes (notes);
        bench.tick();
        for (int id = 1; id <= count; ++id)
            bench.state().selection.notes.insert (id);
        const auto box = bench.noteBox (1);
        const juce::Point<int> press ((int) box.getRight() - 2, bench.pointAt (5.9, 62.0).y);
        std::int64_t made = 0;
        {
            glimmerkey::testsupport::AllocationCounter counter;
            bench.pressAt (press);
            made = counter.count();
        }
        bench.dragTo (7.0, 62.0);
        bench.release();
        for (const int id : { 1, count / 2, count })
            EXPECT_NEAR (bench.note (id)->lengthBeats, 3.0, 1e-9) << "note " << id << " of " << count << " was stretched with the grabbed one";
        EXPECT_EQ (bench.undoDepth(), 1);
        return made;
    };
    // The first roll of the program makes what every later one shares (fonts, caches).
    allocationsOfPress (50);
    const auto few = allocationsOfPress (50);
    const auto many = allocationsOfPress (400);
    // The copy of the ids and the nodes of each note's place and end pitch: 1,050 more here.
    EXPECT_LT (many - few, 60) << "the press made " << few << " allocations over 50 notes and " << many << " over 400";
}

TEST (ResizeSetUp, AStepOfTheEndEdgeRewritesEachBentNoteInPlace)
{
    // Bent notes, all selected, their curves ending short of their ends: each step of the end
    // edge stretches them all and bends each curve's end by the pointer's height (the first
    // gives each curve a point at its end, the later ones move it).
    const auto allocationsOfStep = [] (int count) {
        RollBench bench ({ 1000, 600 });
        bench.showAround (2.0, 62.0);
        bench.state().grid.gridSetting = 1;
        glimmerkey::model::NoteSequence::NoteList notes;
        for (int i = 0; i < count; ++i)
        {
            glimmerkey::model::NoteData n;
            n.id = i + 1;
            n.noteNumber = i == 0 ? 60 : 20 + i % 20;
            n.startBeat = i == 0 ? 4.0 : 4.0 + 0.5 * i;
            n.lengthBeats = 2.0;
            n.pitchPoints = { { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.5, 2.0 } };
            notes.push_back (std::move (n));
        }
        bench.sequence().replaceAllNotes (notes);
        bench.tick();
        for (int id = 1; id <= count; ++id)
            bench.state().selection.notes.insert (id);
        const auto box = bench.noteBox (1);
        bench.pressAt ({ (int) box.getRight() - 2, bench.pointAt (5.9, 62.0).y });
        std::int64_t made = 0;
        // Out and back and out again, a row higher each time: the last steps' room is there.
        for (const auto& [beat, pitch] : { std::pair { 7.0, 62.0 }, std::pair { 8.0, 63.0 }, std::pair { 7.0, 62.0 }, std::pair { 8.0, 63.0 } })
        {
            glimmerkey::testsupport::AllocationCounter counter;
            bench.dragTo (beat, pitch, juce::ModifierKeys::leftButtonModifier, 1);
            made = counter.count();
        }
        const double stretched = bench.note (1)->lengthBeats;
        EXPECT_GT (stretched, 2.5);
        for (const int id : { count / 2, count })
        {
            const auto note = bench.note (id);
            EXPECT_NEAR (note->lengthBeats, stretched, 1e-9) << "note " << id << " of " << count << " was stretched with the grabbed one";
            EXPECT_NEAR (note->pitchPoints.back().pitch, 3.0, 1e-9) << "note " << id << " of " << count << " did not bend its end with the grabbed one";
        }
        bench.release();
        EXPECT_EQ (bench.undoDepth(), 1);
        return made;
    };
    allocationsOfStep (50);
    const auto few = allocationsOfStep (50);
    const auto many = allocationsOfStep (400);
    // A copy of each curved note to bend its end and another to find the point carrying it, and
    // a new flat curve for each unedited expression of each stretched note: thousands more here.
    EXPECT_LT (many - few, 60) << "a step made " << few << " allocations over 50 notes and " << many << " over 400";
}
} // namespace resizesetup
