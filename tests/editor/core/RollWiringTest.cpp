/*
 * Drives the piano roll inside a real editor window and checks what ties it to its surroundings:
 * the processor's main sequence, the window's clock, message-driven updates, view state kept
 * across a close and reopen, and mouse input. Each test builds its own EditorBench, so no window
 * is shared between them.
 */
#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

using glimmerkey::test::EditorBench;

TEST (RollWiring, TheWindowsRollUsesTheProcessorAndTheWindowsClock)
{
    EditorBench bench;
    auto& roll = bench.views().roll;
    EXPECT_EQ (roll.context().services.processor, static_cast<glimmerkey::processor::WindowFacingProcessor*> (&bench.processor()));
    EXPECT_EQ (roll.sequence(), &bench.processor().getMainSequence());

    roll.showToast ("Copied 2 notes", 1000);
    EXPECT_EQ (roll.statusLine().text, "Copied 2 notes");
    // 1100 runs past the toast's 1000, so the status line must have moved on; what replaces it is
    // left open.
    bench.clock().advance (1100);
    EXPECT_NE (roll.statusLine().text, "Copied 2 notes");
}

TEST (RollWiring, AnEditMadeOnAnotherThreadReachesTheRollThroughTheRealTimer)
{
    EditorBench bench;
    auto& roll = bench.views().roll;
    ASSERT_TRUE (roll.notes().empty());
    std::thread writer ([&] { bench.processor().getMainSequence().createNote (62, 0.0, 1.0); });
    writer.join();
    // The join means the note already exists; messages must still run before the roll's own list
    // shows it.
    EXPECT_TRUE (glimmerkey::test::runMessagesUntil ([&] { return roll.notes().size() == 1u; }));
}

TEST (RollWiring, TheRollsViewComesBackWithTheWindow)
{
    EditorBench bench;
    bench.views().roll.restoreView (6.0f, 20.0f, 4.0f, 8.0f);
    bench.views().roll.state.quick.noteLength = 0.25;
    bench.closeWindow();
    bench.reopenWindow();
    // Fetched again after reopening, because a reference taken earlier would belong to the closed
    // window.
    const auto& roll = bench.views().roll;
    EXPECT_FLOAT_EQ (roll.scrollX, 6.0f);
    EXPECT_FLOAT_EQ (roll.scrollY, 20.0f);
    EXPECT_FLOAT_EQ (roll.zoomX, 4.0f);
    EXPECT_FLOAT_EQ (roll.zoomY, 8.0f);
    EXPECT_DOUBLE_EQ (roll.state.quick.noteLength, 0.25);
}

TEST (RollWiring, APressOnAPianoKeySoundsTheRowUntilTheRelease)
{
    EditorBench bench;
    auto& roll = bench.views().roll;
    const auto grid = roll.surface().geometry().noteGridArea();
    // Ten pixels left of the note grid lands on the keys.
    const juce::Point<float> onKey { grid.getX() - 10.0f, grid.getCentreY() };
    const int row = roll.surface().geometry().yToNoteNumber (onKey.y);
    const auto inWindow = roll.getBounds().getPosition() + onKey.roundToInt();

    bench.input().mouseDown (inWindow);
    EXPECT_EQ (roll.state.audition.pianoKeyHeld, row);
    bench.input().mouseUp (inWindow);
    EXPECT_EQ (roll.state.audition.pianoKeyHeld, -1);
}
