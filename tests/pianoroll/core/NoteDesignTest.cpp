#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

TEST (NoteDesign, ColouringTheSelectionIsOneUndoStepForAllItsNotes)
{
    RollBench bench;
    auto& sequence = bench.sequence();
    const int a = sequence.createNote (60, 0.0, 1.0);
    const int b = sequence.createNote (64, 1.0, 1.0);
    const int c = sequence.createNote (67, 2.0, 1.0);
    bench.tick();
    auto& selection = bench.state().selection;
    selection.primaryId = a;
    selection.notes.insert (b);
    selection.notes.insert (c);
    const int depth = sequence.undoDepth();

    glimmerkey::pianoroll::noteDesign::setSelectionColours (bench.roll().context(), 0xff112233, 0xff445566);
    for (int id : { a, b, c })
        EXPECT_EQ (sequence.findNote (id)->colourA, 0xff112233u);
    EXPECT_EQ (sequence.undoDepth(), depth + 1);

    sequence.undo();
    for (int id : { a, b, c })
        EXPECT_FALSE (sequence.findNote (id)->hasCustomColours);
}
