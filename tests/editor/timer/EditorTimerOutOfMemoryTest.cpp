// The window's own timer works outside the roll's input: a step of it that runs out of memory is
// skipped for that tick with the roll's warning, the sketch stays as it is and the window goes on.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (EditorTimerOutOfMemory, ATickThatRunsOutOfMemoryIsSkippedWithTheWarningAndTheNextOneCatchesUp)
{
    test::EditorBench bench;
    auto& sequence = bench.processor().getMainSequence();
    {
        // One edit, as a load makes it: publishing the list after each note would rebuild it two
        // thousand times for a history that is cleared below.
        model::EditTransaction load (sequence);
        for (int i = 0; i < 2000; ++i)
            sequence.createNote (40 + i % 48, 0.13 + i * 0.5, 0.25);
    }
    bench.tick();
    // An edit the roll has not read yet (from the host, a dialog, a recorded take): the tick reads it.
    sequence.createNote (100, 2000.0, 1.0);
    sequence.clearHistory();
    const auto before = sequence.copyNotes();
    auto& roll = bench.views().roll;
    {
        // Larger than one note, far smaller than a list of the sketch's notes.
        testsupport::FailingLargeAllocations failing (4096);
        EXPECT_NO_THROW (bench.tick());
    }
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 0);
    EXPECT_EQ (roll.currentWarningTitle(), juce::String (pianoroll::fixedwarnings::outOfMemory.title));
    EXPECT_EQ (roll.currentWarningDetail(), juce::String (pianoroll::fixedwarnings::outOfMemory.detail));
    bench.tick();
    EXPECT_EQ ((int) roll.context().model.notes().size(), sequence.noteCount());
    EXPECT_FALSE (bench.render().isNull());
}
