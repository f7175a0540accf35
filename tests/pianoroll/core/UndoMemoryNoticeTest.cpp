// A long session on a big sketch: the undo history keeps within its memory, letting the oldest
// steps go, and the roll says so once; the steps it keeps undo exactly.
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

TEST (UndoMemoryNotice, PastTheBudgetTheOldestStepsGoAndTheRollSaysSoOnce)
{
    RollBench bench;
    auto& sequence = bench.sequence();
    glimmerkey::model::NoteSequence::NoteList notes;
    for (int i = 0; i < 300; ++i)
    {
        glimmerkey::model::NoteData n;
        n.noteNumber = 50 + i % 12;
        n.startBeat = i * 0.5;
        n.lengthBeats = 0.5;
        notes.push_back (n);
    }
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    bench.tick();
    const auto& context = bench.roll().context();
    const auto pitchOfFirst = [&] { return sequence.copyNotes().front().noteNumber; };
    const int start = pitchOfFirst();

    // One Ctrl+A, Shift+Up: a step holding a number of each note. Room for about three.
    bench.typeKey ("Ctrl+A");
    bench.typeKey ("Shift+Up");
    bench.tick();
    ASSERT_EQ (bench.undoDepth(), 1);
    sequence.setUndoByteBudget (sequence.undoBytes() * 3 + sequence.undoBytes() / 2);
    EXPECT_FALSE (context.state.panels.warning.visible);

    for (int i = 0; i < 5; ++i)
    {
        bench.typeKey ("Shift+Up");
        bench.tick();
    }
    EXPECT_EQ (pitchOfFirst(), start + 6);
    EXPECT_EQ (bench.undoDepth(), 3);
    const auto& warning = context.state.panels.warning;
    EXPECT_TRUE (warning.visible);
    EXPECT_EQ (warning.title, "Older undo steps let go");
    EXPECT_TRUE (warning.detail.contains ("Undo keeps at most")) << warning.detail;

    // Told once: more steps let go say nothing more.
    context.state.panels.warning = {};
    bench.typeKey ("Shift+Up");
    bench.tick();
    EXPECT_EQ (bench.undoDepth(), 3);
    EXPECT_FALSE (context.state.panels.warning.visible);

    // The steps kept undo exactly, then no further.
    for (int i = 0; i < 3; ++i)
        bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (pitchOfFirst(), start + 4);
    EXPECT_FALSE (sequence.canUndo());
    for (int i = 0; i < 3; ++i)
        bench.typeKey ("Ctrl+Y");
    EXPECT_EQ (pitchOfFirst(), start + 7);
}
