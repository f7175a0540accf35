// An edit that runs out of memory is refused: the sketch and its undo history stay as they were,
// the roll says why, and the app goes on (the same edit works once memory is there again).
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/TidyState.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

namespace
{
/** Two thousand notes off the 1/16 grid, every one selected, Q set to repeat the default quantize. */
struct OutOfMemoryRefusalFixture : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    std::vector<model::NoteData> before;
    /** Larger than one note's storage, far smaller than a list of the sketch's notes. */
    static constexpr std::size_t largerThanANote = 4096;

    OutOfMemoryRefusalFixture()
    {
        for (int i = 0; i < 2000; ++i)
            bench.addNote (40 + i % 48, 0.13 + i * 0.5, 0.25);
        bench.showAround (4.0, 60.0);
        auto& tidy = bench.roll().context().registries.folderStates.get<pianoroll::TidyState>();
        tidy.lastQuantize = {};
        tidy.hasLastQuantize = true;
        bench.typeKey ("Ctrl+A");
        bench.tick();
        sequence.clearHistory();
        before = sequence.copyNotes();
    }

    void expectRefused()
    {
        EXPECT_EQ (sequence.copyNotes(), before);
        EXPECT_EQ (sequence.undoDepth(), 0);
        const auto& warning = bench.state().panels.warning;
        EXPECT_TRUE (warning.visible);
        EXPECT_EQ (warning.title, pianoroll::fixedwarnings::outOfMemory.title);
        EXPECT_EQ (warning.detail, pianoroll::fixedwarnings::outOfMemory.detail);
    }
};

TEST_F (OutOfMemoryRefusalFixture, AKeyEditOfEveryNoteThatRunsOutOfMemoryLeavesTheSketchAndHistory)
{
    struct Case
    {
        const char* key;
    };
    for (const auto& c : { Case { "Q" }, Case { "Right" }, Case { "Shift+Up" } })
    {
        SCOPED_TRACE (c.key);
        bench.state().panels.warning.visible = false;
        {
            testsupport::FailingLargeAllocations failing (largerThanANote);
            EXPECT_TRUE (bench.typeKey (c.key));
        }
        expectRefused();
    }
    // With memory there again the same key edits every note, in one undo step.
    bench.typeKey ("Q");
    EXPECT_NE (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);
}

} // namespace
