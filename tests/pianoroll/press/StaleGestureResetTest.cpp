// A drag whose release never reached the roll ends at the next press, keeping its edit.
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

TEST (StaleGestureReset, ALostReleaseKeepsTheMoveAsOneStepAndTheNextPressGoesOn)
{
    RollBench bench;
    const int id = bench.addNote (60, 4.0, 1.0);
    bench.sequence().clearHistory();
    bench.pressOnNote (4.5, 60);
    bench.dragNoteBodyTo (64);
    const int moved = bench.note (id)->noteNumber;
    ASSERT_GT (moved, 60);
    // No release: the next press arrives with the move still running.
    bench.pressOnNote (4.5, moved);
    EXPECT_EQ (bench.note (id)->noteNumber, moved) << "the move is kept, not rolled back";
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.dragNoteBodyTo (moved + 4);
    bench.release();
    EXPECT_GT (bench.note (id)->noteNumber, moved) << "the new press started its own drag";
    EXPECT_EQ (bench.undoDepth(), 2);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.note (id)->noteNumber, moved);
}
